#!/usr/bin/env python3
"""Writes the textures of the map's layers over the terrain: the sky and wave
patterns of the sea (../Video/Textures/Water/), the fog of war's tile and the
overlay markers (../Video/Textures/Overlay/). All repeat seamlessly where they
tile. Run once; the results are committed.
"""
import math
import os

from generate import VIDEO, periodic_noise, png


def clamp(v, lo=0.0, hi=1.0):
    return max(lo, min(hi, v))


def smooth(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3 - 2 * t)


def textures(name):
    return os.path.join(VIDEO, "Textures", name + ".png")


def sky():
    size = 128
    cover = periodic_noise(size, 5, 913, base=4)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            c = smooth(0.45, 0.75, cover[y][x])
            base = (0.45, 0.62, 0.82)
            row += [int(255 * (base[i] * (1 - c) + 0.96 * c)) for i in range(3)]
        rows.append(row)
    png(textures("Water/Sky"), size, size, rows, 3)


def waves():
    # Heights in blue, their slopes in red and green (0.5 is flat).
    size = 128
    h = periodic_noise(size, 4, 271, base=8)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = h[y][(x + 1) % size] - h[y][(x - 1) % size]
            dy = h[(y + 1) % size][x] - h[(y - 1) % size][x]
            row += [int(255 * clamp(0.5 + dx * 4.0)), int(255 * clamp(0.5 + dy * 4.0)), int(255 * h[y][x])]
        rows.append(row)
    png(textures("Water/Waves"), size, size, rows, 3)


def fog_tile():
    # A square of two territories wide and two rows high around one territory: full over the whole
    # territory up to its hexagonal edge, so that neighbours in the same state meet without a seam,
    # then fading out within a narrow band, so that the land beyond is not lit past its own edge.
    size = 128
    half_width, row = 128.0, 222.0
    # The edge between the territory and its neighbours in the rows above and below lies half-way to
    # their centres at (+-128, +-222).
    slant = (half_width * half_width + row * row) / 2
    band = 0.25
    rows = []
    for y in range(size):
        row_values = []
        for x in range(size):
            px = abs((x + 0.5) / size * 2 - 1) * 2 * half_width
            py = abs((y + 0.5) / size * 2 - 1) * row
            # 1 on the territory's edge, 2 at the centres of its neighbours.
            h = max(px / half_width, (half_width * px + row * py) / slant)
            row_values += [int(round(255 * (1 - smooth(1.0, 1.0 + band, h))))] * 3
        rows.append(row_values)
    png(textures("FogOfWarTile"), size, size, rows, 3)


def rgba(name, size, shade):
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u = (x + 0.5) / size * 2 - 1
            v = (y + 0.5) / size * 2 - 1
            grey, alpha = shade(u, v)
            row += [int(255 * clamp(grey))] * 3 + [int(255 * clamp(alpha))]
        rows.append(row)
    png(textures(name), size, size, rows, 4)


def ring(r, width):
    return lambda d: 1 - smooth(width * 0.5, width * 0.5 + 0.04, abs(d - r))


def selection(u, v):
    d = math.hypot(u, v)
    a = math.atan2(v, u)
    band = ring(0.78, 0.1)(d)
    dashes = smooth(-0.2, 0.2, math.cos(a * 12))
    inner = ring(0.62, 0.03)(d) * 0.6
    return 1.0, max(band * (0.55 + 0.45 * dashes), inner)


def order(u, v):
    d = math.hypot(u, v)
    return 1.0, max(ring(0.8, 0.14)(d), ring(0.45, 0.08)(d) * 0.7, (1 - smooth(0.0, 0.12, d)) * 0.9)


def target(u, v):
    d = math.hypot(u, v)
    cross = 0.0
    for w in (abs(u), abs(v)):
        other = abs(v) if w == abs(u) else abs(u)
        if 0.25 < other < 0.95:
            cross = max(cross, 1 - smooth(0.03, 0.07, w))
    return 1.0, max(ring(0.7, 0.09)(d), cross * 0.9)


def no_target(u, v):
    d = math.hypot(u, v)
    diagonal = min(abs(u - v), abs(u + v)) / math.sqrt(2)
    cross = (1 - smooth(0.04, 0.09, diagonal)) * (1 - smooth(0.55, 0.6, d))
    return 1.0, max(ring(0.7, 0.09)(d), cross)


def movement_area(u, v):
    # The quad is 1.25 territories: the territory's hexagon spans 0.8 of it.
    x = u / 0.8
    y = v / 0.8 * 1.0
    d = max(abs(x), (74.0 * abs(x) * 128.0 + 128.0 * abs(y) * 148.0) / (147.85 * 128.0))
    fill = (1 - smooth(0.86, 0.92, d)) * 0.32
    rim = (1 - smooth(0.02, 0.06, abs(d - 0.86))) * 0.85
    return 1.0, max(fill, rim)


def movement_line(u, v):
    # u along the band (one repeat), v across it: a soft band with a chevron.
    across = abs(v)
    body = 1 - smooth(0.7, 0.95, across)
    chevron = 1 - smooth(0.05, 0.15, abs((u + 1) * 0.5 - 0.35 - across * 0.35))
    return 0.75 + 0.25 * chevron, body * (0.55 + 0.45 * chevron)


def counter(u, v):
    d = math.hypot(u, v)
    return 1.0, max(ring(0.72, 0.16)(d), (1 - smooth(0.25, 0.32, d)) * 0.95, (1 - smooth(0.72, 0.9, d)) * 0.25)


def minimap():
    # The minimap's marker: a soft-edged square, white, for the markers' own colours.
    size = 16
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            u = abs((x + 0.5) / size * 2 - 1)
            v = abs((y + 0.5) / size * 2 - 1)
            edge = max(u, v)
            row += [int(255 * (1.0 - 0.35 * smooth(0.6, 1.0, edge)))] * 3 + [255]
        rows.append(row)
    png(textures("Minimap"), size, size, rows, 4)



if __name__ == "__main__":
    sky()
    waves()
    fog_tile()
    rgba("Overlay/Selection", 128, selection)
    rgba("Overlay/Order", 64, order)
    rgba("Overlay/Target", 64, target)
    rgba("Overlay/NoTarget", 64, no_target)
    rgba("Overlay/MovementArea", 64, movement_area)
    rgba("Overlay/MovementLine", 32, movement_line)
    rgba("Overlay/MovementLineCounter", 64, counter)
    minimap()
