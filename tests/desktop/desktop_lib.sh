# The shared pieces of the desktop tests: a display of their own with openbox, the program started
# from a program folder of its own, the X11 facts and the checks over them. Sourced, not run.
#   . desktop_lib.sh; desktop_start TOOL...; ...; start_program [ARGUMENT...]; find_main_window
# A test exits 77 (skipped) when a tool it needs is not installed. A display or window manager
# that does not come up skips it too, except under CI (CI set and not empty), where the machine is
# meant to run it: there that is a failure.
SKIP=77
TITLE="Quillbramen Namfindel"

# Tools every desktop test needs, and those the calling test names.
desktop_tools() {
    local tool
    for tool in Xvfb openbox xdotool xprop xwininfo "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit $SKIP; }
    done
}

WORK="$(mktemp -d)"
XVFB_PID="" WM_PID="" APP_PID=""
cleanup() {
    for pid in $APP_PID $WM_PID $XVFB_PID; do kill "$pid" 2>/dev/null; done
    for pid in $APP_PID $WM_PID $XVFB_PID; do wait "$pid" 2>/dev/null; done
    rm -rf "$WORK"
}
trap cleanup EXIT
if [ -n "${LAYOUTPLACES:-}" ]; then
    "$LAYOUTPLACES" >"$WORK/places" || { echo "FAIL - $LAYOUTPLACES did not run"; exit 1; }
fi

# Polls COMMAND... for up to about ten seconds; a COMMAND that answers 99 will never hold.
wait_until() { wait_for 100 "$@"; }
# The same for up to about thirty seconds: a display server and window manager on a loaded machine.
wait_long() { wait_for 300 "$@"; }
wait_for() { # TENTHS COMMAND...
    local i n="$1" rc
    shift
    for i in $(seq "$n"); do
        "$@"
        rc=$?
        [ "$rc" -eq 0 ] && return 0
        [ "$rc" -eq 99 ] && return 1
        sleep 0.1
    done
    return 1
}

# The display or window manager did not come up: a skip, or a failure under CI.
not_up() { # REASON
    if [ -n "${CI:-}" ]; then
        echo "FAIL - $1"
        [ -s "$WORK/xvfb.log" ] && { echo "--- Xvfb ---"; cat "$WORK/xvfb.log"; }
        [ -s "$WORK/openbox.log" ] && { echo "--- openbox ---"; cat "$WORK/openbox.log"; }
        exit 1
    fi
    echo "SKIP: $1"
    exit $SKIP
}

# Display N answers and is ours: two tests started together may both have found it free, and
# the one whose server lost would otherwise drive the other's windows.
own_display() {
    kill -0 "$XVFB_PID" 2>/dev/null || return 99
    [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$1-lock")" = "$XVFB_PID" ] &&
        xprop -display ":$1" -root _NET_SUPPORTED >/dev/null 2>&1
}

# A display of its own, :60 to :69, and a window manager on it.
desktop_start() {
    desktop_tools "$@"
    export DISPLAY=""
    local n
    for n in $(seq 60 69); do
        [ -e "/tmp/.X$n-lock" ] && continue
        # -noreset: the server would reset when the check below disconnects, its last client,
        # and a window manager connecting meanwhile could be refused.
        Xvfb ":$n" -screen 0 1600x900x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        if wait_long own_display "$n"; then
            export DISPLAY=":$n"
            break
        fi
        kill "$XVFB_PID" 2>/dev/null; wait "$XVFB_PID" 2>/dev/null; XVFB_PID=""
    done
    [ -n "$DISPLAY" ] || not_up "no display of :60 to :69 could be started"
    wm_ready() {
        kill -0 "$WM_PID" 2>/dev/null || return 99
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
    }
    local try
    for try in 1 2 3; do
        openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
        WM_PID=$!
        wait_long wm_ready && break
        kill "$WM_PID" 2>/dev/null; wait "$WM_PID" 2>/dev/null
        [ "$try" = 3 ] && not_up "openbox did not start"
    done
    PROG="$WORK/Programm"
    mkdir -p "$PROG/Dateien" "$WORK/bin"
}

# Writes $PROG/Dateien/Flaggen.ueb with one entry per NAME:FLAG, each with the sample's small
# picture of FLAG copied into $PROG/Fotos/Flaggen, and the rest of the 72 rows empty.
flag_exercise() { # NAME:FLAG...
    local sample n=0 pair
    sample="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../resources/sample" && pwd)"
    mkdir -p "$PROG/Fotos/Flaggen"
    {
        printf ',Flaggen,,\r\n'
        for pair in "$@"; do
            n=$((n + 1))
            cp "$sample/Fotos/Flaggen/${pair#*:}.png" "$PROG/Fotos/Flaggen/"
            printf '%d,%s,Fotos\\Flaggen\\%s.png,\r\n' "$n" "${pair%%:*}" "${pair#*:}"
        done
        for n in $(seq $((n + 1)) 72); do printf '%d,,,\r\n' "$n"; done
    } >"$PROG/Dateien/Flaggen.ueb"
}

