#!/usr/bin/env python3
# Remakes BarTransparent.png of this folder: a 32 by 32 half-transparent white
# bar face with a firmer one-pixel rim, tinted by the percentage slider that
# shows it. Authoring tool only; the build never runs it.
import os
import struct
import zlib

SIZE = 32


def alpha(x, y):
    rim = x == 0 or y == 0 or x == SIZE - 1 or y == SIZE - 1
    return 200 if rim else 120


rows = b""
for y in range(SIZE):
    rows += b"\x00" + b"".join(bytes((255, 255, 255, alpha(x, y))) for x in range(SIZE))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "BarTransparent.png"), "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
