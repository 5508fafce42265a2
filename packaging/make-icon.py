#!/usr/bin/env python3
"""Draws ROVAN's icon, a round navy dial with a white scale and a red needle, as rovan.svg
and as the 256 px rovan.png installed beside it. Both come from the one list of shapes below;
the PNG is painted here (anti-aliased by each pixel's distance to the shape's edge), so no SVG
renderer is needed. Both files are kept in the repository; run this only after a change."""
import math
import struct
import zlib
from pathlib import Path

SIZE = 256
NAVY, WHITE, RED = "#14213d", "#e5e9f0", "#e63946"


def scale_marks():
    marks = []
    for i in range(8):
        a = math.radians(i * 45)
        major = i % 2 == 0
        outer, inner = (98, 78) if major else (98, 84)
        dx, dy = math.sin(a), -math.cos(a)
        marks.append(("line", 128 + outer * dx, 128 + outer * dy, 128 + inner * dx,
                      128 + inner * dy, 8 if major else 4, WHITE))
    return marks


# (kind, ...): disc cx cy r colour | ring cx cy r width colour | line x1 y1 x2 y2 width colour
SHAPES = [
    ("disc", 128, 128, 120, NAVY),
    ("ring", 128, 128, 112, 6, WHITE),
    *scale_marks(),
    ("line", 128, 128, 180, 64, 9, RED),
    ("disc", 128, 128, 14, WHITE),
]


def svg():
    body = []
    for s in SHAPES:
        if s[0] == "disc":
            body.append(f'  <circle cx="{s[1]}" cy="{s[2]}" r="{s[3]}" fill="{s[4]}"/>')
        elif s[0] == "ring":
            body.append(f'  <circle cx="{s[1]}" cy="{s[2]}" r="{s[3]}" fill="none" '
                        f'stroke="{s[5]}" stroke-width="{s[4]}"/>')
        else:
            body.append(f'  <line x1="{s[1]:.1f}" y1="{s[2]:.1f}" x2="{s[3]:.1f}" y2="{s[4]:.1f}" '
                        f'stroke="{s[6]}" stroke-width="{s[5]}" stroke-linecap="round"/>')
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
            f'viewBox="0 0 {SIZE} {SIZE}">\n' + "\n".join(body) + "\n</svg>\n")


def distance_outside(s, x, y):
    """How far the point lies outside the shape (negative inside)."""
    if s[0] == "disc":
        return math.hypot(x - s[1], y - s[2]) - s[3]
    if s[0] == "ring":
        return abs(math.hypot(x - s[1], y - s[2]) - s[3]) - s[4] / 2
    x1, y1, x2, y2, width = s[1:6]
    dx, dy = x2 - x1, y2 - y1
    t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x1 - t * dx, y - y1 - t * dy) - width / 2


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))


def png():
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            x, y = px + 0.5, py + 0.5
            r = g = b = a = 0.0  # premultiplied
            for s in SHAPES:
                cover = max(0.0, min(1.0, 0.5 - distance_outside(s, x, y)))
                if cover:
                    cr, cg, cb = rgb(s[-1])
                    r, g, b = cr * cover + r * (1 - cover), cg * cover + g * (1 - cover), \
                        cb * cover + b * (1 - cover)
                    a = cover + a * (1 - cover)
            if a:
                row += bytes(round(c / a * 255) for c in (r, g, b)) + bytes([round(a * 255)])
            else:
                row += bytes(4)
        rows.append(bytes(row))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


here = Path(__file__).resolve().parent
(here / "rovan.svg").write_text(svg())
(here / "rovan.png").write_bytes(png())
