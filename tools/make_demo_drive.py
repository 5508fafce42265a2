#!/usr/bin/env python3
"""Writes the bundled demo drive: a recorded-style NMEA 0183 stream at one fix per second.

The drive (about 16 minutes) starts parked, goes through town with a stop at a traffic
light, climbs into hills, runs on the motorway at up to 130 km/h, loses the fix for a
few seconds in a tunnel, and ends parked again. Each second carries RMC, GGA, GSA and
three GSV, ended by CR LF, in the order most receivers send them. The output is
deterministic, so the file in data/ can be regenerated and compared.

Usage: tools/make_demo_drive.py [OUTPUT]   (default: data/demo-drive.nmea)
"""
import math
import random
import sys
from datetime import datetime, timedelta, timezone

KNOTS_PER_KMH = 1 / 1.852
START = datetime(2026, 6, 14, 9, 58, 0, tzinfo=timezone.utc)
START_LAT, START_LON = 51.3127, 9.4797  # Kassel, Germany

# (duration in s, target speed km/h, heading change in deg/s, climb in m/s, fix)
LEGS = [
    (40, 0, 0.0, 0.0, True),      # parked, engine running
    (60, 50, 0.0, 0.0, True),     # through town
    (20, 50, 4.5, 0.0, True),     # turn right at the junction
    (25, 0, 0.0, 0.0, True),      # red light
    (90, 50, -0.5, 0.3, True),    # out of town, climbing
    (120, 80, 0.8, 1.2, True),    # country road into the hills
    (60, 70, -1.5, -0.8, True),   # down the other side, bends
    (40, 100, 0.0, 0.0, True),    # slip road onto the motorway
    (150, 130, 0.2, 0.2, True),   # motorway
    (10, 120, 0.0, 0.0, False),   # tunnel: no fix
    (180, 125, -0.2, -0.5, True), # motorway, long descent
    (60, 60, 1.0, 0.0, True),     # exit ramp
    (60, 30, -2.0, 0.0, True),    # car park lanes
    (45, 0, 0.0, 0.0, True),      # parked
]
ACCEL = 2.0  # km/h per second, a relaxed driver


def checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))


def nmea_lat(lat):
    d = int(abs(lat))
    m = (abs(lat) - d) * 60
    return "%02d%07.4f" % (d, m), "N" if lat >= 0 else "S"


def nmea_lon(lon):
    d = int(abs(lon))
    m = (abs(lon) - d) * 60
    return "%03d%07.4f" % (d, m), "E" if lon >= 0 else "W"


def main():
    out_path = sys.argv[1] if len(sys.argv) > 1 else "data/demo-drive.nmea"
    rng = random.Random(4800)
    lat, lon, alt = START_LAT, START_LON, 163.0
    speed, heading = 0.0, 75.0
    sats = [(5, 63, 41), (12, 48, 280), (15, 22, 95), (18, 35, 150), (21, 71, 210),
            (24, 15, 330), (25, 55, 60), (29, 10, 250), (31, 28, 20)]
    t = START
    out = []
    for duration, target, turn, climb, fix in LEGS:
        for _ in range(duration):
            if speed < target:
                speed = min(target, speed + ACCEL * 2 if target - speed > 20 else speed + ACCEL)
            elif speed > target:
                speed = max(target, speed - ACCEL * 3)
            moving = speed > 0.5
            if moving:
                heading = (heading + turn + rng.uniform(-0.3, 0.3)) % 360
                alt += climb + rng.uniform(-0.1, 0.1)
                dist = speed / 3.6
                lat += dist * math.cos(math.radians(heading)) / 111320
                lon += dist * math.sin(math.radians(heading)) / (111320 * math.cos(math.radians(lat)))
            # The receiver reports a little noise even when parked.
            shown_speed = speed + rng.uniform(-0.4, 0.4) if moving else rng.uniform(0.0, 0.3)
            shown_speed = max(0.0, shown_speed)
            hms = t.strftime("%H%M%S") + ".000"
            date = t.strftime("%d%m%y")
            la, ns = nmea_lat(lat)
            lo, ew = nmea_lon(lon)
            used = [s for s in sats][: 7 if fix else 0]
            if fix:
                gga = sentence("GPGGA,%s,%s,%s,%s,%s,1,%02d,1.1,%.1f,M,47.6,M,,0000"
                               % (hms, la, ns, lo, ew, len(used), alt))
            else:
                gga = sentence("GPGGA,%s,,,,,0,00,,,M,,M,,0000" % hms)
            prns = ",".join("%02d" % s[0] for s in used) + "," * (12 - len(used))
            gsa = sentence("GPGSA,A,%d,%s,2.0,1.1,1.7" % (3 if fix else 1, prns))
            gsv = []
            for page in range(3):
                group = sats[page * 3:page * 3 + 3]
                fields = ",".join("%02d,%02d,%03d,%02d" % (p, el, az, (rng.randint(30, 45) if fix else 0))
                                  for p, el, az in group)
                gsv.append(sentence("GPGSV,3,%d,%02d,%s" % (page + 1, len(sats), fields)))
            if fix:
                rmc = sentence("GPRMC,%s,A,%s,%s,%s,%s,%.1f,%.1f,%s,,,A"
                               % (hms, la, ns, lo, ew, shown_speed * KNOTS_PER_KMH, heading, date))
            else:
                rmc = sentence("GPRMC,%s,V,,,,,,,%s,,,N" % (hms, date))
            # Most receivers start the second with RMC and GGA and end it with the
            # satellites: a whole second read at once ends in GSV.
            out.extend([rmc, gga, gsa] + gsv)
            t += timedelta(seconds=1)
    with open(out_path, "w", newline="") as f:
        f.write("".join(out))


if __name__ == "__main__":
    main()
