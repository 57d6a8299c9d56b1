#!/usr/bin/env bash
# What the window manager does to the program's windows beyond the program's own steps (openbox
# on Xvfb, driven with xdotool): a minimised name board or score window comes back on top when
# the user turns to the program again, so the program still answers and no result is left
# hidden; a maximised board is put back over the main window; closing the main window by its
# title bar while it asks "Änderungen speichern?" leaves both on the screen.
#   tst_windowmanager.sh PROGRAM
# Exits 77 (skipped) when no display or window manager can be started.
set -u
PROGRAM="$1"
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
desktop_start

# ---- an exercise of three entries with small pictures ----
flag_exercise Finnland:Finnland Estland:Estland Irland:Irland

start_program "$PROGRAM" "$PROG/Dateien/Flaggen.ueb"
find_main_window

# ---- places of the controls: window coordinates, inside each control (from the windows' layouts) ----
LERNE_DIE_NAMEN="$(place Button7)" MULTIPLE_CHOICE="$(place Button10)" NAME="$(place Edit1)" ENDE="$(place Button1)"
# a place of the main window's background, below the groups; on the board a gap between panels
MAIN_BACKGROUND="300 600"
BOARD_ZURUECK="756 20"
MC_PICTURE="171 529" MC_SCORE_SPEICHERN="370 20" MC_ZURUECK="786 20"
SPEICHERN_UND_SCHLIESSEN="752 480"

not_hidden() { is_mapped "$1" && ! has_state "$1" _NET_WM_STATE_HIDDEN; }
hidden() { ! is_mapped "$1" || has_state "$1" _NET_WM_STATE_HIDDEN; }
covers_main() { [ "$(geometry "$1")" = "$(geometry "$MAIN")" ] && ! has_state "$1" _NET_WM_STATE_MAXIMIZED; }

# ---- the name board minimised: the main window's click brings it back ----
expect_window "name board shown" "$TITLE" window click $LERNE_DIE_NAMEN && {
    BOARD="$NEW"
    xdotool windowminimize "$BOARD"
    # Back at once, or with the next click on the main window (which the modal board blocks).
    wait_until hidden "$BOARD" || true
    click $MAIN_BACKGROUND
    expect_on_top "name board back on top after a minimise" "$BOARD"
    if not_hidden "$BOARD" && covers_main "$BOARD"; then ok "the board is shown over the main window again"
    else fail "the board after the minimise: $(describe "$BOARD"), $(xprop -id "$BOARD" _NET_WM_STATE)"; fi
    click_in "$BOARD" $BOARD_ZURUECK
    expect_on_top "main window on top after the board's \"zurück\"" "$MAIN"
}

# ---- the name board maximised by a double click on its title bar ----
expect_window "name board shown again" "$TITLE" window click $LERNE_DIE_NAMEN && {
    BOARD="$NEW"
    read -r x y _ _ <<<"$(geometry "$BOARD")"
    xdotool mousemove $((x + 300)) $((y - 8)) click --repeat 2 --delay 80 1
    sleep 1
    if wait_until covers_main "$BOARD"; then ok "a maximised board is put back over the main window"
    else fail "the board after a maximise: $(geometry "$BOARD"), the main window at $(geometry "$MAIN"), $(xprop -id "$BOARD" _NET_WM_STATE)"; fi
    click_in "$BOARD" $BOARD_ZURUECK
    expect_on_top "main window on top after \"zurück\"" "$MAIN"
}

# ---- the score window minimised: it comes back with its result ----
expect_window "multiple-choice window shown" "Multiple Choice" window click $MULTIPLE_CHOICE && {
    CHOICE="$NEW"
    click_in "$CHOICE" $MC_PICTURE
    expect_window "score window on \"Score speichern\"" "Scores" window click_in "$CHOICE" $MC_SCORE_SPEICHERN && {
        SCORES="$NEW"
        xdotool windowminimize "$SCORES"
        expect_on_top "score window back on top after a minimise" "$SCORES"
        if not_hidden "$SCORES"; then ok "the score window is not left hidden"
        else fail "the score window after the minimise: $(describe "$SCORES")"; fi
        type_text "Ada" # into its name cell
        click_in "$SCORES" $SPEICHERN_UND_SCHLIESSEN
        expect_on_top "main window on top after \"Speichern und schließen\"" "$MAIN"
        if ls "$PROG/Scores/"* >/dev/null 2>&1; then ok "score file written"; else fail "no score file in $PROG/Scores"; fi
    }
    click $MULTIPLE_CHOICE
    expect_on_top "multiple-choice window back in front" "$CHOICE"
    click_in "$CHOICE" $MC_ZURUECK
    expect_on_top "main window on top after \"zurück\"" "$MAIN"
}

# ---- the main window's close button while it asks ----
click $NAME
type_text "x"
expect_window "\"Änderungen speichern?\" on \"Ende\"" "$TITLE" own click $ENDE && {
    QUESTION="$NEW"
    read -r x y w _ <<<"$(geometry "$MAIN")"
    xdotool mousemove $((x + w - 10)) $((y - 10)) click 1 # openbox's close button, far right
    sleep 1
    if is_mapped "$MAIN" && is_mapped "$QUESTION"; then ok "main window and question stay on the screen"
    else fail "after the main window's close button: $(describe "$MAIN"); question: $(describe "$QUESTION")"; fi
    keys Escape # the box closed without an answer: the program stays with its change
    sleep 1
    if ! ended && is_mapped "$MAIN"; then ok "still running after the question was closed"
    else fail "the program ended or hid its window after the question was closed"; fi
    expect_window "asked again on \"Ende\"" "$TITLE" own click $ENDE && {
        keys alt+n # "Nein": the program ends without saving
        if wait_until ended; then ok "ended after \"Nein\""; else fail "the program did not end after \"Nein\""; fi
    }
}

finish
