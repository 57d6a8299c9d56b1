#!/usr/bin/env bash
# The picture window under a real window manager (openbox on Xvfb), driven with xdotool: it comes
# up on top of the main window with the focus, "zurück" puts the main window on top again, a pass
# without a miss brings the score window on top, and the boxes it asks for ("Einmal rum", the
# memory game's "mindestens 13 Objekte", the main window's "Änderungen speichern?") are not
# hidden behind it. Checked from X11 facts: mapped, top of _NET_CLIENT_LIST_STACKING, input focus,
# exact title; WM_TRANSIENT_FOR naming a mapped window of the program for boxes.
#   tst_pictures.sh PROGRAM
# Exits 77 (skipped) when no display or window manager can be started.
set -u
PROGRAM="$1"
. "$(dirname "${BASH_SOURCE[0]}")/desktop_lib.sh"
desktop_start

# ---- an exercise of two entries on page 1, both named "Finnland" ----
# A click on either picture is a hit whichever of the two is named, so a pass without a miss
# needs no knowledge of the target order. Two entries are also too few for the memory game.
flag_exercise Finnland:Finnland Finnland:Estland

start_program "$PROGRAM" "$PROG/Dateien/Flaggen.ueb"
find_main_window
PICTURES_TITLE="Wo ist er, sie, es?"

# ---- places of the controls: window coordinates, inside each control (from the windows' layouts) ----
# main window: "Lernspiele" (group box at 12, 324; the button at 232, 88, 200 × 38), the name field
LERNSPIELE="$(place Button8)" NAME="$(place Edit1)"
# picture window: Image1 (16, 44, 150 × 145), "zurück" at 760, 8, "Programmende" at 856, 8,
# "Memory spielen" (680, 665, 136 × 32)
IMAGE1="91 116" PICTURES_ZURUECK="780 20" PICTURES_PROGRAMMENDE="890 20" MEMORY_SPIELEN="748 681"
# score window: "Speichern und schließen" (640, 464, 224 × 33)
SPEICHERN_UND_SCHLIESSEN="752 480"

# Clicks Image1 until a new window appears: the pictures decode in the background, and clicks
# before the page is in count nothing.
click_picture_until_new() {
    local i
    for i in $(seq 40); do
        click_in "$PICTURES" $IMAGE1
        for _ in 1 2 3 4 5; do
            find_new && return 0
            sleep 0.1
        done
    done
}

# ---- "Lernspiele" and "zurück" ----
expect_window "picture window shown by \"Lernspiele\"" "$PICTURES_TITLE" window click $LERNSPIELE && {
    PICTURES="$NEW"
    if [ "$(geometry "$PICTURES")" = "$(geometry "$MAIN")" ]; then ok "the picture window covers the main window"
    else fail "the picture window at $(geometry "$PICTURES"), the main window at $(geometry "$MAIN")"; fi
    click_in "$PICTURES" $PICTURES_ZURUECK
    expect_main_above "main window on top and stay-on-top after the picture window's \"zurück\""
}

# ---- a pass without a miss, the score window and back ----
expect_window "picture window shown again" "$PICTURES_TITLE" window click $LERNSPIELE && {
    PICTURES="$NEW"
    expect_window "\"Einmal rum, wähle eine beliebige Seite!\" above the picture window" "$TITLE" own \
        click_picture_until_new && {
        expect_window "score window after a pass without a miss" "Scores" window keys Return && {
            SCORES="$NEW"
            type_text "Ada"
            click_in "$SCORES" $SPEICHERN_UND_SCHLIESSEN
            expect_on_top "main window on top after \"Speichern und schließen\"" "$MAIN"
            if ls "$PROG/Scores/"* >/dev/null 2>&1; then ok "score file written"; else fail "no score file in $PROG/Scores"; fi
        }
    }
    # The picture window stayed open behind the main window: "Lernspiele" brings it to the front.
    click $LERNSPIELE
    expect_on_top "picture window back in front after the score window" "$PICTURES"
    click_in "$PICTURES" $PICTURES_ZURUECK
    expect_main_above "main window on top and stay-on-top after \"zurück\" from the window behind"
}

# ---- the memory game with too few entries, from a fresh showing (the main window at its normal level) ----
expect_window "picture window shown for the memory game" "$PICTURES_TITLE" window click $LERNSPIELE && {
    PICTURES="$NEW"
    expect_window "\"Ich benötige mindestens 13 Objekte\" on top" "$TITLE" own click_in "$PICTURES" $MEMORY_SPIELEN && {
        keys Return
        unmapped() { ! is_mapped "$1"; }
        if wait_until unmapped "$PICTURES"; then ok "picture window hidden after the memory game's message"
        else fail "the picture window is still shown after the memory game's message: $(describe "$PICTURES")"; fi
        expect_focus_back "main window focused after the memory game's message"
        expect_on_top "main window on top after the memory game's message" "$MAIN"
    }
}

# ---- the picture window's "Programmende" with unsaved changes ----
click $NAME
type_text "x"
expect_window "picture window shown for the end" "$PICTURES_TITLE" window click $LERNSPIELE && {
    expect_window "\"Änderungen speichern?\" above the picture window" "$TITLE" own \
        click_in "$NEW" $PICTURES_PROGRAMMENDE && {
        keys alt+n # "Nein": the program ends without saving
        if wait_until ended; then ok "ended after \"Nein\""; else fail "the program did not end after \"Nein\""; fi
    }
}

finish
