#!/usr/bin/env bash
# Set-up, build, run, test and benchmarks of Quillbramen Namfindel.
#   ./build.sh build          build into build/
#   ./build.sh run [FILE]     build, install into the program folder Programm/ and start it
#                             (with FILE, taken relative to the folder the command is called from)
#   ./build.sh test           build and run every test (also once under ASan+UBSan)
#   ./build.sh bench [NAME]   build and run the benchmarks (startup, rescale, ...)
#   ./build.sh fuzz [SECONDS] build the fuzz targets with clang and run them
#   ./build.sh deb            build the Debian package into build-deb/ and check it with lintian
#   ./build.sh icons          render the PNG icons from their SVGs again (the results are committed)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CALLER_DIR="$PWD" # a relative FILE for `run` means this folder, not the one the script moves to
cd "$ROOT"
JOBS="${JOBS:-$(nproc 2>/dev/null || echo 2)}" # JOBS=N in the environment for a shared machine
PROGRAM_DIR="$ROOT/Programm"   # survives rebuilds and cleans: it holds the user's exercises

# libqt6multimedia6 brings Qt's ffmpeg media back end and the libraries it needs; the program uses
# that one, so no GStreamer plug-ins are needed.
BASE_PACKAGES=(build-essential cmake ninja-build pkg-config libgl-dev libfontconfig-dev libzip-dev zlib1g-dev fonts-dejavu-core fonts-liberation
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-image-formats-plugins
    qt6-translations-l10n qt6-qpa-plugins libqt6multimedia6)
BENCH_PACKAGES=(xvfb xauth x11-utils libvips-tools imagemagick)
# The installed menu entry, metainfo and file type are checked with the validators desktops use;
# the printed sheets' PDF files with poppler's pdfinfo and pdftotext.
TEST_PACKAGES=(clang-format espeak-ng xvfb xauth openbox xdotool x11-utils imagemagick desktop-file-utils appstream poppler-utils)
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
ASSET_PACKAGES=(espeak-ng sox)
ICON_PACKAGES=(librsvg2-bin)
DEB_PACKAGES=(debhelper dpkg-dev lintian)

ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Please run:"
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}"
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() { # DIR [cmake options...]
    local dir="$1"; shift
    if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
        cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
    fi
    cmake --build "$dir" --parallel "$JOBS"
}

# Sources that clang-format would change fail the tests.
check_format() {
    local files
    if git -C "$ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        files=$(git -C "$ROOT" ls-files -co --exclude-standard -- '*.cpp' '*.h')
    else
        files=$(find app bench editor exercise multiplechoice namelearning pictures platform resources scores tests ui \
            -name '*.cpp' -o -name '*.h')
    fi
    # shellcheck disable=SC2086
    if ! clang-format --dry-run --Werror $files; then
        echo "Some sources are not formatted: run clang-format -i on the files named above."
        exit 1
    fi
}

