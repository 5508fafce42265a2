#!/usr/bin/env bash
# What waiting for an unplugged receiver costs, against the port open and idle.
# `rovan --decode --port NAME` on a stable name (a symlink, as /dev/serial/by-id/ gives) to a
# pseudo-terminal: a fix, then IDLE seconds with the port open and no data; the receiver
# unplugged (the writing end closed, the name removed) for GONE seconds; plugged in again
# (a new pseudo-terminal behind the same name) until fixes come out again. CPU is the
# process's user + system time from /proc over each phase, all threads.
# Usage: bench/link/reconnect_cpu.sh [BUILD_DIR]    (IDLE/GONE from env, default 60 s each)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
rovan="$build/src/rovan"
[ -x "$rovan" ] || { echo "missing $rovan (build first)" >&2; exit 1; }
python3 - "$rovan" "${IDLE:-60}" "${GONE:-60}" <<'PY'
import os, pty, signal, subprocess, sys, tempfile, time, tty

rovan, idle, gone = sys.argv[1], float(sys.argv[2]), float(sys.argv[3])
tick = os.sysconf("SC_CLK_TCK")
fix = (b"$GPGGA,120000,4730.2500,N,01105.8333,E,1,07,1.2,512.3,M,47.0,M,,*4A\r\n"
       b"$GPRMC,120000,A,4730.2500,N,01105.8333,E,10.0,90.0,010106,,*19\r\n")

def cpu_seconds(pid):
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick

def plug(name):
    master, slave = pty.openpty()
    tty.setraw(slave)
    if os.path.lexists(name):
        os.unlink(name)
    os.symlink(os.ttyname(slave), name)
    return master, slave

def until_fix(proc, master):
    os.set_blocking(proc.stdout.fileno(), False)
    start = time.monotonic()
    while time.monotonic() - start < 30:
        os.write(master, fix)
        time.sleep(0.5)
        if proc.stdout.read():
            return time.monotonic() - start
    raise SystemExit("no fix came out")

def share(pid, seconds):
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)

with tempfile.TemporaryDirectory() as work:
    name = os.path.join(work, "gps-receiver")
    master, slave = plug(name)
    proc = subprocess.Popen([rovan, "--decode", "--port", name], stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    until_fix(proc, master)
    open_idle = share(proc.pid, idle)
    os.close(master)
    os.close(slave)
    os.unlink(name)
    time.sleep(1)
    waiting = share(proc.pid, gone)
    master, slave = plug(name)
    back = until_fix(proc, master)
    proc.send_signal(signal.SIGTERM)
    proc.wait(30)
    os.close(master)
    os.close(slave)

print(f"port open, no data:          {open_idle:.3f} % of one core over {idle:.0f} s")
print(f"receiver unplugged, waiting: {waiting:.3f} % of one core over {gone:.0f} s")
print(f"fixes back after re-plug:    {back:.1f} s (first write to first fix out)")
PY
