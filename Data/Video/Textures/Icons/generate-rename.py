#!/usr/bin/env python3
# Remakes Rename.png of this folder: a 32 by 32 white pencil on a transparent
# ground, drawn diagonally from the bottom left (tip) to the top right, with
# a darker band where the wood meets the lead. Authoring tool only; the
# build never runs it.
import math
import os
import struct
import zlib

SIZE = 32


def pixel(x, y):
    # Distance along and across the pencil's axis, from the tip at (6, 26).
    ax, ay = 6.0, 26.0
    dx, dy = x - ax, y - ay
    along = (dx - dy) / math.sqrt(2.0)
    across = (dx + dy) / math.sqrt(2.0)
    length = 28.0
    if along < 0.0 or along > length:
        return (0, 0, 0, 0)
    half = 4.0 if along > 7.0 else 4.0 * along / 7.0
    edge = max(0.0, min(1.0, half + 0.5 - abs(across)))
    if edge <= 0.0:
        return (0, 0, 0, 0)
    shade = 255
    if along < 2.5:
        shade = 90
    elif 7.0 <= along <= 8.5 or along > length - 4.0:
        shade = 170
    return (shade, shade, shade, int(round(255 * edge)))


def main():
    rows = b""
    for y in range(SIZE):
        rows += b"\x00" + b"".join(bytes(pixel(x + 0.5, y + 0.5)) for x in range(SIZE))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Rename.png")
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


main()