# Under CI (CI set and not empty) the machine has every test package, so a skipped test is a
# failure too: ctest itself counts a skip as passed.
run_tests() { # DIR
    local log="$ROOT/$1/ctest-run.log"
    (cd "$1" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS") 2>&1 | tee "$log"
    if [ -n "${CI:-}" ] && grep -q '^The following tests did not run:' "$log"; then
        echo "Tests were skipped under CI (see above): that counts as a failure."
        exit 1
    fi
}

install_program() {
    mkdir -p "$PROGRAM_DIR"
    cp -f build/namfindel "$PROGRAM_DIR/namfindel.new" && mv -f "$PROGRAM_DIR/namfindel.new" "$PROGRAM_DIR/namfindel"
    cp -f build/libnamfindel-sound.so "$PROGRAM_DIR/libnamfindel-sound.so.new" &&
        mv -f "$PROGRAM_DIR/libnamfindel-sound.so.new" "$PROGRAM_DIR/libnamfindel-sound.so"
    cp -f resources/Anleitung.html "$PROGRAM_DIR/Anleitung.html"
    # The sample exercise: copied only where the user has no file of that name.
    if [ -d resources/sample ]; then
        (cd resources/sample && find . -type f | while read -r f; do
            [ -e "$PROGRAM_DIR/$f" ] || { mkdir -p "$PROGRAM_DIR/$(dirname "$f")"; cp -p "$f" "$PROGRAM_DIR/$f"; }
        done)
    fi
}

has_display() { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }

cmd="${1:-build}"; shift || true
case "$cmd" in
    build)
        ensure_packages "${BASE_PACKAGES[@]}"
        configure_and_build build
        ;;
    run)
        args=("$@")
        if [ ${#args[@]} -gt 0 ] && [ -n "${args[0]}" ] && [ "${args[0]:0:1}" != / ]; then
            args[0]="$CALLER_DIR/${args[0]}"
        fi
        # For the tests of this script: the command line the program would get, without building.
        if [ -n "${NAMFINDEL_PRINT_RUN:-}" ]; then
            [ ${#args[@]} -eq 0 ] || printf '%s\n' "${args[@]}"
            exit 0
        fi
        ensure_packages "${BASE_PACKAGES[@]}"
        configure_and_build build
        install_program
        if [ ${#args[@]} -eq 0 ] && [ -f "$PROGRAM_DIR/Dateien/Flaggen.ueb" ]; then
            args=("$PROGRAM_DIR/Dateien/Flaggen.ueb")
        fi
        if has_display; then
            exec "$PROGRAM_DIR/namfindel" "${args[@]}"
        else
            ensure_packages xvfb xauth
            echo "No display found: starting under Xvfb."
            exec xvfb-run -a -s "-screen 0 1600x900x24" "$PROGRAM_DIR/namfindel" "${args[@]}"
        fi
        ;;
    test)
        ensure_packages "${BASE_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
        check_format
        configure_and_build build -DWERROR=ON
        run_tests build
        if [ -z "${NAMFINDEL_QUICK:-}" ]; then
            echo "== Tests under ASan+UBSan =="
            configure_and_build build-asan -DSANITIZE=ON -DBUILD_ARTGEN=OFF -DBUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DWERROR=ON
            run_tests build-asan
        fi
        ;;
    bench)
        ensure_packages "${BASE_PACKAGES[@]}" "${BENCH_PACKAGES[@]}"
        configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DBUILD_ARTGEN=OFF
        names=("$@")
        if [ ${#names[@]} -eq 0 ]; then
            names=()
            for b in build-release/bench/bench_*; do [ -x "$b" ] && names+=("$(basename "$b" | sed 's/^bench_//')"); done
        fi
        for n in "${names[@]}"; do
            echo "== bench $n =="
            "build-release/bench/bench_$n"
        done
        ;;
    fuzz)
        ensure_packages "${BASE_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
        configure_and_build build-fuzz -DFUZZ=ON -DBUILD_ARTGEN=OFF -DCMAKE_BUILD_TYPE=Debug \
            -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
        secs="${1:-60}"
        mkdir -p build-fuzz/corpus
        for f in build-fuzz/tests/fuzz_*; do
            [ -f "$f" ] && [ -x "$f" ] || continue # not the folders CMake makes beside them
            echo "== $(basename "$f") for $secs s =="
            "$f" -max_total_time="$secs" -timeout=10 -rss_limit_mb=2048 build-fuzz/corpus tests/fixtures/gridtext \
                tests/fixtures/jpeg
        done
        ;;
    assets)
        # Makes the artwork and the sample exercise again (the results are committed).
        ensure_packages "${BASE_PACKAGES[@]}" "${ASSET_PACKAGES[@]}"
        [ -f build/build.ninja ] || cmake -S "$ROOT" -B build -G Ninja
        cmake --build build --target artgen --parallel "$JOBS"
        build/artgen "$ROOT/resources"
        resources/generator/make_sounds.sh
        ;;
    icons)
        ensure_packages "${ICON_PACKAGES[@]}"
        packaging/icons/make_icons.sh
        ;;
    deb)
        # The package's own build dependencies are in debian/control; dpkg-buildpackage checks them.
        ensure_packages "${BASE_PACKAGES[@]}" "${DEB_PACKAGES[@]}"
        version="$(dpkg-parsechangelog -S Version)"
        arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
        # No debug symbol package: a school installs the program, not its debugging data.
        DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} noddebs" dpkg-buildpackage -b -us -uc -j"$JOBS"
        # dpkg-buildpackage writes beside the source tree; the results go into build-deb/.
        mkdir -p build-deb
        for f in "namfindel_${version}_${arch}.deb" "namfindel_${version}_${arch}.buildinfo" \
            "namfindel_${version}_${arch}.changes"; do
            mv -f "../$f" build-deb/
        done
        debian/rules clean >/dev/null # the package build's own folders in the tree
        lintian --fail-on error,warning "build-deb/namfindel_${version}_${arch}.changes"
        echo "Package: $ROOT/build-deb/namfindel_${version}_${arch}.deb"
        echo "Install: sudo apt-get install ./build-deb/namfindel_${version}_${arch}.deb"
        ;;
    *)
        echo "usage: $0 build|run|test|bench [NAME]|fuzz [SECONDS]|assets|icons|deb"; exit 2
        ;;
esac
