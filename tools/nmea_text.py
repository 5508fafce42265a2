"""The pieces of NMEA 0183 text the fixture generators in tools/ write."""


def sentence(body):
    """One sentence: "$", the body, "*", its checksum in upper-case hex, CR LF."""
    c = 0
    for ch in body.encode("latin-1"):
        c ^= ch
    return "$%s*%02X\r\n" % (body, c)


def degrees_minutes(value, width):
    """A latitude (width 2) or longitude (width 3) as ddmm.mmmm / dddmm.mmmm."""
    whole = int(value)
    minutes = (value - whole) * 60.0
    return "%0*d%07.4f" % (width, whole, minutes)
