#!/usr/bin/env bash
# The real program under Xvfb with a real window manager (openbox), driven with xdotool. Checks
# from X11 facts that every box and dialog, and a program opened from it, is mapped, on top of the
# root window's stacking list and has the input focus; boxes name a mapped window of the program
# as their transient-for window.
#   tst_desktop.sh PROGRAM
# Exits 77 (skipped) when no display or window manager can be started.
set -u
PROGRAM="$1"
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
desktop_start xmessage

# ---- a program folder with a picture and a sound already in the topic's folders ----
mkdir -p "$PROG/Fotos/Tiere" "$PROG/Sound/Tiere" "$WORK/eigene"
printf 'alt' >"$PROG/Fotos/Tiere/katze.png"
printf 'neu' >"$WORK/eigene/katze.png"
printf 'alt' >"$PROG/Sound/Tiere/ruf.wav"
printf 'neu' >"$WORK/eigene/ruf.wav"
printf '<html><body>Anleitung</body></html>' >"$PROG/Anleitung.html"
# The desktop's opener: a stand-in that shows a window of its own and, like a generic opener,
# waits for it and ends as it ended (with an error, or by a signal, when asked to).
cat >"$WORK/bin/xdg-open" <<STANDIN
#!/bin/sh
xmessage -title "Geoeffnet" "\$1"
[ -e "$WORK/bin/error" ] && exit 4
[ -e "$WORK/bin/signal" ] && kill -TERM \$\$
exit 0
STANDIN
chmod +x "$WORK/bin/xdg-open"
# The desktop's type registry: a program for every type, or none.
cat >"$WORK/bin/xdg-mime" <<STANDIN
#!/bin/sh
[ "\$1 \$2" = "query default" ] || exit 1
[ -e "$WORK/bin/none" ] || echo "xmessage.desktop"
exit 0
STANDIN
chmod +x "$WORK/bin/xdg-mime"

start_program "$PROGRAM"
find_main_window

# Places of the main window's controls (window coordinates, centre of the control).
BILD_LADEN="$(place Button2)" SOUND="$(place Button16)" THEMA="$(place Edit3)" NAME="$(place Edit1)" ENDE="$(place Button1)" HOMEPAGE="$(place Button9)"

# A plain information box: "Bild laden" without a topic.
expect_window "information box (no topic)" "$TITLE" own click $BILD_LADEN && {
    keys Return
    expect_focus_back "focus back after the information box"
}

click $THEMA
type_text "Tiere"

# The picture dialog, then the overwrite question and the rename message after "Nein".
expect_window "picture dialog" "Öffnen" own click $BILD_LADEN && {
    expect_window "picture overwrite question" "$TITLE" own eval 'type_text "$WORK/eigene/katze.png"; keys Return' && {
        expect_window "rename message after Nein (picture)" "$TITLE" own keys Escape && {
            keys Return
            expect_focus_back "focus back after the picture's rename message"
        }
    }
}

# The same after "Sound hinzufügen".
expect_window "sound dialog" "Sound-Datei öffnen, wav bevorzugt!" own click $SOUND && {
    expect_window "sound overwrite question" "$TITLE" own eval 'type_text "$WORK/eigene/ruf.wav"; keys Return' && {
        expect_window "rename message after Nein (sound)" "$TITLE" own keys Escape && {
            keys Return
            expect_focus_back "focus back after the sound's rename message"
        }
    }
}

# An opened program comes up in front of the stay-on-top main window; coming back to the main
# window gives it its level again.
expect_window "opened program (Homepage)" "Geoeffnet" other click $HOMEPAGE && {
    OPENED="$NEW"
    click 800 650
    main_back() { mapped_on_top_focused "$MAIN" && has_state "$MAIN" _NET_WM_STATE_ABOVE; }
    if wait_until main_back; then ok "main window on top again when activated"; else fail "main window after coming back: top $(top_window), focus $(focus_window)"; fi
    xdotool windowclose "$OPENED" 2>/dev/null
}

# No program for the file's type: a German message instead of nothing, and nothing started.
touch "$WORK/bin/none"
expect_window "message when nothing could be opened" "$TITLE" own click $HOMEPAGE && {
    keys Return
    expect_focus_back "focus back after the message"
}
rm -f "$WORK/bin/none"

# The opened program ending with an error or by a signal, after it was opened, is no failure.
own_box() { # no window of the program's own besides the main window
    local w
    for w in $(stacking); do same_window "$w" "$MAIN" || [ "$(window_pid "$w")" != "$APP_PID" ] || return 0; done
    return 1
}
for ending in error signal; do
    touch "$WORK/bin/$ending"
    expect_window "opened program that ends by $ending" "Geoeffnet" other click $HOMEPAGE && {
        xdotool windowclose "$NEW" 2>/dev/null
        sleep 1
        if wait_for 20 own_box; then fail "a box after the opened program ended by $ending"; else ok "no box after the opened program ended by $ending"; fi
    }
    rm -f "$WORK/bin/$ending"
    click 800 650
    expect_main_above "main window on top after the program that ended by $ending"
done

# An opener that cannot be run at all: told.
mv "$WORK/bin/xdg-open" "$WORK/bin/xdg-open.ok"
printf '#!/no/such/shell\n' >"$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
expect_window "message when the opener cannot be run" "$TITLE" own click $HOMEPAGE && {
    keys Return
    expect_focus_back "focus back after the opener's message"
}
mv -f "$WORK/bin/xdg-open.ok" "$WORK/bin/xdg-open"

# "Ende" with unsaved changes: the question, then after "Ja" the save dialog.
click $NAME
type_text "Katze"
expect_window "question on Ende" "$TITLE" own click $ENDE && {
    expect_window "save dialog after Ja" "Speichern unter" own keys Return && {
        keys Return
        if wait_until ended && [ -s "$PROG/Dateien/Tiere.ueb" ]; then ok "saved and ended"; else fail "the exercise was not saved, or the program did not end: $(ls "$PROG/Dateien"); $(grep State /proc/$APP_PID/status 2>&1)"; fi
    }
}

# A message at start (a start file that cannot be read) comes over the main window, which is
# already on the screen: the box is on top and transient for the mapped main window.
start_program "$PROGRAM" "$WORK/Fehlt.ueb"
BOX=""
box_over_main() {
    local w owner
    for w in $(stacking); do
        [ "$(window_pid "$w")" = "$APP_PID" ] || continue
        owner="$(transient_for "$w")"
        [ -n "$owner" ] && is_mapped "$w" && is_mapped "$owner" && [ "$(window_pid "$owner")" = "$APP_PID" ] &&
            [ "$(window_name "$owner")" = "$TITLE" ] && BOX="$w" MAIN="$owner" && return 0
    done
    return 1
}
for _ in 1 2 3; do box_over_main && break; wait_until box_over_main && break; done
if [ -z "$BOX" ]; then
    fail "message at start: no box over a mapped main window; windows of the program: $(for w in $(stacking); do [ "$(window_pid "$w")" = "$APP_PID" ] && describe "$w"; done)"
else
    expect_on_top "message at start over the shown main window" "$BOX"
    keys Return
    expect_focus_back "focus back after the message at start"
    click $ENDE
    if wait_until ended; then ok "ended after the message at start"; else fail "the program did not end after Ende"; fi
fi

finish
