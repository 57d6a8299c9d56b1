#!/usr/bin/env bash
# Renders the hand-drawn SVG icons in hicolor/scalable into the hicolor PNG sizes. The PNGs are
# committed, so a build needs no SVG renderer; run this (`./build.sh icons`) after changing an SVG.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/hicolor"
for svg in scalable/*/*.svg; do
    context="$(basename "$(dirname "$svg")")"
    name="$(basename "$svg" .svg)"
    for size in 16 22 24 32 48 64 128 256; do
        mkdir -p "${size}x${size}/$context"
        rsvg-convert -w "$size" -h "$size" -o "${size}x${size}/$context/$name.png" "$svg"
    done
done
