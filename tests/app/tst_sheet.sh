#!/usr/bin/env bash
# The sheets from the command line, without a display: the sample exercise as picture cards,
# memory cards and a worksheet, each a PDF whose page count is right and whose text holds every
# name; an entry without a picture is left out and named once; an exercise that cannot be read or
# has no picture ends with exit code 2 and a message, and no file is written.
#   tst_sheet.sh PROGRAM SOURCE_DIR
set -u
PROGRAM="$1"
SOURCE="$2"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

for tool in pdfinfo pdftotext; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool (poppler-utils) is missing"; exit 77; }
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/nohome" "$WORK/daten"
cp -r "$SOURCE/resources/sample/." "$WORK/daten/"
# No display, no platform chosen: the command must not need one.
clean=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$WORK/nohome" XDG_RUNTIME_DIR="$WORK")
for v in LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS; do
    [ -n "${!v:-}" ] && clean+=("$v=${!v}")
done
EXERCISE="$WORK/daten/Dateien/Flaggen.ueb"
# The sample's names, one a line: the second field of every entry line.
tail -n +2 "$EXERCISE" | tr -d '\r' | cut -d, -f2 | tr -d '"' | grep -v '^$' >"$WORK/names"
count=$(wc -l <"$WORK/names")
[ "$count" -eq 45 ] || fail "the sample should have 45 named entries, has $count"

pages_of() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
# Every name on a line of its own in the text (pdftotext puts each card's name on its own line).
names_in() { # PDF
    local missing=0 name
    pdftotext -layout "$1" "$WORK/text" 2>/dev/null || return 1
    while IFS= read -r name; do
        grep -qF -- "$name" "$WORK/text" || { echo "  missing: $name"; missing=1; }
    done <"$WORK/names"
    return $missing
}

# 45 entries: 6 cards a page -> 8; 6 pairs a page -> 8; 8 pictures a page -> 6, and 1 answer page.
for case in "karten 8" "memory 8" "arbeitsblatt 7"; do
    set -- $case
    out="$WORK/$1.pdf"
    (cd "$WORK" && "${clean[@]}" "$PROGRAM" --blatt "$1" "$EXERCISE" "$1.pdf" --daten "$WORK/daten" \
        >"$WORK/stdout" 2>"$WORK/stderr")
    rc=$?
    pages="$(pages_of "$out")"
    if [ $rc -eq 0 ] && [ "$pages" = "$2" ] && grep -q "^namfindel: Blatt „$1“ mit $2 Seiten in „$1.pdf“ geschrieben.$" "$WORK/stdout" &&
        names_in "$out"; then
        ok "$1: $pages pages with every name"
    else
        fail "$1: exit $rc, $pages pages (want $2); $(cat "$WORK/stdout" "$WORK/stderr")"
    fi
done
grep -q "Wie heißt das? – Lösungen" <(pdftotext "$WORK/arbeitsblatt.pdf" - 2>/dev/null) &&
    [ "$(pdftotext -f 1 -l 1 "$WORK/arbeitsblatt.pdf" - | grep -c 'Wie heißt das?')" -eq 1 ] &&
    ok "the worksheet has its title and its answer page" || fail "worksheet titles missing"
pdfinfo "$WORK/karten.pdf" | grep -Eq '^Page size: +595(\.[0-9]+)? x 84[12](\.[0-9]+)? pts \(A4\)' &&
    ok "A4 pages" || fail "page size: $(pdfinfo "$WORK/karten.pdf" | grep 'Page size')"
[ -z "$(ls -A "$WORK/nohome")" ] && ok "nothing written into the home folder" ||
    fail "written into the home folder: $(find "$WORK/nohome")"

# An entry whose picture is missing is left out and named once; the rest print.
mkdir -p "$WORK/klein/Dateien" "$WORK/klein/Fotos/Vögel"
cp "$WORK/daten/Fotos/Flaggen/Japan.jpg" "$WORK/klein/Fotos/Vögel/Eins.jpg"
printf ',Vögel,,\r\n1,Amsel,Fotos\\Vögel\\Eins.jpg,\r\n2,Star,Fotos\\Vögel\\fehlt.jpg,\r\n3,Meise,,\r\n' \
    >"$WORK/klein/Dateien/Vögel.ueb"
"${clean[@]}" "$PROGRAM" --blatt arbeitsblatt "$WORK/klein/Dateien/Vögel.ueb" "$WORK/klein.pdf" --daten "$WORK/klein" \
    >"$WORK/stdout" 2>"$WORK/stderr"
rc=$?
if [ $rc -eq 0 ] && [ "$(pages_of "$WORK/klein.pdf")" = 2 ] &&
    [ "$(grep -c 'Ohne Bild' "$WORK/stdout")" -eq 1 ] &&
    grep -q '^namfindel: Ohne Bild und daher nicht auf dem Blatt: Nr. 2 „Star“, Nr. 3 „Meise“.$' "$WORK/stdout"; then
    ok "entries without a picture are left out and named once"
else
    fail "left out: exit $rc; $(cat "$WORK/stdout" "$WORK/stderr")"
fi

# Refusals: exit code 2, a German message, no file.
refused() { # WHAT EXPECTED-MESSAGE ARGS...
    local what="$1" message="$2"
    shift 2
    rm -f "$WORK/nie.pdf"
    "${clean[@]}" "$PROGRAM" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
    local rc=$?
    if [ $rc -eq 2 ] && grep -qF -- "$message" "$WORK/stderr" && [ ! -e "$WORK/nie.pdf" ]; then
        ok "$what refused"
    else
        fail "$what: exit $rc, $(cat "$WORK/stdout" "$WORK/stderr")"
    fi
}
printf ',Bäume,,\r\n1,Eiche,,\r\n2,Buche,,\r\n' >"$WORK/ohnebild.ueb"
refused "an exercise without a picture" "hat kein Bild, das auf ein Blatt kommen kann." \
    --blatt karten "$WORK/ohnebild.ueb" "$WORK/nie.pdf" --daten "$WORK/daten"
refused "a missing exercise" "kann nicht gelesen werden" \
    --blatt karten "$WORK/fehlt.ueb" "$WORK/nie.pdf" --daten "$WORK/daten"
refused "a folder as the exercise" "kann nicht gelesen werden" \
    --blatt memory "$WORK/daten" "$WORK/nie.pdf" --daten "$WORK/daten"
head -c 5000000 /dev/zero | tr '\0' ',' >"$WORK/riesig.ueb"
refused "an exercise beyond the size limit" "kann nicht gelesen werden" \
    --blatt memory "$WORK/riesig.ueb" "$WORK/nie.pdf" --daten "$WORK/daten"
refused "an unknown sheet" "Unbekanntes Blatt „plakat“" --blatt plakat "$EXERCISE" "$WORK/nie.pdf"
refused "a sheet without its PDF" "gehören die Übung und die PDF-Datei dazu" --blatt karten "$EXERCISE"
refused "a PDF in a missing folder" "kann nicht geschrieben werden" \
    --blatt karten "$EXERCISE" "$WORK/fehlt/nie.pdf" --daten "$WORK/daten"

echo "$failures failed"
[ $failures -eq 0 ]
