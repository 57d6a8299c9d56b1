#!/usr/bin/env bash
# Speaks the names of the sample exercise "Flaggen" into wave files (22050 Hz, mono, 16 bit).
# The list of names is flaggen.txt beside this script; artgen reads the same list.
set -euo pipefail
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
LIST="$HERE/flaggen.txt"
OUT="$HERE/../sample/Sound/Flaggen"
for tool in espeak-ng sox; do
    command -v "$tool" >/dev/null || { echo "make_sounds.sh: $tool is missing (apt-get install espeak-ng sox)" >&2; exit 1; }
done
mkdir -p "$OUT"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
keep=()
while IFS=";" read -r name base _format spoken; do
    case "$name" in ''|'#'*) continue ;; esac
    espeak-ng -v de -s 135 -p 55 -a 150 -w "$tmp/raw.wav" "${spoken:-$name}"
    # Resampled and a little quiet room before and after the word, so it does not start abruptly.
    sox -D "$tmp/raw.wav" -r 22050 -c 1 -b 16 -e signed-integer "$tmp/out.wav" pad 0.05 0.15 norm -1
    mv -f "$tmp/out.wav" "$OUT/$base.wav"
    keep+=("$base.wav")
    echo "$OUT/$base.wav"
done < "$LIST"
# Sounds of names no longer on the list.
for f in "$OUT"/*.wav; do
    [ -e "$f" ] || continue
    b="$(basename "$f")"
    printf '%s\n' "${keep[@]}" | grep -qxF "$b" || rm -f "$f"
done
