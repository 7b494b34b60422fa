#!/usr/bin/env python3
"""Writes the map's procedural data: the grey height stamps and masks
(Heightfields/), the terrain textures (../Video/Textures/Terrain/) and one
terrain material per ground combination (../Video/Materials/Terrain/).

Stamps are 32 x 32 and seamless: they repeat every four territories. The
mask stamp holds 4 x 4 masks of 16 x 16, each a soft hexagonal blob around
the 8 x 8 cells of its territory. Run once; the results are committed.
"""
import math
import os
import random
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
VIDEO = os.path.join(HERE, "..", "Video")


def png(path, width, height, rows, channels):
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    colour = {1: 0, 3: 2, 4: 6}[channels]
    header = struct.pack(">IIBBBBB", width, height, 8, colour, 0, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def periodic_noise(size, octaves, seed, base=4):
    """Value noise that tiles over size x size: a sum of octaves on lattices
    that divide the size, smoothly interpolated."""
    rng = random.Random(seed)
    field = [[0.0] * size for _ in range(size)]
    amplitude = 1.0
    total = 0.0
    cells = base
    for _ in range(octaves):
        lattice = [[rng.random() for _ in range(cells)] for _ in range(cells)]
        step = size / cells
        for y in range(size):
            for x in range(size):
                fx, fy = x / step, y / step
                x0, y0 = int(fx) % cells, int(fy) % cells
                x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
                tx, ty = fx - int(fx), fy - int(fy)
                tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
                top = lattice[y0][x0] * (1 - tx) + lattice[y0][x1] * tx
                bottom = lattice[y1][x0] * (1 - tx) + lattice[y1][x1] * tx
                field[y][x] += amplitude * (top * (1 - ty) + bottom * ty)
        total += amplitude
        amplitude *= 0.5
        cells = min(cells * 2, size)
    return [[v / total for v in row] for row in field]


def grey(name, values):
    size = len(values)
    rows = [[max(0, min(255, int(round(v * 255)))) for v in row] for row in values]
    png(os.path.join(HERE, "Heightfields", name + ".png"), size, size, rows, 1)


def stamps():
    # Rolling lowland, hills and ridged mountains, and a seabed of gentle dunes.
    lowland = periodic_noise(32, 3, 11)
    grey("Lowland", lowland)
    grey("Hills", periodic_noise(32, 3, 23, base=2))
    ridges = periodic_noise(32, 4, 37, base=2)
    grey("Mountains", [[1.0 - abs(2.0 * v - 1.0) for v in row] for row in ridges])
    grey("Seabed", periodic_noise(32, 3, 41))
    # One soft blob per territory: full over the territory, fading out within
    # the neighbours' first cells, shaped a little by noise so coasts wander.
    wobble = periodic_noise(64, 3, 53, base=8)
    masks = [[0.0] * 64 for _ in range(64)]
    for y in range(64):
        for x in range(64):
            lx = (x % 16) - 7.5
            ly = (y % 16) - 7.5
            # Hexagonal distance in cells from the territory's centre.
            d = max(abs(lx) * 0.866 + abs(ly) * 0.5, abs(ly)) / 4.0
            d += (wobble[y][x] - 0.5) * 0.35
            masks[y][x] = max(0.0, min(1.0, (1.75 - d) / 0.9))
    grey("Masks", masks)
    # The image rows, the top row first, as the texture shares them.
    MASK_ROWS[:] = [[max(0, min(255, int(round(v * 255)))) for v in row] for row in masks]


# Terrain colours: dark and light end of each ground, with the noise scale.
GROUNDS = {
    "Grass": ((54, 92, 38), (112, 148, 62)),
    "Sand": ((178, 150, 98), (226, 204, 150)),
    "Snow": ((196, 204, 214), (244, 248, 252)),
    "Ocean": ((22, 52, 74), (48, 92, 110)),
    "Deep": ((10, 28, 56), (24, 52, 86)),
    "Shallow": ((64, 130, 132), (110, 176, 164)),
    "Fungus": ((110, 44, 96), (176, 84, 150)),
}


def terrain_textures():
    for index, (name, (dark, light)) in enumerate(GROUNDS.items()):
        size = 128
        coarse = periodic_noise(size, 5, 100 + index, base=4)
        fine = periodic_noise(size, 2, 200 + index, base=32)
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                t = max(0.0, min(1.0, 0.75 * coarse[y][x] + 0.25 * fine[y][x]))
                t = max(0.0, min(1.0, (t - 0.5) * 1.6 + 0.5))
                row += [int(dark[c] + (light[c] - dark[c]) * t) for c in range(3)]
            rows.append(row)
        png(os.path.join(VIDEO, "Textures", "Terrain", name + ".png"), size, size, rows, 3)
    # The mask stamp as an RGB texture too, so the shader fades each territory's colour where its relief ends.
    rows = [[v for v in row for _ in range(3)] for row in MASK_ROWS]
    png(os.path.join(VIDEO, "Textures", "Terrain", "Masks.png"), 64, 64, rows, 3)


MASK_ROWS = []
PRIMARIES = ["", "Grass", "Sand", "Snow", "Ocean"]
SECONDARIES = ["", "Deep", "Shallow", "Fungus"]


def materials():
    folder = os.path.join(VIDEO, "Materials", "Terrain")
    os.makedirs(folder, exist_ok=True)
    for primary in PRIMARIES:
        for secondary in SECONDARIES:
            if not primary and not secondary:
                continue
            base = primary or "Grass"
            overlay = secondary or base
            weight = "0.55" if secondary and primary else ("1.0" if secondary else "0.0")
            text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<!-- Ground of "%s" with "%s" laid over it, faded out where the territory\'s mask ends. -->\n'
                    '<material>\n'
                    '\t<bind>\n'
                    '\t\t<shader name="Terrain"/>\n'
                    '\t\t<texture name="Terrain/%s" channel="0" uniform="primary"/>\n'
                    '\t\t<texture name="ShadowMapColor" channel="1" uniform="shadowMap"/>\n'
                    '\t\t<texture name="Terrain/%s" channel="2" uniform="secondary"/>\n'
                    '\t\t<texture name="Terrain/Masks" channel="3" uniform="masks"/>\n'
                    '\t\t<uniform type="float" name="secondaryWeight" value="%s"/>\n'
                    '\t</bind>\n'
                    '</material>\n') % (primary or "-", secondary or "-", base, overlay, weight)
            with open(os.path.join(folder, primary + secondary + ".xml"), "w") as out:
                out.write(text)


def clouds():
    # Soft, tileable cloud cover: white is shadow, black is open sky.
    size = 128
    cover = periodic_noise(size, 5, 71, base=4)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            v = max(0.0, min(1.0, (cover[y][x] - 0.48) * 3.0))
            row += [int(v * 255)] * 3
        rows.append(row)
    png(os.path.join(VIDEO, "Textures", "CloudShadows.png"), size, size, rows, 3)


if __name__ == "__main__":
    clouds()
    stamps()
    terrain_textures()
    materials()
