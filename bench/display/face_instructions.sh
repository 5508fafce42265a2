#!/usr/bin/env bash
# Instructions of one face redraw (rovan's RedrawInstrument, the program's way) and of one
# naive QPainter redraw of the bare window's dial, counted by callgrind in the same run of
# bench_face: unlike times, the counts do not change with the load of the machine.
# Usage: bench/display/face_instructions.sh [BUILD_DIR] [REDRAWS]   (default build-bench, 200)
# Skipped when valgrind is not installed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
redraws=${2:-200}
if ! command -v valgrind >/dev/null; then
    echo "face_instructions: skipped, valgrind is not installed"
    exit 0
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='*countedFaces*' --toggle-collect='*countedBareDials*' \
    "$build/bench/display/bench_face" --instructions "$redraws" 2>/dev/null
callgrind_annotate --inclusive=yes "$out" | awk -v n="$redraws" '
    /countedFaces/ { gsub(",", "", $1); face = $1 / n }
    /countedBareDials/ { gsub(",", "", $1); bare = $1 / n }
    END { printf "instructions per redraw: face %.0f, bare dial %.0f: face %.2fx fewer  (target >= 4)\n",
                 face, bare, bare / face }'
