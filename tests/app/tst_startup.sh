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

. "$SOURCE/tests/support/firststart.sh"
firststart_init "$WORK" "$SOURCE/resources/sample"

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
firststart_check "$PREFIX" "$PREFIX/bin/namfindel"

# ---- (c) a portable copy that cannot be written (a CD): its exercises read their own pictures ----
CD="$WORK/cd"
mkdir -p "$CD"
cp "$PROGRAM" "$CD/namfindel"
cp -r "$SOURCE/resources/sample/." "$CD/"
chmod -R a-w "$CD"
rm -rf "$DATA"
listing "$CD" >"$WORK/cd.before"
TREE="$CD" PROGRAM_FILE="$CD/namfindel" start "$CD/Dateien/Flaggen.ueb"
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
