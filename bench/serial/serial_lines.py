"""Delivery against the cutting rule, from serial_probe's logs (used by
serial_cpu_latency.sh). Run with the directory of part 3's logs to print its table."""
import bisect
import collections
import glob
import os
import statistics
import sys

CLUSTER, CHAR_MS, EXTRA_MS = 140, 2.3, 250


def read(path):
    rows = {}
    for line in open(path):
        f = line.split()
        if f:
            rows.setdefault(f[0], []).append(f[1:])
    return rows


def stats(v):
    if not v:
        return "none"
    v = sorted(v)
    return (f"median {statistics.median(v):7.1f}  min {v[0]:7.1f}  max {v[-1]:7.1f} ms"
            f"  (n={len(v)})")


def lateness(pieces, blocks):
    """Threshold blocks against the arrival of their 140th byte; time-out blocks beyond
    the rule (250 ms + 2.3 ms per byte after the reference: the previous read when bytes
    were left waiting, else the arrival of the first byte)."""
    times = [p[0] for p in pieces]
    totals = [p[1] for p in pieces]

    def arrived_by(t):
        i = bisect.bisect_right(times, t) - 1
        return totals[i] if i >= 0 else 0

    def arrival_of(byte):
        return times[bisect.bisect_left(totals, byte)]

    threshold, beyond, done = [], [], 0
    for j, (t, size) in enumerate(blocks):
        before, done = done, done + size
        if done > totals[-1]:
            break
        if size >= CLUSTER:
            threshold.append(t - arrival_of(before + CLUSTER))
            continue
        if j and arrived_by(blocks[j - 1][0]) > before:
            reference = blocks[j - 1][0]
        else:
            reference = arrival_of(before + 1)
        beyond.append(t - (reference + EXTRA_MS + CHAR_MS * size))
    return threshold, beyond


def main(folder):
    found = collections.defaultdict(lambda: {"cpu": [], "wakes": [], "thr": [], "out": []})
    order = []
    for pace_log in sorted(glob.glob(os.path.join(folder, "line-*.pace"))):
        name, rest = os.path.basename(pace_log)[len("line-"):-len(".pace")].split("-", 1)
        tag = rest.rsplit("-", 1)[0]
        paced, received = read(pace_log), read(pace_log[:-len(".pace")] + ".receive")
        pieces = [(float(t), int(n)) for t, n in paced["PIECE"]]
        blocks = [(float(t), int(n)) for t, n in received.get("BLOCK", [])]
        t0, t1 = pieces[0][0] + 1000, float(paced["END"][0][0])
        cpu = [(float(t), float(s), int(w)) for t, s, w in received["CPU"] if t0 <= float(t) <= t1]
        (a, ca, wa), (b, cb, wb) = cpu[0], cpu[-1]
        key = (name, tag)
        if key not in found:
            order.append(key)
        row = found[key]
        row["cpu"].append(100.0 * (cb - ca) / ((b - a) / 1e3))
        row["wakes"].append((wb - wa) / ((b - a) / 1e3))
        threshold, beyond = lateness(pieces, blocks)
        row["thr"] += threshold
        row["out"] += beyond
    print("Kinds of line (CPU and wake-ups of the receiving process; blocks against the rule):")
    for key in sorted(order):
        row = found[key]
        print(f"  {key[0]:8} {key[1]:14} CPU {statistics.median(row['cpu']):6.3f} %  "
              f"wake-ups {statistics.median(row['wakes']):5.1f}/s  (rounds {len(row['cpu'])})")
        print(f"      140th byte -> threshold block  {stats(row['thr'])}")
        print(f"      time-out block beyond the rule {stats(row['out'])}")


if __name__ == "__main__":
    main(sys.argv[1])
