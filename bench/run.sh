#!/usr/bin/env bash
# `make bench`: runs every benchmark program and script against a Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
for b in "$build"/bench/*/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
done
echo "== rovan --decode vs gpsdecode"
python3 bench/decode_vs_gpsdecode.py "$build/src/rovan"
for s in bench/*/*.sh; do
    [ -f "$s" ] || continue
    echo "== $s"
    bash "$s" "$build"
done
