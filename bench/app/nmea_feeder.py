#!/usr/bin/env python3
"""A GPS receiver on a pseudo-terminal, in a process of its own: writes a recorded NMEA
drive into the master side once per second of recording time, in a loop, and prints the
slave device's path as its first line, for `rovan --port PATH`.

  --line usb    each second's burst whole (a receiver on USB hands over its sentences)
  --line 4800   the burst's bytes as a 4800 baud line delivers them, 16 at a time
                (a serial UART's receive FIFO)

Usage: nmea_feeder.py FILE [--line usb|4800]. Runs until terminated.
"""
import os
import pty
import signal
import sys
import time
import tty

# Sentence types whose field 1 is the UTC time; GLL has it in field 5.
TIME_IN_FIELD_1 = {"GGA", "RMC", "GNS", "ZDA", "GST", "GBS", "GRS", "BWC", "BWR"}
BYTE_SECONDS = 10 / 4800  # start bit, 8 data bits, stop bit
FIFO_BYTES = 16


def second_of(line):
    text = line.decode("ascii", "replace")
    start = text.find("$")
    if start < 0 or text[start + 1:start + 2] == "P":
        return None
    fields = text[start:].split(",")
    kind = fields[0][3:6]
    index = 1 if kind in TIME_IN_FIELD_1 else 5 if kind == "GLL" else None
    if index is None or len(fields) <= index:
        return None
    return fields[index][:6] or None


def bursts_of(recording):
    """The bursts a receiver sends once per second: a new one starts at a line whose time
    differs from the time seen before it."""
    bursts, current, seen = [], b"", None
    for line in recording.splitlines(keepends=True):
        second = second_of(line)
        if second is not None and seen is not None and second != seen and current:
            bursts.append(current)
            current = b""
        if second is not None:
            seen = second
        current += line
    if current:
        bursts.append(current)
    return bursts


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        sys.exit(__doc__)
    line = args[args.index("--line") + 1] if "--line" in args else "usb"
    if line not in ("usb", "4800"):
        sys.exit("--line is usb or 4800")
    with open(args[0], "rb") as f:
        bursts = bursts_of(f.read())

    master, slave = pty.openpty()
    tty.setraw(slave)  # no echo back into the master before the reader sets the line up
    print(os.ttyname(slave), flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))

    due = time.monotonic()
    while True:
        for burst in bursts:
            time.sleep(max(0.0, due - time.monotonic()))
            if line == "usb":
                write_all(master, burst)
            else:
                start = time.monotonic()
                for offset in range(0, len(burst), FIFO_BYTES):
                    piece = burst[offset:offset + FIFO_BYTES]
                    arrival = start + (offset + len(piece)) * BYTE_SECONDS
                    time.sleep(max(0.0, arrival - time.monotonic()))
                    write_all(master, piece)
            due += max(1.0, len(burst) * BYTE_SECONDS)


if __name__ == "__main__":
    main()