# Starts the program copied into $PROG, in the C locale (it speaks German whatever LANG says), with $WORK/bin first on PATH.
start_program() { # PROGRAM [ARGUMENT...]
    cp "$1" "$PROG/namfindel"
    shift
    # No session bus: without one, the accessibility bridge has libdbus fork a bus launcher at the
    # first label, and under ASan a child forked while another thread holds the allocator can hang.
    (cd "$WORK" && exec env QT_QPA_PLATFORM=xcb LANG=C LC_ALL=C PATH="$WORK/bin:$PATH" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/no-session-bus" \
        ASAN_OPTIONS=detect_leaks=0 "$PROG/namfindel" "$@" >"$WORK/program.log" 2>&1) &
    APP_PID=$!
}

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
# The client area on the screen: "LEFT TOP WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
        /^ *Width/ {w=$2} /^ *Height/ {h=$2} END {print x+0, y+0, w+0, h+0}'
}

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
describe() { local mapped=no; is_mapped "$1" && mapped=yes; echo "window $1 (\"$(window_name "$1")\") mapped=$mapped, top of the stacking is $(top_window) (\"$(window_name "$(top_window)")\"), focus is on $(focus_window)"; }

# Runs the step (a command), then checks the new window: mapped, on top, focused, titled
# EXPECTED_TITLE and, for the program's own boxes, transient for a mapped window of the program.
# The new window is in NEW afterwards.
# usage: expect_window "what" "title" own|other|window step...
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
        fail "$what: $(describe "$w")"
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
    elif [ "$whose" = window ] && [ "$(window_pid "$w")" != "$APP_PID" ]; then
        fail "$what: the new window is not the program's"
        return 0
    fi
    ok "$what"
}

# A window already known comes (back) to the top, mapped and focused.
expect_on_top() { # "what" WINDOW
    if wait_until mapped_on_top_focused "$2"; then ok "$1"; else fail "$1: $(describe "$2")"; fi
}

# The main window back on top with the focus and its stay-on-top level again.
main_above() { mapped_on_top_focused "$MAIN" && has_state "$MAIN" _NET_WM_STATE_ABOVE; }
expect_main_above() { # "what"
    if wait_until main_above; then ok "$1"; else fail "$1: $(describe "$MAIN"), $(xprop -id "$MAIN" _NET_WM_STATE)"; fi
}

# After a box closes, the window it belongs to has the focus again.
expect_focus_back() {
    local what="$1"
    if wait_until focused "$MAIN"; then ok "$what"; else fail "$what: focus is on $(focus_window), not the main window"; fi
}

# Where a control of the main window lies ("X Y", its centre), from the window's layout table
# through the helper CTest names in LAYOUTPLACES: a layout change moves the clicks with it.
place() { # CONTROL
    local at
    at="$(awk -v n="$1" '$1 == n { print $2, $3 }' "$WORK/places" 2>/dev/null)"
    [ -n "$at" ] || { echo "FAIL - no place for $1 (LAYOUTPLACES=${LAYOUTPLACES:-unset})" >&2; return 1; }
    echo "$at"
}
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; } # WINDOW X Y
click() { click_in "$MAIN" "$1" "$2"; }
keys() { xdotool key --clearmodifiers "$@"; }
type_text() { xdotool type --delay 20 "$1"; }

main_window() {
    local w
    for w in $(stacking); do
        [ "$(window_pid "$w")" = "$APP_PID" ] && [ "$(window_name "$w")" = "$TITLE" ] && MAIN="$w" && return 0
    done
    return 1
}
# Waits for the main window (in MAIN) and checks it at start; a program without one fails the test.
find_main_window() {
    MAIN=""
    # The ASan build starts slowly on a loaded machine.
    for _ in 1 2 3; do main_window && break; wait_until main_window && break; done
    if [ -z "$MAIN" ]; then
        echo "FAIL - the main window did not appear"; cat "$WORK/program.log"; exit 1
    fi
    if wait_until mapped_on_top_focused "$MAIN"; then ok "main window mapped, on top and focused"; else fail "main window at start"; fi
}

ended() { [ ! -d "/proc/$APP_PID" ] || grep -q '^State:[[:space:]]*Z' "/proc/$APP_PID/status" 2>/dev/null; }

# The end of a test: its result as the exit code.
finish() {
    if [ "$FAILURES" -gt 0 ]; then
        echo "$FAILURES check(s) failed"
        echo "--- program output ---"; cat "$WORK/program.log"
        exit 1
    fi
    echo "all checks passed"
}
