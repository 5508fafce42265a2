#!/usr/bin/env python3
"""Writes a small NMEA 0183 day of two drives, one through civil dawn and one through civil
dusk, for the day/night tests of the decoder and the window.

    tools/make_twilight_drive.py > tests/data/sun/berlin-dawn-dusk.nmea

Laps of a circle of 1 km radius round Berlin's centre (52.52 N, 13.405 E) at 36 km/h on
2025-09-22, one GGA and one RMC every 10 s, from 03:50:00 to 04:50:00 UTC and from
17:10:00 to 18:10:00 UTC; the car is parked in between. Civil dawn there is 04:18:22 UTC
and civil dusk 17:38:32 UTC (tests/data/sun/civil-twilight.csv); the circle moves them by
seconds at most.
"""

import math
import sys
from nmea_text import sentence, degrees_minutes

LAT, LON = 52.52, 13.405
RADIUS_KM = 1.0
SPEED_KMH = 36.0
DRIVES_S = [(3 * 3600 + 50 * 60, 4 * 3600 + 50 * 60), (17 * 3600 + 10 * 60, 18 * 3600 + 10 * 60)]
STEP_S = 10
DATE = "220925"
KM_PER_DEG_LAT = 111.2




def main():
    out = sys.stdout
    for start_s, end_s in DRIVES_S:
        drive(out, start_s, end_s)


def drive(out, start_s, end_s):
    circumference = 2 * math.pi * RADIUS_KM
    for t in range(start_s, end_s + 1, STEP_S):
        angle = 2 * math.pi * ((t - start_s) * SPEED_KMH / 3600.0 / circumference)
        lat = LAT + RADIUS_KM * math.sin(angle) / KM_PER_DEG_LAT
        lon = LON + RADIUS_KM * math.cos(angle) / (KM_PER_DEG_LAT * math.cos(math.radians(LAT)))
        course = (math.degrees(-angle) % 360.0)  # counter-clockwise round the centre
        hms = "%02d%02d%02d" % (t // 3600, t // 60 % 60, t % 60)
        lat_text = degrees_minutes(lat, 2)
        lon_text = degrees_minutes(lon, 3)
        out.write(sentence("GPGGA,%s.00,%s,N,%s,E,1,08,1.0,34.0,M,39.0,M,,"
                           % (hms, lat_text, lon_text)))
        out.write(sentence("GPRMC,%s.00,A,%s,N,%s,E,%.1f,%.1f,%s,,,A"
                           % (hms, lat_text, lon_text, SPEED_KMH / 1.852, course, DATE)))


if __name__ == "__main__":
    main()
