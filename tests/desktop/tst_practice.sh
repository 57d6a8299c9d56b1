#!/usr/bin/env bash
# The practice windows under a real window manager (openbox on Xvfb), driven with xdotool: the name
# board, the multiple-choice window and the score window each come up on top of the main window
# with the focus, the way back puts the main window on top again, and the boxes they ask for are
# not hidden behind them. Checked from X11 facts: mapped, top of _NET_CLIENT_LIST_STACKING, input
# focus, exact title; WM_TRANSIENT_FOR naming a mapped window of the program for boxes.
#   tst_practice.sh PROGRAM
# Exits 77 (skipped) when no display or window manager can be started.
set -u
PROGRAM="$1"
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
desktop_start import

# ---- an exercise of three entries with small pictures ----
flag_exercise Finnland:Finnland Estland:Estland Irland:Irland

start_program "$PROGRAM" "$PROG/Dateien/Flaggen.ueb"
find_main_window

# ---- places of the controls: window coordinates, inside each control (from the windows' layouts) ----
# main window: "Lerne die Namen", "Multiple Choice" (group box at 12, 324), the name field
LERNE_DIE_NAMEN="$(place Button7)" MULTIPLE_CHOICE="$(place Button10)" NAME="$(place Edit1)"
# name board: "zurück" at 736, 8 and "Programmende" at 816, 8
BOARD_ZURUECK="756 20" BOARD_PROGRAMMENDE="850 20"
# multiple choice: the left picture (16, 400, 310 × 258), "Score speichern" at 328, 8, "zurück"
# at 766, 8, and the tries label at 80, 8
MC_PICTURE="171 529" MC_SCORE_SPEICHERN="370 20" MC_ZURUECK="786 20" MC_TRIES_AREA="120x28+80+6"
# score window: "Speichern und schließen" (640, 464, 224 × 33)
SPEICHERN_UND_SCHLIESSEN="752 480"

# The pixels of an area of a window (WxH+X+Y), as a checksum.
area_sum() { import -window "$1" -crop "$2" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
area_changed() { [ "$(area_sum "$1" "$2")" != "$3" ]; }
# True once the area looks the same twice running (the window has painted it); its sum in LAST_SUM.
LAST_SUM=""
area_settled() {
    local now; now="$(area_sum "$1" "$2")"
    [ "$now" = "$LAST_SUM" ] && return 0
    LAST_SUM="$now"
    return 1
}

# ---- the name board ----
expect_window "name board shown by \"Lerne die Namen\"" "$TITLE" window click $LERNE_DIE_NAMEN && {
    BOARD="$NEW"
    if [ "$(geometry "$BOARD")" = "$(geometry "$MAIN")" ]; then ok "the board covers the main window"
    else fail "the board at $(geometry "$BOARD"), the main window at $(geometry "$MAIN")"; fi
    click_in "$BOARD" $BOARD_ZURUECK
    expect_on_top "main window on top after the board's \"zurück\"" "$MAIN"
}

# ---- multiple choice, the score window and back ----
expect_window "multiple-choice window shown" "Multiple Choice" window click $MULTIPLE_CHOICE && {
    CHOICE="$NEW"
    wait_until area_settled "$CHOICE" "$MC_TRIES_AREA"
    before="$LAST_SUM"
    click_in "$CHOICE" $MC_PICTURE
    if wait_until area_changed "$CHOICE" "$MC_TRIES_AREA" "$before"; then ok "a click on a picture counts a try"
    else fail "a click on a picture changed nothing: $(describe "$CHOICE")"; fi
    expect_window "score window on \"Score speichern\"" "Scores" window click_in "$CHOICE" $MC_SCORE_SPEICHERN && {
        SCORES="$NEW"
        type_text "Ada"
        click_in "$SCORES" $SPEICHERN_UND_SCHLIESSEN
        expect_on_top "main window on top after \"Speichern und schließen\"" "$MAIN"
        if ls "$PROG/Scores/"* >/dev/null 2>&1; then ok "score file written"; else fail "no score file in $PROG/Scores"; fi
    }
    # The game stayed open behind the main window: its button brings it to the front.
    click $MULTIPLE_CHOICE
    expect_on_top "multiple-choice window back in front" "$CHOICE"
    click_in "$CHOICE" $MC_ZURUECK
    expect_on_top "main window on top after the multiple choice's \"zurück\"" "$MAIN"
}

# Closed by the window manager (Alt+F4 in openbox) instead of "zurück": the main window stays the
# stay-on-top window it was.
expect_window "multiple-choice window shown anew" "Multiple Choice" window click $MULTIPLE_CHOICE && {
    keys alt+F4
    expect_main_above "main window on top and stay-on-top after closing by the window manager"
}

# Fewer than three usable entries: the message comes on top, then the window.
rm "$PROG/Fotos/Flaggen/Irland.png"
expect_window "\"Ich benötige mindestens 3 Objekte!\" on top" "$TITLE" own click $MULTIPLE_CHOICE && {
    # A window shown anew after "zurück" may be a new X11 window: found by its title.
    expect_window "multiple-choice window on top after the message" "Multiple Choice" window keys Return && {
        click_in "$NEW" $MC_ZURUECK
        expect_on_top "main window on top after \"zurück\"" "$MAIN"
    }
}

# ---- the board's "Programmende" with unsaved changes ----
click $NAME
type_text "x"
expect_window "name board shown again" "$TITLE" window click $LERNE_DIE_NAMEN && {
    expect_window "\"Änderungen speichern?\" above the board" "$TITLE" own click_in "$NEW" $BOARD_PROGRAMMENDE && {
        keys alt+n # "Nein": the program ends without saving
        if wait_until ended; then ok "ended after \"Nein\""; else fail "the program did not end after \"Nein\""; fi
    }
}

finish
