#!/usr/bin/env bash
# The whole program on a real X display (Xvfb):
#   1. start-up: from launching rovan to the first paint of its window (median of 7 runs);
#   2. CPU at one fix per second (target below 0.2 % of one core), each over CPU_SECONDS
#      (default 60) after 5 s of warm-up, as the run time of all the program's threads,
#      with each thread's share and wake-ups (a thread that ends meanwhile is not counted):
#      a. `rovan --replay` of the demo drive: its own feeder thread writes into the
#         pseudo-terminal;
#      b. as in the car, `rovan --port DEV` on a pseudo-terminal that a separate process
#         (nmea_feeder.py) feeds like a receiver: on USB (each second's burst whole), and
#         on a 4800 baud serial line (the bytes at the line's pace); the feeder's own CPU
#         is shown apart and not counted;
#   3. memory: resident size while a one-hour drive (the demo drive four times) is replayed
#      60 times faster, sampled every 2 s, and the peak (target below 45 MB, flat);
#   4. "bare": the program against a bare Qt window (bench/bare/bare_window, a 190 x 190
#      dial repainted once a second), run alternately on the same display, ROUNDS rounds
#      (default 3) of CPU_SECONDS each after WARMUP_SECONDS (default 10): each round's
#      ratio and the median ratio (target at most 0.9). BARE_LINES picks what feeds the
#      program: "replay" (rovan --replay of REPLAY_FILE, default the demo drive), "usb" and
#      "4800" (rovan --port fed by nmea_feeder.py with REPLAY_FILE); default "replay".
# Usage: bench/app/bench_window.sh [BUILD_DIR]   (default: build-bench; a Release build)
#        PARTS="startup replay usb 4800 memory bare" (the default) picks the parts to run;
#        CPU_SECONDS=10 ROUNDS=1 WARMUP_SECONDS=3 makes a short trial;
#        XVFB_DISPLAY=N runs Xvfb on :N (default: the first free number from 90).
# Skipped when Xvfb is not installed. Takes about fifteen minutes.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
rovan=$build/src/rovan
bare=$build/bench/bare/bare_window
if ! command -v Xvfb >/dev/null; then
    echo "bench_window: skipped, Xvfb is not installed"
    exit 0
