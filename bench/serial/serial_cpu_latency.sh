#!/usr/bin/env bash
# CPU use and delivery latency of the serial receive path, over a pseudo-terminal:
#   1. the port open with no data for IDLE seconds,
#   2. the bundled 1 Hz drive replayed at 4800 baud for FEED seconds,
#   3. the line gone (the feeding end closed) for GONE seconds.
# The receiving process reports its own user + system time every second. Latency: from
# the arrival of a burst's last byte to the delivery of the block holding it, and every
# time-out block against the cutting rule (quiet since the reference for 250 ms + 2.3 ms
# per waiting byte; at most 100 ms beyond is the limit).
# Usage: bench/serial/serial_cpu_latency.sh [BUILD_DIR]   (IDLE/FEED/GONE seconds from env)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
probe="$build/bench/serial/serial_probe"
recording=${RECORDING:-data/demo-drive.nmea}
idle=${IDLE:-60}
feed=${FEED:-60}
gone=${GONE:-20}
[ -x "$probe" ] || { echo "missing $probe (build the bench targets first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

"$probe" feed "$recording" --delay $((idle + 2)) --for "$feed" >"$work/feed.log" &
for _ in $(seq 100); do grep -q '^SLAVE' "$work/feed.log" 2>/dev/null && break; sleep 0.05; done
slave=$(awk '/^SLAVE/ {print $2}' "$work/feed.log")
"$probe" receive "$slave" --seconds $((idle + feed + gone + 4)) >"$work/receive.log"
wait

python3 - "$work/feed.log" "$work/receive.log" "$idle" <<'PY'
import bisect, statistics, sys

feed_log, receive_log, idle = sys.argv[1], sys.argv[2], float(sys.argv[3])
bursts, blocks, cpu, reports = [], [], [], []
end = None
for line in open(feed_log):
    f = line.split()
    if f[0] == "BURST": bursts.append((float(f[1]), int(f[2])))
    elif f[0] == "END": end = float(f[1])
for line in open(receive_log):
    f = line.split()
    if f[0] == "BLOCK": blocks.append((float(f[1]), int(f[2])))
    elif f[0] == "CPU": cpu.append((float(f[1]), float(f[2])))
    elif f[0] == "OPEN": opened = float(f[1])
    elif f[0] == "REPORT": reports.append(line.strip())

def cpu_share(t0, t1):
    inside = [c for c in cpu if t0 <= c[0] <= t1]
    if len(inside) < 2: return float("nan"), 0
    (a, ca), (b, cb) = inside[0], inside[-1]
    return 100.0 * (cb - ca) / ((b - a) / 1e3), (b - a) / 1e3

first_burst = bursts[0][0]
idle_pct, idle_s = cpu_share(opened + 1000, first_burst - 1500)
feed_pct, feed_s = cpu_share(first_burst + 1000, end)
gone_pct, gone_s = cpu_share(end + 2000, cpu[-1][0])
print(f"CPU of the receiving process (share of one core):")
print(f"  port open, no data      {idle_pct:6.3f} %  over {idle_s:5.1f} s  (target < 0.2 %)")
print(f"  1 Hz replay at 4800 bd  {feed_pct:6.3f} %  over {feed_s:5.1f} s")
print(f"  line gone               {gone_pct:6.3f} %  over {gone_s:5.1f} s")
print(f"  reports while gone      {len(reports)} (at most one per 75 ms pass)")

# Arrival of every piece the feeder wrote: a burst of n bytes ending at t started at
# t - n * 2.083 ms, its pieces of 48 bytes each written when their last byte was due.
byte_ms, piece = 10 * 1000 / 4800, 48
arrivals, previous = [], 0
for t, total in bursts:
    size = total - previous
    start = t - size * byte_ms
    for offset in range(piece, size + piece, piece):
        arrivals.append((start + min(offset, size) * byte_ms, previous + min(offset, size)))
    previous = total
arrival_times = [a[0] for a in arrivals]
arrival_bytes = [a[1] for a in arrivals]

def arrived_by(t):  # bytes in the line at time t
    i = bisect.bisect_right(arrival_times, t) - 1
    return arrival_bytes[i] if i >= 0 else 0

def arrival_of(byte):  # when byte number `byte` (1-based) arrived
    return arrival_times[bisect.bisect_left(arrival_bytes, byte)]

cumulative, done = [], 0
for t, size in blocks:
    done += size
    cumulative.append(done)

tail_latency, excess_early, excess_late, threshold_lag = [], [], [], []
for j, (t, size) in enumerate(blocks):
    if cumulative[j] > arrival_bytes[-1]: break
    before = cumulative[j - 1] if j else 0
    if size >= 140:
        threshold_lag.append(t - arrival_of(before + 140))
        continue
    waiting_after_last = j and arrived_by(blocks[j - 1][0]) > before
    if waiting_after_last:
        refs = (blocks[j - 1][0], blocks[j - 1][0])
    else:  # queue seen empty until the first byte came, at most one 75 ms wait before
        first = arrival_of(before + 1)
        refs = (first, first - 75)
    rule = 250 + 2.3 * size
    excess_early.append(t - (refs[0] + rule))
    excess_late.append(t - (refs[1] + rule))
for t, total in bursts:
    j = bisect.bisect_left(cumulative, total)
    if j < len(blocks): tail_latency.append(blocks[j][0] - t)

def stats(v):
    v = sorted(v)
    return f"median {statistics.median(v):7.1f}  max {v[-1]:7.1f}  min {v[0]:7.1f} ms  (n={len(v)})"
print("Delivery (4800 baud, ClusterSize 140, 2300 us/byte, 250 ms):")
print(f"  last byte of a burst -> its block      {stats(tail_latency)}")
print(f"  threshold blocks after the 140th byte  {stats(threshold_lag)}")
print(f"  time-out blocks beyond the rule        {stats(excess_early)}")
print(f"    same, reference 75 ms earlier (bound) {stats(excess_late)}")
PY
