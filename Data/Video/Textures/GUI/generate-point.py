#!/usr/bin/env python3
# Remakes Point.png of this folder: the 16 by 16 mark that a score grade
# shows once for each of its points, a golden dot with a light upper edge on
# a transparent ground. Authoring tool only; the build never runs it.
import math
import os
import struct
import zlib

SIZE = 16


def pixel(x, y):
    centre = SIZE / 2
    distance = math.hypot(x - centre, y - centre)
    alpha = max(0.0, min(1.0, 5.0 - distance))
    light = 1.0 + 0.35 * max(0.0, (centre - y) / centre) - 0.25 * max(0.0, (y - centre) / centre)
    return tuple(min(255, int(c * light)) for c in (230, 186, 80)) + (int(255 * alpha),)


rows = b""
for y in range(SIZE):
    rows += b"\x00" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(SIZE))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "Point.png"), "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
              chunk(b"IEND", b""))