fi
[ -x "$rovan" ] || { echo "bench_window: $rovan not built" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
rovan_pid=
feeder_pid=
bare_pid=
cleanup() {
    [ -n "$bare_pid" ] && kill -TERM "$bare_pid" 2>/dev/null && wait "$bare_pid" 2>/dev/null || true
    [ -n "$rovan_pid" ] && kill -TERM "$rovan_pid" 2>/dev/null && wait "$rovan_pid" 2>/dev/null || true
    [ -n "$feeder_pid" ] && kill -TERM "$feeder_pid" 2>/dev/null && wait "$feeder_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=${XVFB_DISPLAY:-}
[ -z "$display" ] || [ ! -e "/tmp/.X11-unix/X$display" ] ||
    { echo "bench_window: display :$display is taken" >&2; exit 1; }
for n in $(seq 90 190); do
    [ -z "$display" ] || break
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
# thread_times PID: one line per thread: id, name, run time in ns, context switches.
thread_times() {
    local task
    for task in /proc/"$1"/task/*; do
        printf '%s %s %s %s\n' "${task##*/}" "$(tr -c 'A-Za-z0-9\n' _ <"$task/comm")" \
            "$(cut -d' ' -f1 "$task/schedstat")" \
            "$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$task/status")"
    done | sort
}
# cpu_report BEFORE AFTER SECONDS: each thread's share and wake-ups, then the total; the
# total in ms/s is also left in $work/total.
cpu_report() {
    join "$1" "$2" | awk -v s="$3" -v out="$work/total" '
        { ms = ($6 - $3) / 1e6 / s; total += ms
          printf "    %-16s %7.3f ms/s  %5.1f wake-ups/s\n", $2, ms, ($7 - $4) / s }
        END { printf "  cpu %.3f ms/s = %.3f %% of one core  (target < 0.2 %%)\n", total, total / 10
              printf "%.4f\n", total > out }'
}
# measure_cpu PID [FEEDER_PID]: the program's CPU over cpu_seconds, after warmup_seconds,
# and that of the feeder process over the same time.
cpu_seconds=${CPU_SECONDS:-60}
warmup_seconds=${WARMUP_SECONDS:-10}
measure_cpu() {
    sleep "$warmup_seconds"
    thread_times "$1" >"$work/before"
    [ -z "${2:-}" ] || thread_times "$2" >"$work/feeder-before"
    thread_times "$xvfb_pid" >"$work/x-before"
    sleep "$cpu_seconds"
    thread_times "$1" >"$work/after"
    [ -z "${2:-}" ] || thread_times "$2" >"$work/feeder-after"
    thread_times "$xvfb_pid" >"$work/x-after"
    cpu_report "$work/before" "$work/after" "$cpu_seconds"
    [ -z "${2:-}" ] || join "$work/feeder-before" "$work/feeder-after" |
        awk -v s="$cpu_seconds" '{ t += ($6 - $3) / 1e6 / s }
            END { printf "  (the feeder process: %.3f ms/s, not counted)\n", t }'
    # What the window costs the X server meanwhile (putting the images on its screen).
    join "$work/x-before" "$work/x-after" |
        awk -v s="$cpu_seconds" '{ t += ($6 - $3) / 1e6 / s }
            END { printf "  (the X server: %.3f ms/s, not counted)\n", t }'
}
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$rovan_pid/status"; }
hwm_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$rovan_pid/status"; }

fixture=tests/data/app/steady-100kmh.nmea
drive=data/demo-drive.nmea

parts=" ${PARTS:-startup replay usb 4800 memory bare} "
want() { [[ "$parts" == *" $1 "* ]]; }

if want startup; then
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
fi

if want replay; then
echo "== CPU while showing a 1 Hz replay (rovan --replay, feeder thread included), ${cpu_seconds} s"
start_rovan --replay "$drive"
measure_cpu "$rovan_pid"
stop_rovan
fi

# start_feeder LINE [FILE]: nmea_feeder.py feeding FILE (default the demo drive) like a
# receiver on LINE (usb or 4800); sets feeder_pid and port.
start_feeder() {
    : >"$work/feeder"
    python3 bench/app/nmea_feeder.py "${2:-$drive}" --line "$1" >"$work/feeder" &
    feeder_pid=$!
    port=
    for _ in $(seq 100); do
        port=$(head -n 1 "$work/feeder")
        [ -n "$port" ] && break
        sleep 0.05
    done
    [ -n "$port" ] || { echo "bench_window: the feeder gave no device" >&2; exit 1; }
}
stop_feeder() {
    kill -TERM "$feeder_pid"
    wait "$feeder_pid" 2>/dev/null || true
    feeder_pid=
}

for line in usb 4800; do
    want "$line" || continue
    echo "== CPU as in the car: rovan --port on a receiver ($line) in another process, ${cpu_seconds} s"
    start_feeder "$line"
    start_rovan --port "$port"
    measure_cpu "$rovan_pid" "$feeder_pid"
    stop_rovan
    stop_feeder
done

if want bare; then
[ -x "$bare" ] || { echo "bench_window: $bare not built" >&2; exit 1; }
rounds=${ROUNDS:-3}
replay_file=${REPLAY_FILE:-$drive}
for line in ${BARE_LINES:-replay}; do
    echo "== rovan ($line) against the bare Qt window, alternately, $rounds rounds of ${cpu_seconds} s after ${warmup_seconds} s"
    ratios=()
    for round in $(seq "$rounds"); do
        if [ "$line" = replay ]; then
            echo "  round $round: rovan --replay $replay_file"
            start_rovan --replay "$replay_file"
            measure_cpu "$rovan_pid"
        else
            echo "  round $round: rovan --port, a receiver on $line"
            start_feeder "$line" "$replay_file"
            start_rovan --port "$port"
            measure_cpu "$rovan_pid" "$feeder_pid"
        fi
        own=$(cat "$work/total")
        stop_rovan
        [ "$line" = replay ] || stop_feeder
        echo "  round $round: bare window"
        "$bare" &
        bare_pid=$!
        measure_cpu "$bare_pid"
        reference=$(cat "$work/total")
        kill -TERM "$bare_pid"
        wait "$bare_pid" 2>/dev/null || true
        bare_pid=
        ratio=$(awk -v a="$own" -v b="$reference" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }')
        echo "  round $round: rovan $own ms/s, bare window $reference ms/s, ratio $ratio"
        ratios+=("$ratio $own $reference")
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk -v line="$line" '
        { r[NR] = $1; own[NR] = $2; ref[NR] = $3 }
        END { m = int((NR + 1) / 2)
              printf "%s: median ratio %.3f (min %.3f, max %.3f, n %d); median round: rovan %.3f %%, bare %.3f %% of one core  (target <= 0.9)\n",
                     line, r[m], r[1], r[NR], NR, own[m] / 10, ref[m] / 10 }'
done
fi

want memory || exit 0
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
