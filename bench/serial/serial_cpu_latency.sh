#!/usr/bin/env bash
# CPU use and delivery latency of the serial receive path, over a pseudo-terminal.
#   1. ReplayFeeder's pace: the bundled drive replayed for PACE seconds into a receiver.
#   2. One receiving process: the port open with no data for IDLE seconds, then the drive
#      written at 4800 baud (one burst per second, every write logged) for FEED seconds,
#      then the line gone (the writing end closed) for GONE seconds.
# The receiver reports its own user + system time every second. Latency: from the arrival
# of a burst's last byte to the delivery of the block holding it; blocks cut by the size
# threshold against the arrival of their 140th byte; blocks cut by the time-out against the
# rule (250 ms + 2.3 ms per waiting byte after the reference: the previous read when bytes
# were left waiting, else the arrival of the first byte, which ends the worker's wait on an
# empty queue).
# Usage: bench/serial/serial_cpu_latency.sh [BUILD_DIR]    (PACE/IDLE/FEED/GONE from env)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
probe="$build/bench/serial/serial_probe"
recording=${RECORDING:-data/demo-drive.nmea}
pace=${PACE:-10}
idle=${IDLE:-60}
feed=${FEED:-60}
gone=${GONE:-20}
[ -x "$probe" ] || { echo "missing $probe (build the bench targets first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

slave_of() {
    for _ in $(seq 100); do grep -q '^SLAVE' "$1" 2>/dev/null && break; sleep 0.05; done
    awk '/^SLAVE/ {print $2}' "$1"
}

"$probe" feed "$recording" --for "$pace" >"$work/replay.log" &
"$probe" receive "$(slave_of "$work/replay.log")" --seconds $((pace + 1)) >/dev/null
wait

"$probe" pace "$recording" --delay $((idle + 2)) --for "$feed" >"$work/pace.log" &
"$probe" receive "$(slave_of "$work/pace.log")" --seconds $((idle + feed + gone + 4)) \
    >"$work/receive.log"
wait

python3 - "$work/replay.log" "$work/pace.log" "$work/receive.log" <<'PY'
import bisect, statistics, sys

def read(path):
    rows = {}
    for line in open(path):
        f = line.split()
        rows.setdefault(f[0], []).append(f[1:])
    return rows

replay, paced, received = (read(p) for p in sys.argv[1:4])

def stats(v):
    if not v:
        return "none"
    v = sorted(v)
    return (f"median {statistics.median(v):7.1f}  min {v[0]:7.1f}  max {v[-1]:7.1f} ms"
            f"  (n={len(v)})")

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
cpu = [(float(t), float(s)) for t, s in received["CPU"]]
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

times = [p[0] for p in pieces]
totals = [p[1] for p in pieces]
def arrived_by(t):
    i = bisect.bisect_right(times, t) - 1
    return totals[i] if i >= 0 else 0
def arrival_of(byte):
    return times[bisect.bisect_left(totals, byte)]

# Last byte of each burst: pieces more than 300 ms apart start a new burst.
burst_ends = [pieces[i] for i in range(len(pieces) - 1) if pieces[i + 1][0] - pieces[i][0] > 300]

cumulative, done = [], 0
for t, size in blocks:
    done += size
    cumulative.append(done)
tail, threshold, beyond = [], [], []
for j, (t, size) in enumerate(blocks):
    if cumulative[j] > totals[-1]:
        break
    before = cumulative[j - 1] if j else 0
    if size >= 140:
        threshold.append(t - arrival_of(before + 140))
        continue
    rule = 250 + 2.3 * size
    if j and arrived_by(blocks[j - 1][0]) > before:
        reference = blocks[j - 1][0]
    else:
        reference = arrival_of(before + 1)
    beyond.append(t - (reference + rule))
for t, total in burst_ends:
    j = bisect.bisect_left(cumulative, total)
    if j < len(blocks):
        tail.append(blocks[j][0] - t)
print("Delivery (ClusterSize 140, 2300 us per byte, 250 ms):")
print(f"  last byte of a burst -> its block    {stats(tail)}")
print(f"  140th byte -> its threshold block    {stats(threshold)}")
print(f"  time-out blocks beyond the rule      {stats(beyond)}")
PY
