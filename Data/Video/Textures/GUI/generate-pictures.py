#!/usr/bin/env python3
# Remakes Cross.png, Check.png and Arrow.png of this folder: 32 by 32 white
# pictures on a transparent ground (tinted by the widgets that show them). The
# check mark is a ticked box's; the arrow points up; the widgets turn it. Authoring tool only; the build never runs it.
import os
import struct
import zlib

SIZE = 32


def write_png(path, alpha):
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + b"".join(bytes((255, 255, 255, alpha(x + 0.5, y + 0.5))) for x in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def coverage(distance, half_width):
    # Full inside the stroke, a one-pixel soft edge outside it.
    return max(0.0, min(1.0, half_width + 0.5 - distance))


def cross(x, y):
    inset = 6.0
    if not (inset - 1 <= x <= SIZE - inset + 1 and inset - 1 <= y <= SIZE - inset + 1):
        return 0
    d1 = abs(x - y) / 2 ** 0.5
    d2 = abs(x + y - SIZE) / 2 ** 0.5
    return int(255 * max(coverage(d1, 2.5), coverage(d2, 2.5)))


def segment_distance(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return ((x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2) ** 0.5


def check(x, y):
    # A tick: a short stroke down to the corner, a long one up to the right.
    corner = (13.0, 23.0)
    d = min(segment_distance(x, y, 7.0, 16.5, *corner), segment_distance(x, y, *corner, 25.0, 8.0))
    return int(255 * coverage(d, 2.5))


def arrow(x, y):
    # A filled triangle pointing up over a short shaft.
    top, base, shaft_end = 5.0, 19.0, 27.0
    centre = SIZE / 2
    if top <= y <= base:
        half = (y - top) * 0.85
        return int(255 * coverage(max(0.0, abs(x - centre) - half), 0.0) if abs(x - centre) > half else 255)
    if base < y <= shaft_end and abs(x - centre) <= 3.5:
        return 255
    return 0


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "Cross.png"), cross)
write_png(os.path.join(here, "Check.png"), check)
write_png(os.path.join(here, "Arrow.png"), arrow)
