#!/usr/bin/env bash
# Peak resident memory of the whole program replaying recordings of very different lengths
# (GNU time's maximum resident size): it must not grow with the recording, which is read as
# it is played.
#   1. `rovan --decode --replay FILE --speed max` until every byte has been received;
#   2. with WINDOW=1 (and Xvfb), the window: `rovan --replay FILE --speed max`, ended with
#      SIGTERM after WINDOW_SECONDS (default 20).
# The recordings: the u-blox M9N file (80 kB), the Swiss drive (2.7 MB) and that drive four
# times (11 MB).
# Usage: bench/app/replay_memory.sh [BUILD_DIR]   (default: build-bench; a Release build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
rovan=$build/src/rovan
[ -x "$rovan" ] || { echo "replay_memory: $rovan not built" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "replay_memory: skipped, GNU time is not installed"; exit 0; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
swiss=tests/data/nmea/genivi-20100403-z205-switzerland.nmea
for _ in 1 2 3 4; do cat "$swiss"; done >"$work/swiss-4x.nmea"
recordings=(tests/data/nmea/ublox-neo-m9n-nmea.nmea "$swiss" "$work/swiss-4x.nmea")

# peak LABEL [WRAPPER...] -- COMMAND...: runs COMMAND (inside the wrappers) and prints its
# peak resident size.
peak() {
    local label=$1 wrapper=()
    shift
    while [ "$1" != -- ]; do
        wrapper+=("$1")
        shift
    done
    shift
    "${wrapper[@]}" /usr/bin/time -f "%M" -o "$work/rss" "$@" >/dev/null 2>"$work/stderr" || true
    tail -n 1 "$work/rss" |
        awk -v label="$label" '{ printf "  %-48s peak resident %.1f MB\n", label, $1 / 1024 }'
}

echo "== rovan --decode --replay FILE --speed max"
for f in "${recordings[@]}"; do
    peak "$(basename "$f") ($(du -k "$f" | cut -f1) kB)" -- \
        "$rovan" --decode --replay "$f" --speed max --data-dir "$work/data"
done

[ "${WINDOW:-0}" = 1 ] || exit 0
command -v xvfb-run >/dev/null || { echo "replay_memory: window skipped, no xvfb-run"; exit 0; }
echo "== rovan --replay FILE --speed max (the window, ${WINDOW_SECONDS:-20} s)"
for f in "${recordings[@]}"; do
    peak "$(basename "$f") ($(du -k "$f" | cut -f1) kB)" xvfb-run -a -s "-screen 0 640x480x24" -- \
        timeout -s TERM "${WINDOW_SECONDS:-20}" "$rovan" --replay "$f" --speed max --config "$work/rovan.ini" --data-dir "$work/data"
done
