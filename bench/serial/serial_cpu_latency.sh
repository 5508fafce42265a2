#!/usr/bin/env bash
# CPU use and delivery latency of the serial receive path, over a pseudo-terminal.
#   1. ReplayFeeder's pace: the bundled drive replayed for PACE seconds into a receiver.
#   2. One receiving process: the port open with no data for IDLE seconds, then the drive
#      written at 4800 baud (one burst per second, every write logged) for FEED seconds,
#      then the line gone (the writing end closed) for GONE seconds.
# The receiver reports the time its threads ran (schedstat) every second. Latency: from the arrival
# of a burst's last byte to the delivery of the block holding it; blocks cut by the size
# threshold against the arrival of their 140th byte; blocks cut by the time-out against the
# rule (250 ms + 2.3 ms per waiting byte after the reference: the previous read when bytes
# were left waiting, else the arrival of the first byte, which ends the worker's wait on an
# empty queue).
#   3. Kinds of line, each into a fresh receiver for LINE seconds, ROUNDS times, alternating
#      the given build directories (to compare two builds in the same minutes): a UART at
#      4800 baud handing over 16-byte pieces, and receivers on USB handing over each second
#      at once, in 5 parts a second and in 10 (5-10 Hz receivers). For each: CPU share and
#      wake-ups (times its threads were put on a processor) a second of the receiving process, from schedstat, and how
#      late threshold and time-out blocks come against the cutting rule.
# Usage: bench/serial/serial_cpu_latency.sh [BUILD_DIR...]
#        (PACE/IDLE/FEED/GONE/LINE/ROUNDS/KINDS from env; ONLY_LINES=1 runs part 3 alone)
set -euo pipefail
cd "$(dirname "$0")/../.."
builds=("${@:-build-bench}")
build=${builds[0]}
probe="$build/bench/serial/serial_probe"
recording=${RECORDING:-data/demo-drive.nmea}
pace=${PACE:-10}
idle=${IDLE:-60}
feed=${FEED:-60}
gone=${GONE:-20}
line=${LINE:-40}
rounds=${ROUNDS:-1}
[ -x "$probe" ] || { echo "missing $probe (build the bench targets first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

slave_of() {
    for _ in $(seq 100); do grep -q '^SLAVE' "$1" 2>/dev/null && break; sleep 0.05; done
    awk '/^SLAVE/ {print $2}' "$1"
}

lines() {
    local kinds=("uart16:--piece 16" "usb1hz:--every 1000" "usb5hz:--every 200"
                 "usb10hz:--every 100")
    for round in $(seq "$rounds"); do
        for kind in "${kinds[@]}"; do
            [[ " ${KINDS:-uart16 usb1hz usb5hz usb10hz} " == *" ${kind%%:*} "* ]] || continue
            for b in "${builds[@]}"; do
                local name=${kind%%:*} tag
                # the build's folder and its parent, so that two trees' build-bench differ
                tag=$(basename "$(dirname "$(realpath "$b")")")_$(basename "$b")
                # shellcheck disable=SC2086 # the options are words
                "$b/bench/serial/serial_probe" pace "$recording" --delay 2 --for "$line" \
                    ${kind#*:} >"$work/line-$name-$tag-$round.pace" &
                "$b/bench/serial/serial_probe" receive "$(slave_of "$work/line-$name-$tag-$round.pace")" \
                    --seconds $((line + 3)) >"$work/line-$name-$tag-$round.receive"
                wait
            done
        done
    done
    python3 bench/serial/serial_lines.py "$work"
}

if [ "${ONLY_LINES:-0}" = 1 ]; then
    lines
    exit 0
fi

"$probe" feed "$recording" --for "$pace" >"$work/replay.log" &
"$probe" receive "$(slave_of "$work/replay.log")" --seconds $((pace + 1)) >/dev/null
wait

"$probe" pace "$recording" --delay $((idle + 2)) --for "$feed" >"$work/pace.log" &
"$probe" receive "$(slave_of "$work/pace.log")" --seconds $((idle + feed + gone + 4)) \
    >"$work/receive.log"
wait

python3 - "$work/replay.log" "$work/pace.log" "$work/receive.log" <<'PY'
import bisect, sys
sys.path.insert(0, "bench/serial")
from serial_lines import lateness, read, stats

replay, paced, received = (read(p) for p in sys.argv[1:4])

# 1. ReplayFeeder's pace.
bursts = [(float(t), int(n)) for t, n in replay["BURST"]]
span = (bursts[-1][0] - bursts[0][0]) / 1e3
rate = (bursts[-1][1] - bursts[0][1]) / span
print("ReplayFeeder at speed 1 (4800 baud is 480 bytes/s at most):")
print(f"  {len(bursts) - 1} bursts in {span:.1f} s, {rate:.0f} bytes/s")

# 2. The receiver.
pieces = [(float(t), int(n)) for t, n in paced["PIECE"]]
end = float(paced["END"][0][0])
blocks = [(float(t), int(n)) for t, n in received["BLOCK"]]
cpu = [(float(c[0]), float(c[1])) for c in received["CPU"]]
opened = float(received["OPEN"][0][0])
reports = received.get("REPORT", [])

def cpu_share(t0, t1):
    inside = [c for c in cpu if t0 <= c[0] <= t1]
    (a, ca), (b, cb) = inside[0], inside[-1]
    return 100.0 * (cb - ca) / ((b - a) / 1e3), (b - a) / 1e3

print("CPU of the receiving process (share of one core):")
for label, (t0, t1) in [("port open, no data    ", (opened + 1000, pieces[0][0] - 1500)),
                        ("1 Hz drive, 4800 baud ", (pieces[0][0] + 1000, end)),
                        ("line gone             ", (end + 2000, cpu[-1][0]))]:
    share, seconds = cpu_share(t0, t1)
    print(f"  {label} {share:6.3f} %  over {seconds:5.1f} s")
gone_s = (cpu[-1][0] - end) / 1e3
print(f"  reports while gone: {len(reports)} in {gone_s:.1f} s "
      f"(one per 75 ms pass would be {gone_s / 0.075:.0f})")

# Last byte of each burst: pieces more than 300 ms apart start a new burst.
burst_ends = [pieces[i] for i in range(len(pieces) - 1) if pieces[i + 1][0] - pieces[i][0] > 300]
cumulative, done = [], 0
for t, size in blocks:
    done += size
    cumulative.append(done)
threshold, beyond = lateness(pieces, blocks)
tail = []
for t, total in burst_ends:
    j = bisect.bisect_left(cumulative, total)
    if j < len(blocks):
        tail.append(blocks[j][0] - t)
print("Delivery (ClusterSize 140, 2300 us per byte, 250 ms):")
print(f"  last byte of a burst -> its block    {stats(tail)}")
print(f"  140th byte -> its threshold block    {stats(threshold)}")
print(f"  time-out blocks beyond the rule      {stats(beyond)}")
PY
lines
