#!/usr/bin/env bash
# The real program under Xvfb with a real window manager (openbox), driven with xdotool. Checks
# from X11 facts that every box and dialog, and a program opened from it, is mapped, on top of the
# root window's stacking list and has the input focus; boxes name a mapped window of the program
# as their transient-for window.
#   tst_desktop.sh PROGRAM
# Exits 77 (skipped) when no display or window manager can be started.
set -u
PROGRAM="$1"
SKIP=77
TITLE="Quillbramen Namfindel"

for tool in Xvfb openbox xdotool xprop xwininfo xmessage; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit $SKIP; }
done

WORK="$(mktemp -d)"
XVFB_PID="" WM_PID="" APP_PID=""
cleanup() {
    for pid in $APP_PID $WM_PID $XVFB_PID; do kill "$pid" 2>/dev/null; done
    for pid in $APP_PID $WM_PID $XVFB_PID; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT

# Polls COMMAND... for up to about ten seconds.
wait_until() {
    local i
    for i in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# ---- a display of its own and a window manager ----
export DISPLAY=""
for n in $(seq 60 69); do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if wait_until xprop -display ":$n" -root _NET_SUPPORTED >/dev/null 2>&1; then
        export DISPLAY=":$n"
        break
    fi
    kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
done
[ -n "$DISPLAY" ] || { echo "SKIP: no display of :60 to :69 could be started"; exit $SKIP; }
openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
WM_PID=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until wm_ready || { echo "SKIP: openbox did not start"; exit $SKIP; }

# ---- a program folder with a picture and a sound already in the topic's folders ----
PROG="$WORK/Programm"
mkdir -p "$PROG/Fotos/Tiere" "$PROG/Sound/Tiere" "$PROG/Dateien" "$WORK/eigene" "$WORK/bin"
cp "$PROGRAM" "$PROG/namfindel"
printf 'alt' >"$PROG/Fotos/Tiere/katze.png"
printf 'neu' >"$WORK/eigene/katze.png"
printf 'alt' >"$PROG/Sound/Tiere/ruf.wav"
printf 'neu' >"$WORK/eigene/ruf.wav"
printf '<html><body>Anleitung</body></html>' >"$PROG/Anleitung.html"
# The desktop's opener: a stand-in that shows a window of its own, or fails like an opener
# without a program for the type.
cat >"$WORK/bin/xdg-open" <<STANDIN
#!/bin/sh
[ -e "$WORK/bin/fail" ] && exit 3
exec xmessage -title "Geoeffnet" "\$1"
STANDIN
chmod +x "$WORK/bin/xdg-open"

(cd "$WORK" && exec env QT_QPA_PLATFORM=xcb LANG=C LC_ALL=C PATH="$WORK/bin:$PATH" \
    ASAN_OPTIONS=detect_leaks=0 "$PROG/namfindel" >"$WORK/program.log" 2>&1) &
APP_PID=$!

# ---- X11 facts ----
stacking() { xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ',' ; }
top_window() { stacking | awk '{print $NF}'; }
focus_window() { printf '0x%x' "$(xdotool getwindowfocus 2>/dev/null || echo 0)"; }
window_pid() { xprop -id "$1" _NET_WM_PID 2>/dev/null | sed -n 's/.* = //p'; }
# The title as the window manager shows it: the UTF-8 name, else the old one.
window_name() {
    local name
    name="$(LC_ALL=C.UTF-8 xprop -notype -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p')"
    [ -n "$name" ] || name="$(xprop -notype -id "$1" WM_NAME 2>/dev/null | sed -n 's/^WM_NAME = "\(.*\)"$/\1/p')"
    printf '%s' "$name"
}
transient_for() { xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # //p'; }
is_mapped() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
has_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"; }
same_window() { [ -n "$1" ] && [ -n "$2" ] && [ $(( $1 )) -eq $(( $2 )) ]; }

FAILURES=0
ok() { echo "ok - $1"; }
fail() { echo "FAIL - $1"; FAILURES=$((FAILURES + 1)); }

# A window in the client list that was not there before the step (BEFORE holds the old list).
NEW=""
find_new() {
    local w
    for w in $(stacking); do
        case " $BEFORE " in *" $w "*) ;; *) NEW="$w"; return 0 ;; esac
    done
    return 1
}
mapped_on_top_focused() { is_mapped "$1" && same_window "$(top_window)" "$1" && same_window "$(focus_window)" "$1"; }
focused() { same_window "$(focus_window)" "$1"; }

# Runs the step (a command), then checks the new window: mapped, on top, focused, titled
# EXPECTED_TITLE and, for the program's own boxes, transient for a mapped window of the program.
# usage: expect_window "what" "title" own|other step...
expect_window() {
    local what="$1" title="$2" whose="$3"; shift 3
    BEFORE=" $(stacking) "
    NEW=""
    "$@"
    if ! wait_until find_new; then
        fail "$what: no new window appeared"
        return 1
    fi
    local w="$NEW"
    if ! wait_until mapped_on_top_focused "$w"; then
        local mapped=no; is_mapped "$w" && mapped=yes
        fail "$what: window $w (\"$(window_name "$w")\") mapped=$mapped, top of the stacking is $(top_window), focus is on $(focus_window)"
        return 0
    fi
    local name; name="$(window_name "$w")"
    if [ "$name" != "$title" ]; then
        fail "$what: title \"$name\", expected \"$title\""
        return 0
    fi
    if [ "$whose" = own ]; then
        local owner; owner="$(transient_for "$w")"
        if [ -z "$owner" ] || ! is_mapped "$owner" || [ "$(window_pid "$owner")" != "$APP_PID" ]; then
            fail "$what: transient for \"${owner:-nothing}\", not a mapped window of the program"
            return 0
        fi
    fi
    ok "$what"
}

# After a box closes, the window it belongs to has the focus again.
expect_focus_back() {
    local what="$1"
    if wait_until focused "$MAIN"; then ok "$what"; else fail "$what: focus is on $(focus_window), not the main window"; fi
}

click() { xdotool mousemove --window "$MAIN" "$1" "$2" click 1; }
keys() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 20 "$1"; }
# Places of the main window's controls (window coordinates, centre of the control).
BILD_LADEN="118 279" SOUND="118 179" THEMA="168 82" NAME="100 136" ENDE="396 82" HOMEPAGE="786 60"

