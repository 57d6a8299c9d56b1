#!/usr/bin/env bash
# Every source file is named in the CMakeLists.txt of its folder or of a folder above it: a test
# file that no list names would never be built, and so never fail.
#   tst_buildlists.sh SOURCE_DIR
set -u
ROOT="$1"
FAILURES=0

# Prints the files under ROOT that no CMakeLists.txt on their way up names.
unlisted() { # ROOT
    local root="$1" f rel stem dir named
    while IFS= read -r f; do
        rel="${f#"$root"/}"
        dir="$(dirname "$rel")"
        stem="$(basename "${rel%.*}")"
        named=0
        while :; do
            if [ -f "$root/$dir/CMakeLists.txt" ] && grep -qwF -- "$stem" "$root/$dir/CMakeLists.txt"; then
                named=1
                break
            fi
            [ "$dir" = . ] && break
            stem="$(basename "$dir")/$stem"
            dir="$(dirname "$dir")"
        done
        [ "$named" -eq 1 ] || echo "$rel"
    done < <(find "$root" -path "$root/build*" -prune -o -path "$root/.git" -prune -o -path "$root/Programm" -prune \
        -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sort)
}

# The check itself: a small tree with a listed file, a file listed one folder up, and a test
# file no list names.
TREE="$(mktemp -d)"
trap 'rm -rf "$TREE"' EXIT
mkdir -p "$TREE/core/sound" "$TREE/tests/core"
touch "$TREE/core/grid.cpp" "$TREE/core/sound/player.h" "$TREE/tests/core/tst_grid.cpp" "$TREE/tests/core/tst_gridx.cpp"
echo 'target_sources(lib PRIVATE grid.cpp sound/player.h)' >"$TREE/core/CMakeLists.txt"
echo 'namfindel_tests(CORE tst_grid)' >"$TREE/tests/core/CMakeLists.txt"
got="$(unlisted "$TREE")"
if [ "$got" = "tests/core/tst_gridx.cpp" ]; then
    echo "ok - the check finds a file no list names"
else
    echo "FAIL - the check found: ${got:-nothing}"
    FAILURES=$((FAILURES + 1))
fi

got="$(unlisted "$ROOT")"
if [ -z "$got" ]; then
    echo "ok - every source file is listed"
else
    echo "FAIL - named in no CMakeLists.txt:"
    echo "$got"
    FAILURES=$((FAILURES + 1))
fi
exit $((FAILURES > 0))
