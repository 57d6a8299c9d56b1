#!/usr/bin/env bash
# Installs the program with `cmake --install` into a DESTDIR in the build tree and checks what
# a desktop and a user find there: every file in its place, the menu entry and metainfo as the
# desktop's validators judge them, the three naming the same program, the exercise file type
# as Qt's MIME database reads it from the installed XML, and a user's first start of the installed
# program from the tree moved elsewhere and made read-only.
#   tst_install.sh BUILD_DIR SOURCE_DIR MIMECHECK
set -uo pipefail
build="$(cd "$1" && pwd)" source="$(cd "$2" && pwd)" mimecheck="$3"
id=io.github.namfindel.Namfindel
filetype=application/x-namfindel-uebung
packagetype=application/x-namfindel-paket
fileicon=application-x-namfindel-uebung

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        # Under CI the machine is set up for every test: a missing validator is a failure there.
        [ -n "${CI:-}" ] && { echo "FAIL: $tool is missing (./build.sh test installs it)"; exit 1; }
        echo "SKIP: $tool is missing (./build.sh test installs it)"
        exit 77
    fi
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

work="$build/tests/install-check"
chmod -R u+w "$work" 2>/dev/null
rm -rf "$work"
mkdir -p "$work/home/data"
root="$work/root"
if ! DESTDIR="$root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
usr="$root/usr"
share="$usr/share"

# ---- Every file in its place ----
[ -x "$usr/bin/namfindel" ] || fail "bin/namfindel missing or not executable"
[ -f "$usr/lib/namfindel/libnamfindel-sound.so" ] || fail "lib/namfindel/libnamfindel-sound.so missing"
# The start loads neither Qt Multimedia nor libzip: the sound module and the packages bring them later.
needed="$(readelf -d "$usr/bin/namfindel" 2>&1 | grep NEEDED)"
if [ -z "$needed" ]; then
    fail "readelf cannot read bin/namfindel"
elif grep -qE 'Multimedia|libzip' <<<"$needed"; then
    fail "bin/namfindel links $(grep -oE 'lib[^]]*(Multimedia|zip)[^]]*' <<<"$needed" | tr '\n' ' ')"
else
    ok "the program links neither Qt Multimedia nor libzip"
fi
readelf -d "$usr/lib/namfindel/libnamfindel-sound.so" 2>/dev/null | grep -q 'NEEDED.*libQt6Multimedia' ||
    fail "the sound module does not link Qt Multimedia"
expected=(
    "applications/$id.desktop"
    "metainfo/$id.metainfo.xml"
    "mime/packages/$id.xml"
    "man/man1/namfindel.1"
    "namfindel/Anleitung.html"
    "icons/hicolor/scalable/apps/$id.svg"
    "icons/hicolor/scalable/mimetypes/$fileicon.svg"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("icons/hicolor/${size}x${size}/apps/$id.png" "icons/hicolor/${size}x${size}/mimetypes/$fileicon.png")
done
for f in "${expected[@]}"; do
    [ -s "$share/$f" ] || fail "share/$f missing or empty"
done
for size in 16 48 256; do
    for png in "apps/$id" "mimetypes/$fileicon"; do
        file="$share/icons/hicolor/${size}x${size}/$png.png"
        [ -f "$file" ] || continue
        got="$(identify -format '%wx%h' "$file" 2>/dev/null || echo "${size}x${size}")"
        [ "$got" = "${size}x${size}" ] || fail "$png.png in ${size}x${size} is $got"
    done
done
# The sample exercise with all its pictures and sounds, byte for byte.
if ! diff -r "$source/resources/sample" "$share/namfindel/sample" >"$work/sample.diff"; then
    head -20 "$work/sample.diff"
    fail "the installed sample differs from resources/sample"
fi
[ -f "$share/namfindel/sample/Dateien/Flaggen.ueb" ] || fail "sample exercise Flaggen.ueb missing"

# ---- The validators of the desktop ----
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
if [ -f "$desktop" ]; then
    out="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns: $out"
fi
if [ -f "$metainfo" ]; then
    out="$(appstreamcli validate --no-net "$metainfo" 2>&1)" || fail "appstreamcli validate: $out"
    if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli validate reports the lines above"; fi
fi
if command -v man >/dev/null && [ -f "$share/man/man1/namfindel.1" ]; then
    out="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$share/man/man1/namfindel.1" 2>&1 >/dev/null)"
    [ -z "$out" ] || fail "man page warnings: $out"
