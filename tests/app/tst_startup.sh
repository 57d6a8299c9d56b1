#!/usr/bin/env bash
# The program's start seen from outside: --help and --version without a display, refusals with
# exit code 2, and a first start from a read-only installed tree with a fresh home folder: the data
# folder is made there with the sample, the sample's pictures are found, and nothing is written
# outside the home folder.
#   tst_startup.sh PROGRAM SOURCE_DIR
set -u
PROGRAM="$1"
SOURCE="$2"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

WORK="$(mktemp -d)"
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

# A folder that cannot be written is only one for a user other than root: as root, the starts that
# need one run as nobody.
AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
    if command -v setpriv >/dev/null; then
        AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    else
        echo "SKIP: running as root without setpriv, the read-only checks cannot run"
        exit 77
    fi
fi
owned() { [ ${#AS_USER[@]} -eq 0 ] || chown -R 65534:65534 "$@"; }

# A clean environment: no display, no Qt platform, no XDG folders.
clean_env=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$WORK/nohome")
for v in LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!v:-}" ] && clean_env+=("$v=${!v}")
done

# ---- (a) without a display ----
out="$("${clean_env[@]}" "$PROGRAM" --help 2>"$WORK/err")"
rc=$?
if [ $rc -eq 0 ] && grep -q '^Aufruf: namfindel' <<<"$out" && grep -q 'Wo die Daten liegen:' <<<"$out" &&
    grep -q -- '--daten ORDNER' <<<"$out" && grep -q 'Zeigt diese Hilfe an.' <<<"$out"; then
    ok "--help without a display"
else
    fail "--help: exit $rc, output: $out $(cat "$WORK/err")"
fi

out="$("${clean_env[@]}" "$PROGRAM" --version 2>"$WORK/err")"
rc=$?
[ $rc -eq 0 ] && [ "$out" = "namfindel 1.0" ] && ok "--version without a display" ||
    fail "--version: exit $rc, output: $out $(cat "$WORK/err")"

"${clean_env[@]}" "$PROGRAM" --farbig >"$WORK/out" 2>"$WORK/err"
rc=$?
[ $rc -eq 2 ] && grep -q 'Unbekannte Option „--farbig“' "$WORK/err" && [ ! -s "$WORK/out" ] &&
    ok "unknown option refused" || fail "unknown option: exit $rc, $(cat "$WORK/err")"

# --daten below a file cannot be made; an existing folder without write access cannot be written.
: >"$WORK/datei"
"${clean_env[@]}" "$PROGRAM" --daten "$WORK/datei/Namfindel" >/dev/null 2>"$WORK/err"
rc=$?
[ $rc -eq 2 ] && grep -q 'kann nicht angelegt werden' "$WORK/err" && ok "--daten that cannot be made" ||
    fail "--daten below a file: exit $rc, $(cat "$WORK/err")"
mkdir "$WORK/gesperrt"
chmod 555 "$WORK/gesperrt"
"${clean_env[@]}" "${AS_USER[@]}" "$PROGRAM" --daten "$WORK/gesperrt" >/dev/null 2>"$WORK/err"
rc=$?
[ $rc -eq 2 ] && grep -q 'kann nicht geschrieben werden' "$WORK/err" && [ -z "$(ls -A "$WORK/gesperrt")" ] &&
    ok "--daten that cannot be written" || fail "--daten read-only: exit $rc, $(cat "$WORK/err")"

# ---- (b) a first start from a read-only installed tree ----
PREFIX="$WORK/prefix"
mkdir -p "$PREFIX/bin" "$PREFIX/share/namfindel"
cp "$PROGRAM" "$PREFIX/bin/namfindel"
cp -r "$SOURCE/resources/sample" "$PREFIX/share/namfindel/sample"
cp "$SOURCE/resources/Anleitung.html" "$PREFIX/share/namfindel/"
chmod -R a-w "$PREFIX"
HOMEDIR="$WORK/home"
TMPDIR_OWN="$WORK/tmp"
# The session's runtime folder, which a desktop session always has: without one Qt makes one in
# TMPDIR before the program runs a line of its own.
RUNTIME="$WORK/run"
mkdir -p "$HOMEDIR" "$TMPDIR_OWN" "$RUNTIME"
chmod 700 "$RUNTIME"
owned "$HOMEDIR" "$TMPDIR_OWN" "$RUNTIME"
DATA="$HOMEDIR/.local/share/Namfindel"

listing() { (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort); }
listing "$PREFIX" >"$WORK/prefix.before"
: >"$WORK/stamp"
sleep 1 # so that anything made in /tmp from here on is newer than the stamp

# The entries of the sample exercise with a name and a picture: the windows must find as many.
expected="$(tr -d '\r' <"$SOURCE/resources/sample/Dateien/Flaggen.ueb" | awk -F, 'NR > 1 && $2 != "" && $3 != ""' |
    while IFS=, read -r _ _ picture _; do
        [ -f "$SOURCE/resources/sample/${picture//\\//}" ] && echo x
    done | wc -l)"

start() { # ARGS... : one start offscreen of $PROGRAM_FILE from $PREFIX, ended by the start-up probe after the first paint
    (cd "$PREFIX" && "${clean_env[@]}" HOME="$HOMEDIR" TMPDIR="$TMPDIR_OWN" XDG_RUNTIME_DIR="$RUNTIME" QT_QPA_PLATFORM=offscreen \
        NAMFINDEL_STARTUP_PROBE=1 timeout 120 "${AS_USER[@]}" "$PROGRAM_FILE" "$@") >"$WORK/out" 2>"$WORK/err"
}
PROGRAM_FILE="$PREFIX/bin/namfindel"

# The sample's exercise is named from the data folder that this very start makes.
start "$DATA/Dateien/Flaggen.ueb"
rc=$?
if [ $rc -ne 0 ] || ! grep -q '^painted ' "$WORK/out"; then
    fail "start from the installed tree: exit $rc, $(cat "$WORK/out" "$WORK/err")"
fi
if diff -r "$SOURCE/resources/sample" "$DATA" >"$WORK/diff"; then
    ok "the data folder holds the sample, nothing else"
else
    fail "data folder differs from the sample: $(cat "$WORK/diff")"
fi
usable="$(sed -n 's/^usable \([0-9]*\) data .*/\1/p' "$WORK/err")"
[ "$expected" -gt 0 ] && [ "$usable" = "$expected" ] && grep -q "^usable [0-9]* data $DATA/\$" "$WORK/err" &&
    ok "the sample's $expected pictures are found" ||
    fail "usable entries: $usable, expected $expected; $(grep '^usable' "$WORK/err")"

listing "$PREFIX" >"$WORK/prefix.after"
diff "$WORK/prefix.before" "$WORK/prefix.after" >/dev/null && ok "the installed tree is unchanged" ||
    fail "the installed tree changed: $(diff "$WORK/prefix.before" "$WORK/prefix.after")"
[ -z "$(ls -A "$TMPDIR_OWN")" ] && ok "nothing in TMPDIR" || fail "written to TMPDIR: $(ls -A "$TMPDIR_OWN")"
if [ ${#AS_USER[@]} -gt 0 ]; then
    # Only this test runs programs as nobody, so whatever nobody made in /tmp meanwhile is the program's.
    strays="$(find /tmp /var/tmp -maxdepth 2 -user 65534 -newer "$WORK/stamp" ! -path "$WORK*" 2>/dev/null)"
    [ -z "$strays" ] && ok "nothing in /tmp" || fail "written to /tmp: $strays"
fi
outside="$(find "$WORK" -newer "$WORK/stamp" ! -path "$HOMEDIR*" ! -path "$WORK/out" ! -path "$WORK/err" \
    ! -path "$WORK/prefix.*" ! -path "$WORK/diff" ! -path "$RUNTIME*" ! -path "$WORK")"
[ -z "$outside" ] && ok "nothing written beside the home folder" || fail "written outside HOME: $outside"

# A sample file the user deleted does not come back at the next start.
rm "$DATA/Fotos/Flaggen/Irland.png"
start
rc=$?
[ $rc -eq 0 ] && [ ! -e "$DATA/Fotos/Flaggen/Irland.png" ] && ok "a deleted sample file stays deleted" ||
    fail "second start: exit $rc, Irland.png $(ls "$DATA/Fotos/Flaggen/Irland.png" 2>&1)"

# ---- (c) a portable copy that cannot be written (a CD): its exercises read their own pictures ----
CD="$WORK/cd"
mkdir -p "$CD"
cp "$PROGRAM" "$CD/namfindel"
cp -r "$SOURCE/resources/sample/." "$CD/"
chmod -R a-w "$CD"
rm -rf "$DATA"
listing "$CD" >"$WORK/cd.before"
PREFIX="$CD" PROGRAM_FILE="$CD/namfindel" start "$CD/Dateien/Flaggen.ueb"
rc=$?
usable="$(sed -n 's/^usable \([0-9]*\) data .*/\1/p' "$WORK/err")"
[ $rc -eq 0 ] && [ "$usable" = "$expected" ] && grep -q "^usable [0-9]* data $DATA/\$" "$WORK/err" &&
    ok "a read-only copy keeps its data in the home folder and finds its own pictures" ||
    fail "read-only copy: exit $rc, usable $usable of $expected; $(cat "$WORK/err")"
listing "$CD" >"$WORK/cd.after"
diff "$WORK/cd.before" "$WORK/cd.after" >/dev/null && ok "the read-only copy is unchanged" ||
    fail "the read-only copy changed: $(diff "$WORK/cd.before" "$WORK/cd.after")"

[ $failures -eq 0 ] || exit 1
echo "all checks passed"
