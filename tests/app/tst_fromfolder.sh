#!/usr/bin/env bash
# namfindel --aus-ordner ORDNER --thema THEMA without a display: one line per entry and a summary,
# the copies in the data folder, hostile file names, the 72-entry limit, and every refusal with
# exit code 2 and nothing written.
#   tst_fromfolder.sh PROGRAM SOURCE_DIR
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
trap 'rm -rf "$WORK"' EXIT
# No display, no Qt platform: the command line needs neither.
run() { env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$WORK/home" \
    ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
    timeout 120 "$PROGRAM" "$@" >"$WORK/out" 2>"$WORK/err"; }
mkdir -p "$WORK/home"

FLAGS="$SOURCE/resources/sample/Fotos/Flaggen"
WAVES="$SOURCE/resources/sample/Sound/Flaggen"
SRC="$WORK/Bilder"
mkdir -p "$SRC/Unterordner" "$WORK/fremd"
cp "$FLAGS/Deutschland.png" "$SRC/Deutschland.png"
cp "$WAVES/Deutschland.wav" "$SRC/deutschland.WAV"
cp "$SOURCE/resources/images/hintergrund.jpg" "$SRC/Bild 10.jpg"
cp "$FLAGS/Italien.png" "$SRC/Bild 2.png"
cp "$FLAGS/Irland.png" "$SRC/-rf.png"
cp "$FLAGS/Irland.png" "$SRC/"$'neue\nZeile.png'
cp "$FLAGS/Irland.png" "$SRC/Komma, \"Zitat\".png"
cp "$FLAGS/Irland.png" "$SRC/back\\slash.png"
echo "Notizen" >"$SRC/notes.txt"
mkfifo "$SRC/rohr.png"
cp "$FLAGS/Irland.png" "$WORK/fremd/fremd.png"
ln -s "$WORK/fremd/fremd.png" "$SRC/fremd.png"
DATA="$WORK/daten"

# ---- a folder into an exercise ----
run --daten "$DATA" --aus-ordner "$SRC" --thema Vögel
rc=$?
UEB="$DATA/Dateien/Vögel.ueb"
entries=$(grep -c '^Nr\. ' "$WORK/out")
if [ $rc -eq 0 ] && [ "$entries" -eq 7 ] && [ -f "$UEB" ] &&
    grep -q '^Nr\. [0-9]*: „Bild 2“, Bild Fotos\\Vögel\\Bild 2.png$' "$WORK/out" &&
    grep -q '^Nr\. [0-9]*: „Deutschland“, Bild Fotos\\Vögel\\Deutschland.png, Sound Sound\\Vögel\\deutschland.WAV$' "$WORK/out" &&
    grep -q '^7 Einträge in „Dateien/Vögel.ueb“ geschrieben. 4 Dateien übersprungen.$' "$WORK/out"; then
    ok "seven entries, one line each and a summary"
else
    fail "folder import: exit $rc, $(cat "$WORK/out" "$WORK/err")"
fi
# Natural order: "Bild 2" before "Bild 10".
two=$(grep -n '„Bild 2“' "$WORK/out" | cut -d: -f1)
ten=$(grep -n '„Bild 10“' "$WORK/out" | cut -d: -f1)
[ -n "$two" ] && [ -n "$ten" ] && [ "$two" -lt "$ten" ] && ok "natural order" || fail "order: $(cat "$WORK/out")"
for why in 'notes.txt – kein Bild' 'rohr.png – keine gewöhnliche Datei' \
    'fremd.png – eine Verknüpfung, die aus dem Ordner hinausführt' 'Unterordner – ein Ordner'; do
    grep -q "^Übersprungen: $why" "$WORK/out" && ok "skipped: $why" || fail "not named: $why"
done
# The copies: below the data folder only; a large JPEG made small; no backslash or line break in a stored path.
[ -f "$DATA/Sound/Vögel/deutschland.WAV" ] && [ -f "$DATA/Fotos/Vögel/back_slash.png" ] &&
    [ -f "$DATA/Fotos/Vögel/neue_Zeile.png" ] && [ -f "$DATA/Fotos/Vögel/-rf.png" ] &&
    [ "$(stat -c %s "$DATA/Fotos/Vögel/Bild 10.jpg")" -lt "$(stat -c %s "$SRC/Bild 10.jpg")" ] &&
    [ "$(find "$DATA/Fotos/Vögel" -type f | wc -l)" -eq 7 ] && ok "copies in Fotos\\Vögel and Sound\\Vögel" ||
    fail "copies: $(ls -la "$DATA/Fotos/Vögel" "$DATA/Sound/Vögel")"
