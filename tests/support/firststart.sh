# A user's first start of the program from a tree it cannot write, seen from outside: the data
# folder is made in a fresh home folder with the sample, the sample's pictures are found, and
# nothing is written outside the home folder. Sourced by the start-up and install tests.
#   firststart_init WORK SAMPLE_DIR      once, before anything else
#   firststart_check TREE PROGRAM_FILE   TREE read-only already; PROGRAM_FILE inside it
# Afterwards start() and $DATA, $HOMEDIR, $expected stay for further starts of the caller.
# The caller defines fail() and ok().

firststart_init() { # WORK SAMPLE_DIR
    WORK="$1"
    SAMPLE="$2"
    # A folder that cannot be written is only one for a user other than root: as root, the starts
    # run as nobody.
    AS_USER=()
    if [ "$(id -u)" -eq 0 ]; then
        if ! command -v setpriv >/dev/null; then
            echo "SKIP: running as root without setpriv, the read-only checks cannot run"
            exit 77
        fi
        AS_USER=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    fi
    # A clean environment: no display, no Qt platform, no XDG folders.
    clean_env=(env -i PATH=/usr/bin:/bin LANG=C.UTF-8 HOME="$WORK/nohome")
    local v
    for v in LSAN_OPTIONS ASAN_OPTIONS UBSAN_OPTIONS; do
        [ -n "${!v:-}" ] && clean_env+=("$v=${!v}")
    done
    HOMEDIR="$WORK/home"
    TMPDIR_OWN="$WORK/tmp"
    # The session's runtime folder, which a desktop session always has: without one Qt makes one
    # in TMPDIR before the program runs a line of its own.
    RUNTIME="$WORK/run"
    mkdir -p "$HOMEDIR" "$TMPDIR_OWN" "$RUNTIME"
    chmod 700 "$RUNTIME"
    owned "$HOMEDIR" "$TMPDIR_OWN" "$RUNTIME"
    DATA="$HOMEDIR/.local/share/Namfindel"
    # The entries of the sample exercise with a name and a picture: the windows must find as many.
    expected="$(tr -d '\r' <"$SAMPLE/Dateien/Flaggen.ueb" | awk -F, 'NR > 1 && $2 != "" && $3 != ""' |
        while IFS=, read -r _ _ picture _; do
            [ -f "$SAMPLE/${picture//\\//}" ] && echo x
        done | wc -l)"
}

owned() { [ ${#AS_USER[@]} -eq 0 ] || chown -R 65534:65534 "$@"; }

listing() { (cd "$1" && find . -printf '%p %y %s %m %T@\n' | sort); }

start() { # ARGS... : one start offscreen of $PROGRAM_FILE from $TREE, ended by the start-up probe after the first paint
    (cd "$TREE" && "${clean_env[@]}" HOME="$HOMEDIR" TMPDIR="$TMPDIR_OWN" XDG_RUNTIME_DIR="$RUNTIME" \
        QT_QPA_PLATFORM=offscreen NAMFINDEL_STARTUP_PROBE=1 timeout 120 "${AS_USER[@]}" "$PROGRAM_FILE" "$@") \
        >"$WORK/out" 2>"$WORK/err"
}

firststart_check() { # TREE PROGRAM_FILE
    TREE="$1"
    PROGRAM_FILE="$2"
    local rc usable strays outside shared_tmp
    readarray -t shared_tmp < <(find /tmp /var/tmp -mindepth 1 -maxdepth 1 -type d -perm -0002 2>/dev/null)
    listing "$TREE" >"$WORK/tree.before"
    : >"$WORK/stamp"
    sleep 1 # so that anything made from here on is newer than the stamp

    # The sample's exercise is named from the data folder that this very start makes.
    start "$DATA/Dateien/Flaggen.ueb"
    rc=$?
    if [ $rc -ne 0 ] || ! grep -q '^painted ' "$WORK/out"; then
        fail "first start: exit $rc, $(cat "$WORK/out" "$WORK/err")"
    fi
    if diff -r "$SAMPLE" "$DATA" >"$WORK/diff"; then
        ok "the data folder holds the sample, nothing else"
    else
        fail "data folder differs from the sample: $(cat "$WORK/diff")"
    fi
    usable="$(sed -n 's/^usable \([0-9]*\) data .*/\1/p' "$WORK/err")"
    [ "$expected" -gt 0 ] && [ "$usable" = "$expected" ] && grep -q "^usable [0-9]* data $DATA/\$" "$WORK/err" &&
        ok "the sample's $expected pictures are found" ||
        fail "usable entries: $usable, expected $expected; $(grep '^usable' "$WORK/err")"

    listing "$TREE" >"$WORK/tree.after"
    diff "$WORK/tree.before" "$WORK/tree.after" >/dev/null && ok "the program's tree is unchanged" ||
        fail "the program's tree changed: $(diff "$WORK/tree.before" "$WORK/tree.after")"
    [ -z "$(ls -A "$TMPDIR_OWN")" ] && ok "nothing in TMPDIR" || fail "written to TMPDIR: $(ls -A "$TMPDIR_OWN")"
    if [ ${#AS_USER[@]} -gt 0 ]; then
        # Whatever nobody made meanwhile where anyone may write: in /tmp, /var/tmp and their shared
        # folders (.X11-unix and the like). A test's own folder there, made by root, is no such place.
        strays="$(find /tmp /var/tmp "${shared_tmp[@]}" -mindepth 1 -maxdepth 1 -user 65534 -newer "$WORK/stamp" 2>/dev/null)"
        [ -z "$strays" ] && ok "nothing in /tmp" || fail "written to /tmp: $strays"
    fi
    outside="$(find "$WORK" -newer "$WORK/stamp" ! -path "$HOMEDIR*" ! -path "$WORK/out" ! -path "$WORK/err" \
        ! -path "$WORK/tree.*" ! -path "$WORK/diff" ! -path "$RUNTIME*" ! -path "$WORK")"
    [ -z "$outside" ] && ok "nothing written beside the home folder" || fail "written outside HOME: $outside"

    # A sample file the user deleted does not come back at the next start.
    rm "$DATA/Fotos/Flaggen/Irland.png"
    start
    rc=$?
    [ $rc -eq 0 ] && [ ! -e "$DATA/Fotos/Flaggen/Irland.png" ] && ok "a deleted sample file stays deleted" ||
        fail "second start: exit $rc, Irland.png $(ls "$DATA/Fotos/Flaggen/Irland.png" 2>&1)"
}
