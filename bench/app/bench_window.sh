#!/usr/bin/env bash
# The whole program on a real X display (Xvfb), fed through its pseudo-terminal replay:
#   1. start-up: from launching rovan to the first paint of its window (median of 7 runs);
#   2. CPU: the process's own CPU time (user + system) over 60 s while it shows a replay at
#      the receiver's pace, one fix per second (target below 0.2 % of one core);
#   3. memory: resident size while a one-hour drive (the demo drive four times) is replayed
#      60 times faster, sampled every 2 s, and the peak (target below 45 MB, flat).
# Usage: bench/app/bench_window.sh [BUILD_DIR]   (default: build-bench; a Release build)
# Skipped when Xvfb is not installed. Takes about three minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
rovan=$build/src/app/rovan
if ! command -v Xvfb >/dev/null; then
    echo "bench_window: skipped, Xvfb is not installed"
    exit 0
fi
[ -x "$rovan" ] || { echo "bench_window: $rovan not built" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
rovan_pid=
cleanup() {
    [ -n "$rovan_pid" ] && kill -TERM "$rovan_pid" 2>/dev/null && wait "$rovan_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 90 190); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "bench_window: no free X display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 640x480x24 -nolisten tcp 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
export DISPLAY=":$display" QT_QPA_PLATFORM=xcb
unset ROVAN_TRACE_STARTUP

# start_rovan ARGS...: runs rovan in the background with fresh settings and data folder.
start_rovan() {
    rm -rf "$work/run"
    mkdir -p "$work/run"
    : >"$work/run/stderr"
    "$rovan" "$@" --config "$work/run/rovan.ini" --data-dir "$work/run/data" 2>"$work/run/stderr" &
    rovan_pid=$!
}
stop_rovan() {
    kill -TERM "$rovan_pid"
    local status=0
    wait "$rovan_pid" || status=$?
    rovan_pid=
    [ "$status" -eq 0 ] || echo "bench_window: rovan exited with $status" >&2
}
cpu_ticks() { # user + system clock ticks of the running rovan
    awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$rovan_pid/stat"
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$rovan_pid/status"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$rovan_pid/status"; }

fixture=tests/data/app/steady-100kmh.nmea
drive=data/demo-drive.nmea

echo "== start-up: launch to first paint of the window (ms)"
times=()
for _ in $(seq 7); do
    t0=$(date +%s.%N)
    ROVAN_TRACE_STARTUP=1 start_rovan --replay "$fixture"
    shown=
    for _ in $(seq 200); do
        shown=$(sed -n 's/^rovan: window shown at //p' "$work/run/stderr")
        [ -n "$shown" ] && break
        sleep 0.05
    done
    stop_rovan
    [ -n "$shown" ] || { echo "bench_window: the window was never shown" >&2; exit 1; }
    times+=("$(awk -v a="$shown" -v b="$t0" 'BEGIN { printf "%.1f", (a - b) * 1000 }')")
done
printf '%s\n' "${times[@]}" | sort -n |
    awk '{ v[NR] = $1 } END { printf "runs %d  min %.0f  median %.0f  max %.0f  (target < 300)\n", NR, v[1], v[int((NR + 1) / 2)], v[NR] }'

echo "== CPU while showing a 1 Hz replay, 60 s after 5 s of warm-up"
start_rovan --replay "$drive"
sleep 5
c0=$(cpu_ticks)
sleep 60
c1=$(cpu_ticks)
stop_rovan
hz=$(getconf CLK_TCK)
echo "$c0 $c1 $hz" | awk '{ s = ($2 - $1) / $3; printf "cpu %.2f s in 60 s = %.3f %% of one core  (target < 0.2 %%)\n", s, s / 60 * 100 }'

echo "== memory over a one-hour drive replayed 60 times faster"
for _ in 1 2 3 4; do cat "$drive"; done >"$work/hour.nmea"
start_rovan --replay "$work/hour.nmea" --speed 60
samples=()
for _ in $(seq 36); do # 72 s: the 64 minutes of the drive take about 64 s
    sleep 2
    samples+=("$(rss_kb)")
done
peak=$(hwm_kb)
stop_rovan
total_km=$(python3 - "$work/run/rovan.ini" <<'EOF'
import re, struct, sys
text = open(sys.argv[1], encoding="latin-1").read()
m = re.search(r"^KmGes=@ByteArray\((.*)\)$", text, re.M)
raw, out, i = m.group(1), bytearray(), 0
while i < len(raw):
    if raw[i] == "\\" and raw[i + 1] == "x":
        j = i + 2
        while j < len(raw) and j < i + 4 and raw[j] in "0123456789abcdefABCDEF":
            j += 1
        out.append(int(raw[i + 2:j], 16)); i = j
    elif raw[i] == "\\":
        out.append({"0": 0, "\\": 92, "\"": 34}[raw[i + 1]]); i += 2
    else:
        out.append(ord(raw[i])); i += 1
print("%.1f" % struct.unpack("<d", bytes(out))[0])
EOF
) || total_km="n/a"
n=${#samples[@]}
echo "rss MB at 6 s, 1/4, 1/2, 3/4, end: $(for k in 2 $((n / 4)) $((n / 2)) $((3 * n / 4)) $n; do
    awk -v kb="${samples[$((k - 1))]}" 'BEGIN { printf "%.1f ", kb / 1024 }'
done)"
awk -v kb="$peak" 'BEGIN { printf "peak resident %.1f MB  (target < 45)\n", kb / 1024 }'
echo "distance driven (KmGes at close): $total_km km"
