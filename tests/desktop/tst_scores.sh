#!/usr/bin/env bash
# The score window under a real window manager (openbox on Xvfb), driven with xdotool: it stays
# above the multiple-choice window that showed it, a way out of the game with a result not saved
# yet asks "Ergebnis speichern?" above it, and "Ende" ends the program after a save that failed.
#   tst_scores.sh PROGRAM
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
# main window: "Multiple Choice" (group box at 12, 324), "Ende" (336, 54 in the group box at 12, 12)
MULTIPLE_CHOICE="$(place Button10)" ENDE="$(place Button1)"
# multiple choice: the left picture (16, 400, 310 × 258), "Score speichern" at 328, 8, "zurück"
# at 766, 8, the tries label at 80, 8, and a place of the background above the score window
MC_PICTURE="171 529" MC_SCORE_SPEICHERN="370 20" MC_ZURUECK="786 20" MC_TRIES_AREA="120x28+80+6"
MC_BACKGROUND="560 50"
# score window: "Speichern und schließen" (640, 464, 224 × 33)
SPEICHERN_UND_SCHLIESSEN="752 480"

area_sum() { import -window "$1" -crop "$2" -depth 8 rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }
area_changed() { [ "$(area_sum "$1" "$2")" != "$3" ]; }
LAST_SUM=""
area_settled() {
    local now; now="$(area_sum "$1" "$2")"
    [ "$now" = "$LAST_SUM" ] && return 0
    LAST_SUM="$now"
    return 1
}
# Three clicks on a picture, each counted as a try.
play_rounds() {
    local i before
    for i in 1 2 3; do
        wait_until area_settled "$1" "$MC_TRIES_AREA"
        before="$LAST_SUM"
        click_in "$1" $MC_PICTURE
        wait_until area_changed "$1" "$MC_TRIES_AREA" "$before" || { fail "round $i: the click counted no try"; return 1; }
    done
    ok "three rounds played"
}
on_top() { same_window "$(top_window)" "$1"; }
# The window stays the top one for a second (a window manager restacks a moment after a click).
stays_on_top() {
    local i
    for i in $(seq 10); do
        on_top "$1" || return 1
        sleep 0.1
    done
}
expect_still_on_top() { # "what" WINDOW
    sleep 0.3
    if stays_on_top "$2"; then ok "$1"; else fail "$1: $(describe "$2")"; fi
}

# ---- the score window above its game ----
expect_window "multiple-choice window shown" "Multiple Choice" window click $MULTIPLE_CHOICE && {
    CHOICE="$NEW"
    play_rounds "$CHOICE"
    expect_window "score window on \"Score speichern\"" "Scores" window click_in "$CHOICE" $MC_SCORE_SPEICHERN && {
        SCORES="$NEW"
        click_in "$CHOICE" $MC_BACKGROUND
        expect_still_on_top "score window still on top after a click on the game window" "$SCORES"
        xdotool windowactivate "$CHOICE" 2>/dev/null
        xdotool windowraise "$CHOICE"
        expect_still_on_top "score window still on top after the game window was raised" "$SCORES"

        # "zurück" with the result unsaved: the question above the score window, "Nein" goes back.
        expect_window "\"Ergebnis speichern?\" on \"zurück\"" "$TITLE" own click_in "$CHOICE" $MC_ZURUECK && {
            QUESTION="$NEW"
            if same_window "$(transient_for "$QUESTION")" "$SCORES"; then ok "the question belongs to the score window"
            else fail "the question is transient for $(transient_for "$QUESTION"), not the score window $SCORES"; fi
            keys n # "Nein"
            expect_main_above "main window on top after \"Nein\""
            if wait_until bash -c "! xwininfo -id $SCORES 2>/dev/null | grep -q IsViewable"; then ok "score window gone after \"Nein\""
            else fail "score window still shown after \"Nein\""; fi
            if ls "$PROG/Scores/"* >/dev/null 2>&1; then fail "a score file was written after \"Nein\""; else ok "no score file after \"Nein\""; fi
        }
    }
}

