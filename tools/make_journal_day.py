#!/usr/bin/env python3
"""Joins a real recording into a day of three drives, for the journal's test.

    tools/make_journal_day.py tests/data/trip

Takes the GGA and RMC sentences of tests/data/nmea/genivi-20100403-z205-switzerland.nmea
(a car in Switzerland, 2010-04-03, moving at 5 km/h or more every second from 11:22:48 to
12:57:24 UTC) from 11:25:00 on, cuts them into four pieces and puts standing fixes between
them (GGA and RMC every second at the piece's last position, rounded to 1/100 minute, the
speed jittering between 0 and 1.5 km/h); the sentences after a stop are retimed by it:

    1 min standing | 8 min | 2 min standing | 7 min | 6 min standing | 10 min |
    10 min standing on a stored place | 8 min | 1 min standing, end of the recording

So three drives: the 2-minute stop stays inside the first, the stops of 6 and 10 minutes
part them, the second ends and the third starts on the stored place. Writes:
    journal-day.nmea       the day
    journal-day-orte.rvn   "orte.rvn" with the place (CR LF, UTF-8 with a byte-order mark)
    journal-day.expected   per drive: start and end (UTC), moving and stopped seconds,
                           start and end place ("-": coordinates)
"""

import os
import random
import sys
from nmea_text import sentence

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "nmea",
                      "genivi-20100403-z205-switzerland.nmea")
START = 11 * 3600 + 25 * 60
# (seconds of recording, seconds standing after it)
PIECES = [(480, 120), (420, 360), (600, 600), (480, 60)]
LEAD_STANDING = 60
PLACE = "Parkplatz Süd; Tor 2"
DATE = "030410"



def seconds_of(field):
    return int(field[0:2]) * 3600 + int(field[2:4]) * 60 + int(field[4:6])


def hms(s):
    return "%02d%02d%02d.000" % (s // 3600, s // 60 % 60, s % 60)


def read_source():
    """{second: [sentence bodies]} of the GGA and RMC sentences with a good checksum."""
    by_second = {}
    with open(SOURCE, "rb") as f:
        for raw in f:
            text = raw.decode("latin-1")
            i = text.find("$GP")
            if i < 0 or text[i + 3:i + 6] not in ("GGA", "RMC"):
                continue
            sentence = text[i:].strip()
            if "*" not in sentence:
                continue
            body, check = sentence[1:].split("*", 1)
            c = 0
            for ch in body.encode("latin-1"):
                c ^= ch
            if check[:2].upper() != "%02X" % c:
                continue
            fields = body.split(",")
            by_second.setdefault(seconds_of(fields[1]), []).append(fields)
    return by_second


def key_part(value_text, degree_digits):
    """The position key part of a ddmm.mmmm field (nmea/position_key.cpp)."""
    degrees = int(value_text[:degree_digits])
    minutes = int(value_text[degree_digits:degree_digits + 2])
    fraction = value_text[degree_digits + 3:degree_digits + 7]
    seconds = round(int(fraction) / 10 ** len(fraction) * 60) if fraction else 0
    return 10000 * degrees + (500 * minutes + 5 * seconds + 1) // 3


def rounded(field):
    whole, fraction = field.split(".")
    return "%s.%s00" % (whole, fraction[:2])


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "."
    source = read_source()
    jitter = random.Random(24)
    lines = []
    expected = []

    def rmc_of(second):
        return next(f for f in source[second] if f[0] == "GPRMC")

    def stand(at, count, lat, ns, lon, ew, altitude):
        for s in range(at, at + count):
            lines.append(sentence("GPGGA,%s,%s,%s,%s,%s,1,08,1.0,%s,M,48.0,M,,0000"
                                  % (hms(s), lat, ns, lon, ew, altitude)))
            lines.append(sentence("GPRMC,%s,A,%s,%s,%s,%s,%.2f,,%s,,,A"
                                  % (hms(s), lat, ns, lon, ew, jitter.uniform(0, 1.5) / 1.852,
                                     DATE)))

    first = rmc_of(START)
    stand(START - LEAD_STANDING, LEAD_STANDING, rounded(first[3]), first[4], rounded(first[5]),
          first[6], "433.0")
    shift = 0
    at = START
    altitude = "433.0"
    drive = {"start": START - 1, "moving": 0, "stopped": 0, "from": "-"}
    place_key = None
    for number, (length, standing) in enumerate(PIECES):
        for s in range(at, at + length):
            for fields in source[s]:
                fields = list(fields)
                fields[1] = hms(s + shift)
                if fields[0] == "GPGGA":
                    altitude = fields[9]
                lines.append(sentence(",".join(fields)))
        drive["moving"] += length
        last = rmc_of(at + length - 1)
        lat, lon = rounded(last[3]), rounded(last[5])
        end = at + length - 1 + shift
        stand(end + 1, standing, lat, last[4], lon, last[6], altitude)
        on_place = number == 2
        if on_place:
            place_key = "%d-%d" % (key_part(lat, 2), key_part(lon, 3))
        if standing >= 300 or number == len(PIECES) - 1:
            drive.update(end=end, to=PLACE if on_place else "-")
            expected.append(drive)
            drive = {"start": end + standing, "moving": 0, "stopped": 0,
                     "from": PLACE if on_place else "-"}
        else:
            drive["stopped"] += standing
        at += length
        shift += standing

    with open(os.path.join(out_dir, "journal-day.nmea"), "w", encoding="latin-1", newline="") as f:
        f.writelines(lines)
    with open(os.path.join(out_dir, "journal-day-orte.rvn"), "wb") as f:
        f.write(b"\xef\xbb\xbf" + ("%s=%s###90\r\n" % (place_key, PLACE)).encode("utf-8"))
    with open(os.path.join(out_dir, "journal-day.expected"), "w", encoding="utf-8") as f:
        f.write("# start_utc_s end_utc_s moving_s stopped_s | from | to\n")
        for d in expected:
            f.write("%d %d %d %d|%s|%s\n" % (d["start"], d["end"], d["moving"], d["stopped"],
                                             d["from"], d["to"]))


if __name__ == "__main__":
    main()
