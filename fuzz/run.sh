#!/usr/bin/env bash
# Runs the NMEA intake fuzzer for a fixed number of inputs from a seed corpus made of the
# recordings in tests/data/nmea. The fuzzer's own output goes to fuzz.log next to the binary;
# one line tells how many inputs ran. Exits non-zero when the fuzzer finds a crash, naming
# the log; the crashing input is kept next to the binary (crash-*, leak-*, timeout-*).
#
# Usage: fuzz/run.sh <path to fuzz_intake> [runs]
set -euo pipefail

if [ $# -lt 1 ]; then
    echo "usage: $0 <fuzz_intake binary> [runs]" >&2
    exit 2
fi
binary=$(realpath "$1")
runs=${2:-200000}
here=$(cd "$(dirname "$0")" && pwd)
data="$here/../tests/data/nmea"

work=$(mktemp -d "${TMPDIR:-/tmp}/rovan-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/corpus" "$work/split"

# Seeds: every recording in chunks of 3 KB. The fuzzer reads its first byte as the control
# byte (bit 7: log on; low bits: block size, 0 meaning the serial link's 140 bytes), so each
# chunk gets one in front, cycling through log on/off and a few block sizes.
controls=('\x80' '\x00' '\x07' '\x81' '\x40')
n=0
for recording in "$data"/*.nmea; do
    name=$(basename "$recording" .nmea)
    split -b 3072 -d -a 4 "$recording" "$work/split/$name-"
done
for chunk in "$work"/split/*; do
    { printf "${controls[n % ${#controls[@]}]}"; cat "$chunk"; } >"$work/corpus/$(basename "$chunk")"
    n=$((n + 1))
done
rm -r "$work/split"
log="$(dirname "$binary")/fuzz.log"
status=0
"$binary" -runs="$runs" -max_len=4096 -seed=20240607 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$(dirname "$binary")/" "$work/corpus" >"$log" 2>&1 || status=$?
executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
if [ "$status" -ne 0 ]; then
    echo "fuzz: FAILED (status $status) after ${executed:-an unknown number of} inputs;" \
        "see $log" >&2
    exit "$status"
fi
echo "fuzz: ${executed:-?} inputs ran ($n seeds, $runs runs asked), none failed (log: $log)"
