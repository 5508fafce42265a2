#!/usr/bin/env python3
"""Times `rovan --decode` against gpsd's own decoder on the same large file, in one run.

The file is built from the real receiver recordings in tests/data/nmea/ and the demo
drive, repeated until it reaches the asked size. Both programs read it from a file and
write their JSON to /dev/null; each is run several times and the best time counts.
Peak resident memory is GNU time's figure for each program (a child forked straight from
Python would count Python's own memory from before the exec).
The decoder's output is then checked: two runs from standard input and one with the file
named give byte for byte the same JSON (its SHA-256 is printed).

Usage: bench/decode_vs_gpsdecode.py ROVAN_BINARY [SIZE_MB] [RUNS]
"""
import glob
import hashlib
import os
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_input(path, size_mb):
    files = sorted(glob.glob(os.path.join(ROOT, "tests", "data", "nmea", "*.nmea")))
    files.append(os.path.join(ROOT, "data", "demo-drive.nmea"))
    chunk = b"".join(open(f, "rb").read() for f in files)
    with open(path, "wb") as out:
        written = 0
        while written < size_mb * 1024 * 1024:
            out.write(chunk)
            written += len(chunk)
    return written


def run(cmd, stdin_path):
    """Runs cmd once; returns (wall seconds, cpu seconds, peak RSS in KiB)."""
    with open(stdin_path, "rb") as fin, open(os.devnull, "wb") as fout, \
            tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        p = subprocess.run(["/usr/bin/time", "-o", report.name, "-f", "%U %S %M"] + cmd,
                           stdin=fin, stdout=fout)
        wall = time.perf_counter() - start
        if p.returncode != 0:
            sys.exit("%s failed with %d" % (cmd[0], p.returncode))
        user, system, rss = report.read().split()
    return wall, float(user) + float(system), int(rss)


def output_digest(cmd, stdin_path):
    """Runs cmd once; returns the SHA-256 of its standard output and its length in bytes."""
    digest, length = hashlib.sha256(), 0
    with open(stdin_path, "rb") as fin:
        p = subprocess.Popen(cmd, stdin=fin, stdout=subprocess.PIPE)
        for piece in iter(lambda: p.stdout.read(1 << 20), b""):
            digest.update(piece)
            length += len(piece)
        if p.wait() != 0:
            sys.exit("%s failed with %d" % (cmd[0], p.returncode))
    return digest.hexdigest(), length


def best(cmd, path, runs):
    results = [run(cmd, path) for _ in range(runs)]
    return min(r[0] for r in results), min(r[1] for r in results), max(r[2] for r in results)


def main():
    rovan = sys.argv[1]
    size_mb = int(sys.argv[2]) if len(sys.argv) > 2 else 64
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "big.nmea")
        size = build_input(path, size_mb)
        mb = size / 1e6
        r_wall, r_cpu, r_rss = best([rovan, "--decode", "-"], path, runs)
        g_wall, g_cpu, g_rss = best(["gpsdecode"], path, runs)
        # Memory must stay flat: the same decoder on a quarter of the input.
        small = os.path.join(tmp, "small.nmea")
        with open(path, "rb") as fin, open(small, "wb") as fout:
            fout.write(fin.read(size // 4))
        _, _, r_rss_small = best([rovan, "--decode", "-"], small, 1)
        outputs = [output_digest([rovan, "--decode", "-"], path) for _ in range(2)]
        outputs.append(output_digest([rovan, "--decode", path], os.devnull))
    print("input: %.1f MB of received text" % mb)
    print("rovan --decode: %.3f s, %.1f MB/s, peak RSS %.1f MB (%.1f MB on a quarter of the input)"
          % (r_wall, mb / r_wall, r_rss / 1024, r_rss_small / 1024))
    print("gpsdecode:      %.3f s, %.1f MB/s, peak RSS %.1f MB" % (g_wall, mb / g_wall, g_rss / 1024))
    print("throughput ratio rovan/gpsdecode: %.1f x" % (g_wall / r_wall))
    if len(set(outputs)) != 1:
        sys.exit("rovan --decode output differs between runs or from the file decoder: %s"
                 % outputs)
    print("rovan --decode output: the same in 2 runs from standard input and from the file, "
          "%d bytes, sha256 %s" % (outputs[0][1], outputs[0][0]))


if __name__ == "__main__":
    main()