# ---- "Ende" after a save that failed ----
# A folder where the score file belongs: the showing and the save each tell why, once.
mkdir -p "$PROG/Scores/Flaggen$(id -un)score"
expect_window "multiple-choice window shown again" "Multiple Choice" window click $MULTIPLE_CHOICE && {
    CHOICE="$NEW"
    play_rounds "$CHOICE"
    expect_window "the load's failure told" "$TITLE" own click_in "$CHOICE" $MC_SCORE_SPEICHERN && {
        keys Return
        if wait_until bash -c "xdotool search --all --onlyvisible --pid $APP_PID --name '^Scores\$' >/dev/null"; then
            SCORES="$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Scores$' | head -1)"
            wait_until mapped_on_top_focused "$SCORES"
            type_text "Ada"
            expect_window "the save's failure told" "$TITLE" own click_in "$SCORES" $SPEICHERN_UND_SCHLIESSEN && keys Return
            expect_window "\"Ergebnis speichern?\" on \"Ende\"" "$TITLE" own click $ENDE && {
                keys n # "Nein"
                if wait_until ended; then ok "ended after \"Ende\" and \"Nein\""
                else fail "the program runs on after \"Ende\": $(for w in $(stacking); do echo "$w \"$(window_name "$w")\""; done)"; fi
            }
        else
            fail "no score window after the load's box"
        fi
    }
}

# ---- the name cell after the find game's box closed with the mouse, on two pages running ----
# Passes the page (two clicks), closes the round's box with the mouse and types NAME into the
# score window that comes.
pass_page() { # PICTURES FIRST SECOND NAME
    local box
    click_in "$1" $2
    expect_window "\"Einmal rum, wähle eine beliebige Seite!\" on the page's last picture" "$TITLE" own click_in "$1" $3 || return 1
    box="$NEW"
    # Its only button, at the right of the bottom row, clicked with the mouse.
    eval "$(xdotool getwindowgeometry --shell "$box")"
    click_in "$box" $((WIDTH - 60)) $((HEIGHT - 25))
    if ! wait_until bash -c "xdotool search --all --onlyvisible --pid $APP_PID --name '^Scores\$' >/dev/null"; then fail "no score window after the box"; return 1; fi
    SCORES="$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Scores$' | head -1)"
    wait_until mapped_on_top_focused "$SCORES" || { fail "score window after the box: $(describe "$SCORES")"; return 1; }
    wait_until area_settled "$SCORES" "$FIND_NAME_CELL"
    local before="$LAST_SUM"
    type_text "$4"
    if wait_until area_changed "$SCORES" "$FIND_NAME_CELL" "$before"; then ok "typing \"$4\" lands in the name cell"
    else fail "typing \"$4\" did not reach the name cell: $(describe "$SCORES")"; fi
}
# Two entries of one name on pages 1 and 2: every click is a hit, and a page is passed without a miss.
{
    printf ',Paar,,\r\n'
    printf '1,Flagge,Fotos\\Flaggen\\Finnland.png,\r\n'
    printf '2,Flagge,Fotos\\Flaggen\\Estland.png,\r\n'
    for n in $(seq 3 24); do printf '%d,,,\r\n' "$n"; done
    printf '25,Flagge,Fotos\\Flaggen\\Irland.png,\r\n'
    printf '26,Flagge,Fotos\\Flaggen\\Finnland.png,\r\n'
    for n in $(seq 27 72); do printf '%d,,,\r\n' "$n"; done
} >"$PROG/Dateien/Paar.ueb"
start_program "$PROGRAM" "$PROG/Dateien/Paar.ueb"
find_main_window
# main window: "Lernspiele"; picture window: Image1 (16, 44) and Image2 (182, 44), 150 × 145, also
# their strips above the score window, and "Seite 2" at 400, 8
LERNSPIELE="$(place Button8)" IMAGE1="91 116" IMAGE2="257 116" IMAGE1_TOP="91 56" IMAGE2_TOP="257 56" SEITE_2="420 20"
# score window: the name cell of the find game's newest result (column 4, row 1)
FIND_NAME_CELL="150x22+488+102"
expect_window "picture window shown by \"Lernspiele\"" "Wo ist er, sie, es?" window click $LERNSPIELE && {
    PICTURES="$NEW"
    sleep 0.5
    pass_page "$PICTURES" "$IMAGE1" "$IMAGE2" "Ada" && {
        keys Return # the editor closes; the next page's result asks for a name in the same cell
        click_in "$PICTURES" $SEITE_2
        sleep 0.5
        pass_page "$PICTURES" "$IMAGE1_TOP" "$IMAGE2_TOP" "Bo"
        click_in "$SCORES" $SPEICHERN_UND_SCHLIESSEN
        expect_on_top "main window on top after \"Speichern und schließen\"" "$MAIN"
    }
}

finish
