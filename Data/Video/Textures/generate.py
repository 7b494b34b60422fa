#!/usr/bin/env python3
"""Writes the nine-slice textures of the GUI skin (64 by 64 RGBA PNG files in GUI/).

Each texture has a 4 pixel frame outside the widget's box (a soft shadow or
glow), a 2 pixel border and a fill; the skin's margins (4) and deltas (12)
match these measures. Run once; the results are committed.
"""
import os
import struct
import zlib

SIZE = 64
MARGIN = 4
BORDER = 2


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def texture(name, fill, border, outer, top=None):
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
            if edge < MARGIN:
                # The frame outside the box fades towards the texture's edge.
                alpha = outer[3] * (edge + 1) // (MARGIN + 1)
                row += [outer[0], outer[1], outer[2], alpha]
            elif edge < MARGIN + BORDER:
                row += list(border)
            else:
                colour = fill
                if top is not None and y < SIZE // 2:
                    colour = top
                row += list(colour)
        rows.append(row)
    png(os.path.join(os.path.dirname(os.path.abspath(__file__)), "GUI", name + ".png"), rows)


SHADOW = (0, 0, 0, 160)
GLOW = (120, 200, 255, 200)
texture("Pane", (28, 36, 52, 235), (96, 120, 160, 255), SHADOW)
texture("Field", (12, 16, 24, 235), (70, 86, 112, 255), SHADOW)
texture("Headline", (46, 70, 110, 245), (140, 170, 220, 255), SHADOW, top=(56, 84, 130, 245))
texture("Panel", (24, 30, 44, 245), (110, 136, 180, 255), SHADOW)
texture("Hint", (36, 32, 22, 240), (200, 170, 90, 255), SHADOW)
texture("Button", (54, 74, 104, 255), (150, 176, 214, 255), SHADOW, top=(66, 90, 126, 255))
texture("ButtonPressed", (38, 54, 80, 255), (120, 146, 184, 255), SHADOW)
texture("Highlight", (255, 255, 255, 40), (255, 230, 120, 255), (255, 220, 100, 120))
texture("Bar", (60, 150, 90, 255), (120, 210, 150, 255), SHADOW)
texture("Glow", (120, 200, 255, 30), (150, 220, 255, 200), GLOW)
texture("Shadow", (0, 0, 0, 120), (0, 0, 0, 140), SHADOW)
texture("Banner", (20, 26, 38, 250), (90, 110, 150, 255), SHADOW, top=(28, 36, 52, 250))
texture("Banner2", (34, 42, 60, 230), (110, 130, 170, 255), SHADOW)
texture("TurnNotification", (80, 60, 20, 240), (230, 190, 90, 255), GLOW)
