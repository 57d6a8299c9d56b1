#!/usr/bin/env bash
# How the desktop tests end when their display or window manager does not come up: skipped on a
# machine that may lack them, failed under CI, where they must run. A missing tool skips always.
#   tst_desktoplib.sh
set -u
LIB="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/desktop_lib.sh"
STUBS="$(mktemp -d)"
trap 'rm -rf "$STUBS"' EXIT
FAILURES=0

# A display server and a window manager that end at once.
mkdir -p "$STUBS/no-xvfb" "$STUBS/no-openbox"
printf '#!/bin/sh\nexit 1\n' >"$STUBS/no-xvfb/Xvfb"
printf '#!/bin/sh\nexit 1\n' >"$STUBS/no-openbox/openbox"
chmod +x "$STUBS/no-xvfb/Xvfb" "$STUBS/no-openbox/openbox"

# Runs a test that sources the library under PATH and CI; checks its exit code and first words.
expect() { # "what" STUBDIR CI TOOL RC WORDS
    local out rc
    out="$(PATH="$STUBS/$2:$PATH" CI="$3" timeout 120 bash -c '. "$1"; desktop_start $2; echo started' _ "$LIB" "$4" 2>&1)"
    rc=$?
    if [ "$rc" -eq "$5" ] && [[ "$out" == "$6"* ]]; then
        echo "ok - $1"
    else
        echo "FAIL - $1: exit $rc, said: $out"
        FAILURES=$((FAILURES + 1))
    fi
}

for tool in Xvfb openbox xdotool xprop xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

expect "no display, outside CI: skipped" no-xvfb "" "" 77 "SKIP: no display"
expect "no display under CI: failed" no-xvfb 1 "" 1 "FAIL - no display"
expect "no window manager, outside CI: skipped" no-openbox "" "" 77 "SKIP: openbox did not start"
expect "no window manager under CI: failed" no-openbox 1 "" 1 "FAIL - openbox did not start"
expect "a missing tool under CI: skipped" no-xvfb 1 no-such-tool-here 77 "SKIP: no-such-tool-here is not installed"

[ "$FAILURES" -eq 0 ] || { echo "$FAILURES check(s) failed"; exit 1; }
echo "all checks passed"