main_window() {
    local w
    for w in $(stacking); do
        [ "$(window_pid "$w")" = "$APP_PID" ] && [ "$(window_name "$w")" = "$TITLE" ] && MAIN="$w" && return 0
    done
    return 1
}
MAIN=""
# The ASan build starts slowly on a loaded machine.
for _ in 1 2 3; do main_window && break; wait_until main_window && break; done
if [ -z "$MAIN" ]; then
    echo "FAIL - the main window did not appear"; cat "$WORK/program.log"; exit 1
fi
if wait_until mapped_on_top_focused "$MAIN"; then ok "main window mapped, on top and focused"; else fail "main window at start"; fi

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

# An opener that fails: a German message instead of nothing.
touch "$WORK/bin/fail"
expect_window "message when nothing could be opened" "$TITLE" own click $HOMEPAGE && {
    keys Return
    expect_focus_back "focus back after the message"
}
rm -f "$WORK/bin/fail"

# "Ende" with unsaved changes: the question, then after "Ja" the save dialog.
click $NAME
type_text "Katze"
expect_window "question on Ende" "$TITLE" own click $ENDE && {
    expect_window "save dialog after Ja" "Speichern unter" own keys Return && {
        keys Return
        ended() { [ ! -d "/proc/$APP_PID" ] || grep -q '^State:[[:space:]]*Z' "/proc/$APP_PID/status" 2>/dev/null; }
        if wait_until ended && [ -s "$PROG/Dateien/Tiere.ueb" ]; then ok "saved and ended"; else fail "the exercise was not saved, or the program did not end: $(ls "$PROG/Dateien"); $(grep State /proc/$APP_PID/status 2>&1)"; fi
    }
}

if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES check(s) failed"
    echo "--- program output ---"; cat "$WORK/program.log"
    exit 1
fi
echo "all checks passed"
