#!/usr/bin/env python3
"""Writes the drive the trip statistics are checked on.

    tools/make_trip_fixture.py > tests/data/trip/fifty-then-standing.nmea

One GGA and one RMC a second on 2025-06-14 from 08:00:00 UTC, heading east from Munich
(48.137 N, 11.575 E):
  - 08:00:00-08:05:00 at 50 km/h, with one absurd fix of 250 km/h at 08:02:00;
  - no sentence from 08:05:01 to 08:05:29 (a 30 s gap; the car goes on at 50 km/h);
  - 08:05:30-08:10:30 at 50 km/h;
  - 08:10:31-08:13:30 standing, the speed jittering between 0 and 1.5 km/h and the
    position by a metre or so.
So 10:00 of moving fix time, 3:00 standing, 50 km/h at most and on average.
"""

import math
import random
import sys
from nmea_text import sentence, degrees_minutes

LAT, LON = 48.137, 11.575
SPEED_KMH = 50.0
SPIKE_KMH = 250.0
START_S = 8 * 3600
DATE = "140625"
KM_PER_DEG_LAT = 111.2




def fix(out, t, lat, lon, kmh, course):
    hms = "%02d%02d%02d" % (t // 3600, t // 60 % 60, t % 60)
    lat_text = degrees_minutes(lat, 2)
    lon_text = degrees_minutes(lon, 3)
    out.write(sentence("GPGGA,%s.00,%s,N,%s,E,1,08,1.0,520.0,M,47.0,M,,"
                       % (hms, lat_text, lon_text)))
    out.write(sentence("GPRMC,%s.00,A,%s,N,%s,E,%.3f,%.1f,%s,,,A"
                       % (hms, lat_text, lon_text, kmh / 1.852, course, DATE)))


def main():
    out = sys.stdout
    jitter = random.Random(24)
    deg_lon_km = KM_PER_DEG_LAT * math.cos(math.radians(LAT))
    driving = list(range(0, 301)) + list(range(330, 631))
    for s in driving:
        lon = LON + s * SPEED_KMH / 3600.0 / deg_lon_km
        fix(out, START_S + s, LAT, lon, SPIKE_KMH if s == 120 else SPEED_KMH, 90.0)
    stop_lon = LON + 630 * SPEED_KMH / 3600.0 / deg_lon_km
    for s in range(631, 811):
        lat = LAT + jitter.uniform(-1.0, 1.0) / 1000.0 / KM_PER_DEG_LAT
        lon = stop_lon + jitter.uniform(-1.0, 1.0) / 1000.0 / deg_lon_km
        fix(out, START_S + s, lat, lon, jitter.uniform(0.0, 1.5), jitter.uniform(0.0, 360.0))


if __name__ == "__main__":
    main()