# The names as written: a comma, a quote and a line break quoted in the file; 73 records.
if grep -q '^[0-9]*,"Komma, ""Zitat""","Fotos\\Vögel\\Komma, ""Zitat"".png",' "$UEB" &&
    grep -q '^[0-9]*,"neue$' "$UEB" && grep -q '^,Vögel,,' "$UEB" && grep -q 'Fotos\\Vögel\\back_slash.png' "$UEB"; then
    ok "hostile names written quoted"
else
    fail "exercise file: $(cat "$UEB")"
fi

# ---- an existing exercise: refused without --ersetzen, nothing touched ----
before=$(cd "$DATA" && find . -type f -exec md5sum {} + | sort)
run --daten "$DATA" --aus-ordner "$SRC" --thema Vögel
rc=$?
after=$(cd "$DATA" && find . -type f -exec md5sum {} + | sort)
[ $rc -eq 2 ] && grep -q 'Die Übung „Dateien/Vögel.ueb“ gibt es schon. Mit --ersetzen wird sie ersetzt.' "$WORK/err" &&
    [ "$before" = "$after" ] && [ ! -s "$WORK/out" ] && ok "existing exercise refused" ||
    fail "existing exercise: exit $rc, $(cat "$WORK/err")"
run --daten "$DATA" --aus-ordner "$SRC" --thema Vögel --ersetzen
rc=$?
[ $rc -eq 0 ] && [ "$(find "$DATA/Fotos/Vögel" -type f | wc -l)" -eq 7 ] && ok "--ersetzen replaces, no second copies" ||
    fail "--ersetzen: exit $rc, $(cat "$WORK/err"), $(ls "$DATA/Fotos/Vögel")"

# ---- refusals: exit 2, a German message, not even the data folder made ----
mkdir -p "$WORK/nurtext"
echo x >"$WORK/nurtext/liste.txt"
refused() { # WHAT EXPECTED_TEXT ARGS...
    local what="$1" text="$2"
    shift 2
    rm -rf "$WORK/neu"
    run --daten "$WORK/neu" "$@"
    local rc=$?
    if [ $rc -eq 2 ] && grep -qF -- "$text" "$WORK/err" && [ ! -e "$WORK/neu" ] && [ ! -s "$WORK/out" ]; then
        ok "refused: $what"
    else
        fail "$what: exit $rc, out $(cat "$WORK/out"), err $(cat "$WORK/err"), $(ls -A "$WORK/neu" 2>&1)"
    fi
}
refused "empty topic" 'fehlt das Thema' --aus-ordner "$SRC" --thema ''
refused "no topic" 'fehlt das Thema' --aus-ordner "$SRC"
for topic in 'a/b' 'a\b' 'c:d' '..' 'x..y'; do
    refused "topic $topic" "darf weder" --aus-ordner "$SRC" --thema "$topic"
done
refused "missing folder" 'Den Ordner „'"$WORK"'/fehlt“ gibt es nicht.' --aus-ordner "$WORK/fehlt" --thema X
refused "nothing to take" 'gibt es kein Bild zum Übernehmen' --aus-ordner "$WORK/nurtext" --thema X
refused "--thema alone" '„--thema“ und „--ersetzen“ gehören zu „--aus-ordner ORDNER“.' --thema X

# ---- more than 72 pictures: the first 72 taken, the rest named ----
mkdir -p "$WORK/viele"
for i in $(seq 1 75); do cp "$FLAGS/Irland.png" "$WORK/viele/Flagge $i.png"; done
run --daten "$WORK/d72" --aus-ordner "$WORK/viele" --thema Viele
rc=$?
if [ $rc -eq 0 ] && [ "$(grep -c '^Nr\. ' "$WORK/out")" -eq 72 ] &&
    grep -q '^Nr\. 72: „Flagge 72“' "$WORK/out" &&
    [ "$(grep -c '^Kein Platz mehr: Flagge 7[345].png$' "$WORK/out")" -eq 3 ] &&
    grep -q 'Eine Übung hat höchstens 72 Einträge: 3 weitere Bilder wurden nicht übernommen.' "$WORK/out" &&
    [ "$(find "$WORK/d72/Fotos/Viele" -type f | wc -l)" -eq 72 ]; then
    ok "72 of 75 taken"
else
    fail "limit: exit $rc, $(tail -5 "$WORK/out") $(cat "$WORK/err")"
fi

[ $failures -eq 0 ] || exit 1