fi

# ---- Menu entry, metainfo, file type and program name the same things ----
entry() { sed -n "s/^$1=//p" "$desktop"; }
if [ -f "$desktop" ]; then
    [ "$(entry Exec)" = "namfindel %f" ] || fail "Exec is '$(entry Exec)'"
    [ "$(entry TryExec)" = namfindel ] || fail "TryExec is '$(entry TryExec)'"
    [ "$(entry Icon)" = "$id" ] || fail "Icon is '$(entry Icon)'"
    [ "$(entry MimeType)" = "$filetype;$packagetype;" ] || fail "MimeType is '$(entry MimeType)'"
    [ "$(entry Categories)" = "Education;Qt;" ] || fail "Categories is '$(entry Categories)'"
    [ -n "$(entry 'Name\[de\]')" ] || fail "no German name"
    [ -n "$(entry 'Comment\[de\]')" ] || fail "no German comment"
    ! grep -q '^SingleMainWindow' "$desktop" || fail "SingleMainWindow is set"
fi
if [ -f "$metainfo" ]; then
    grep -q "<id>$id</id>" "$metainfo" || fail "metainfo id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launches no $id.desktop"
    grep -q "<binary>namfindel</binary>" "$metainfo" || fail "metainfo provides no binary namfindel"
    grep -q "<mediatype>$filetype</mediatype>" "$metainfo" || fail "metainfo provides no $filetype"
    grep -q "<mediatype>$packagetype</mediatype>" "$metainfo" || fail "metainfo provides no $packagetype"
    grep -q '<summary xml:lang="de">' "$metainfo" || fail "metainfo has no German summary"
fi

# ---- The file type, as Qt reads the installed XML (and nothing of the system's) ----
export XDG_DATA_HOME="$work/home/data" XDG_DATA_DIRS="$share"
readarray -t lines < <(LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de "$mimecheck" x.ueb "$share/namfindel/sample/Dateien/Flaggen.ueb" "Vögel im Garten.UEB" x.csv "Vögel.uebz" x.zip)
want="$filetype	csv	$fileicon	Namfindel-Übung	-"
[ "${lines[0]:-}" = "$want" ] || fail "x.ueb is '${lines[0]:-}', expected '$want'"
[ "${lines[1]:-}" = "$want" ] || fail "the installed sample is '${lines[1]:-}', expected '$want'"
[ "${lines[2]:-}" = "$want" ] || fail "a .UEB file is '${lines[2]:-}', expected '$want'"
[ "${lines[3]%%	*}" != "$filetype" ] || fail "x.csv is taken for an exercise"
want="$packagetype	-	$fileicon	Namfindel-Übungspaket	zip"
[ "${lines[4]:-}" = "$want" ] || fail "a .uebz file is '${lines[4]:-}', expected '$want'"
[ "${lines[5]%%	*}" != "$packagetype" ] || fail "x.zip is taken for an exercise package"

# ---- The installed program, moved and read-only, started by a new user ----
# It finds its manual and sample from its own file, not from the prefix it was installed for.
moved="$work/start/woanders"
mkdir -p "$moved"
cp -a "$usr/." "$moved/"
chmod -R a-w "$moved"
chmod 755 "$work/start"
. "$source/tests/support/firststart.sh"
firststart_init "$work/start" "$source/resources/sample"
firststart_check "$moved" "$moved/bin/namfindel"

if [ "$failures" -gt 0 ]; then
    echo "$failures checks failed (installed tree in $root)"
    exit 1
fi
echo "PASS: installed tree in $root"
