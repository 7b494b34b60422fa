#!/usr/bin/env python3
"""Writes the map features' data: the small meshes that feature views merge
(rocks, plant cards, buildings of every era and tier, farm and mine sheds,
ruins, hives, road and street pieces) in the 12-float layout (position 3,
texture coordinate 2, normal 3, tangent 4) as unindexed triangle lists, the
colour palette and plant atlas they sample, the decal, road and particle
textures, and their shaders' materials.

Model meshes take their colours from the palette: every face samples the
centre of one swatch. Piece meshes are made for square cells of 32 x 32 units;
the views squeeze them to the tile's 222/256. Run once; the results are
committed.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
VIDEO = os.path.join(HERE, "..", "Video")
sys.path.insert(0, HERE)
from generate import png, periodic_noise  # noqa: E402

# Palette: 8 x 8 swatches of 8 x 8 pixels.
PALETTE = {
    "rock": (118, 112, 104), "rockDark": (82, 78, 74), "rockLight": (122, 120, 114), "rockWarm": (128, 104, 82),
    "bark": (92, 62, 38), "leaf": (58, 104, 44), "leafDark": (36, 74, 34), "pine": (30, 70, 48),
    "wall": (222, 206, 172), "wallWhite": (236, 232, 222), "wallStone": (168, 160, 146), "timber": (120, 84, 52),
    "roofRed": (168, 64, 44), "roofBrown": (120, 72, 44), "roofGrey": (92, 96, 104), "roofSlate": (64, 72, 86),
    "brick": (150, 78, 58), "concrete": (176, 178, 180), "glass": (96, 148, 186), "steel": (130, 138, 148),
    "chimney": (110, 96, 90), "door": (70, 48, 32), "window": (60, 80, 100), "gold": (204, 164, 72),
    "hive": (112, 52, 122), "hiveDark": (64, 28, 78), "hiveGlow": (214, 120, 230), "hiveBone": (200, 180, 160),
    "ore": (150, 108, 70), "oreDark": (96, 70, 48), "hay": (214, 180, 96), "fieldGreen": (126, 160, 70),
    "silo": (196, 196, 190), "redBarn": (150, 48, 40), "white": (250, 250, 250), "black": (30, 30, 34),
    "dome": (200, 220, 230), "domeFrame": (120, 130, 150), "teal": (60, 150, 150), "solar": (40, 60, 110),
    "ruinStone": (140, 132, 116), "ruinMoss": (96, 118, 70), "scaffold": (170, 130, 80), "crane": (220, 170, 40),
    "awning": (190, 58, 46), "awningLight": (232, 214, 170), "marble": (226, 222, 212), "flame": (250, 190, 80),
    "copper": (184, 112, 60), "coral": (96, 140, 132), "sunkenStone": (104, 112, 108),
    "crystal": (140, 214, 236), "crystalDeep": (70, 138, 196), "crystalGlow": (228, 248, 255),
    "amethyst": (178, 128, 222), "amethystDeep": (112, 72, 170),
}
SWATCH = {name: i for i, name in enumerate(PALETTE)}
assert len(SWATCH) <= 64


def uv(colour):
    i = SWATCH[colour]
    return ((i % 8) * 8 + 4) / 64.0, ((i // 8) * 8 + 4) / 64.0


def palette():
    rows = []
    colours = list(PALETTE.values()) + [(255, 0, 255)] * (64 - len(PALETTE))
    for y in range(64):
        row = []
        for x in range(64):
            row += colours[(y // 8) * 8 + x // 8]
        rows.append(row)
    png(os.path.join(VIDEO, "Textures", "Features", "Palette.png"), 64, 64, rows, 3)


class Mesh:
    def __init__(self):
        self.vertices = []
        self.bones = []

    def triangle(self, a, b, c, colour=None, uvs=None):
        ux, uy = (b[0] - a[0], b[1] - a[1], b[2] - a[2]), (c[0] - a[0], c[1] - a[1], c[2] - a[2])
        n = (ux[1] * uy[2] - ux[2] * uy[1], ux[2] * uy[0] - ux[0] * uy[2], ux[0] * uy[1] - ux[1] * uy[0])
        length = math.sqrt(sum(v * v for v in n)) or 1.0
        n = tuple(v / length for v in n)
        if uvs is None:
            uvs = [uv(colour)] * 3
        for p, t in zip((a, b, c), uvs):
            self.vertices.append(tuple(p) + tuple(t) + n + (1.0, 0.0, 0.0, 1.0))

    def quad(self, a, b, c, d, colour=None, uvs=None):
        # Counter-clockwise seen from outside.
        self.triangle(a, b, c, colour, None if uvs is None else [uvs[0], uvs[1], uvs[2]])
        self.triangle(a, c, d, colour, None if uvs is None else [uvs[0], uvs[2], uvs[3]])

    def box(self, x0, y0, z0, x1, y1, z1, colour, top=None, bottom=False):
        top = top or colour
        self.quad((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), top)
        self.quad((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1), colour)
        self.quad((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1), colour)
        self.quad((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), colour)
        self.quad((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1), colour)
        if bottom:
            self.quad((x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0), colour)

    def gable(self, x0, y0, x1, y1, z, height, colour, gableColour, along_x=True):
        """A pitched roof over the rectangle, ridge along x (or y), overhanging a little."""
        o = 1.0
        x0, y0, x1, y1 = x0 - o, y0 - o, x1 + o, y1 + o
        if along_x:
            ym = (y0 + y1) / 2
            self.quad((x0, y0, z), (x1, y0, z), (x1, ym, z + height), (x0, ym, z + height), colour)
            self.quad((x1, y1, z), (x0, y1, z), (x0, ym, z + height), (x1, ym, z + height), colour)
            self.triangle((x1, y0, z), (x1, y1, z), (x1, ym, z + height), gableColour)
            self.triangle((x0, y1, z), (x0, y0, z), (x0, ym, z + height), gableColour)
        else:
            xm = (x0 + x1) / 2
            self.quad((x1, y0, z), (x1, y1, z), (xm, y1, z + height), (xm, y0, z + height), colour)
            self.quad((x0, y1, z), (x0, y0, z), (xm, y0, z + height), (xm, y1, z + height), colour)
            self.triangle((x0, y0, z), (x1, y0, z), (xm, y0, z + height), gableColour)
            self.triangle((x1, y1, z), (x0, y1, z), (xm, y1, z + height), gableColour)

    def cylinder(self, cx, cy, z0, z1, r0, r1, colour, sides=10, cap=True, capColour=None):
        for i in range(sides):
            a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
            p0 = (cx + r0 * math.cos(a0), cy + r0 * math.sin(a0), z0)
            p1 = (cx + r0 * math.cos(a1), cy + r0 * math.sin(a1), z0)
            q1 = (cx + r1 * math.cos(a1), cy + r1 * math.sin(a1), z1)
            q0 = (cx + r1 * math.cos(a0), cy + r1 * math.sin(a0), z1)
            if r1 > 0:
                self.quad(p0, p1, q1, q0, colour)
                if cap:
                    self.triangle((cx, cy, z1), q0, q1, capColour or colour)
            else:
                self.triangle(p0, p1, (cx, cy, z1), colour)

    def dome(self, cx, cy, z, r, height, colour, sides=12, rings=4, squash=1.0):
        for j in range(rings):
            b0, b1 = (math.pi / 2) * j / rings, (math.pi / 2) * (j + 1) / rings
            for i in range(sides):
                a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides

                def p(a, b):
                    return (cx + r * math.cos(b) * math.cos(a), cy + r * squash * math.cos(b) * math.sin(a),
                            z + height * math.sin(b))
                if j == rings - 1:
                    self.triangle(p(a0, b0), p(a1, b0), p(a0, b1), colour)
                else:
                    self.quad(p(a0, b0), p(a1, b0), p(a1, b1), p(a0, b1), colour)

    def windows(self, x0, y0, x1, y1, z0, z1, rows, per_side, colour="window"):
        """Dark window panes just outside the walls of a box."""
        e = 0.15
        for r in range(rows):
            zb = z0 + (z1 - z0) * (r + 0.35) / rows
            zt = z0 + (z1 - z0) * (r + 0.75) / rows
            for k in range(per_side):
                fx0 = x0 + (x1 - x0) * (k + 0.3) / per_side
                fx1 = x0 + (x1 - x0) * (k + 0.7) / per_side
                self.quad((fx0, y0 - e, zb), (fx1, y0 - e, zb), (fx1, y0 - e, zt), (fx0, y0 - e, zt), colour)
                self.quad((fx1, y1 + e, zb), (fx0, y1 + e, zb), (fx0, y1 + e, zt), (fx1, y1 + e, zt), colour)
                fy0 = y0 + (y1 - y0) * (k + 0.3) / per_side
                fy1 = y0 + (y1 - y0) * (k + 0.7) / per_side
                self.quad((x1 + e, fy0, zb), (x1 + e, fy1, zb), (x1 + e, fy1, zt), (x1 + e, fy0, zt), colour)
                self.quad((x0 - e, fy1, zb), (x0 - e, fy0, zb), (x0 - e, fy0, zt), (x0 - e, fy1, zt), colour)

    def chimney(self, x, y, z, height):
        self.box(x - 1.2, y - 1.2, z - 2, x + 1.2, y + 1.2, z + height, "chimney")
        self.bones.append((x, y, z + height + 0.5))

    def write(self, name, scale=1.0):
        if scale != 1.0:
            self.vertices = [tuple(c * scale for c in v[:3]) + v[3:] for v in self.vertices]
            self.bones = [tuple(c * scale for c in b) for b in self.bones]
        path = os.path.join(VIDEO, "Meshes", name + ".xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write('<?xml version="1.0" encoding="utf-8"?>\n<mesh version="1.0">\n')
            if self.bones:
                out.write("\t<bones>\n")
                for i, (x, y, z) in enumerate(self.bones):
                    out.write("Chimney%d 1 0 0 0 0 1 0 0 0 0 1 0 %s %s %s 1\n" % (i, f(x), f(y), f(z)))
                out.write("\t</bones>\n")
            out.write("\t<vertexLayout>\nvertexPosition 3\nvertexTextureCoordinate0 2\nvertexNormal 3\n"
                      "vertexTangent 4\n\t</vertexLayout>\n")
            out.write('\t<vertices count="%d">\n' % len(self.vertices))
            for v in self.vertices:
                out.write(" ".join(f(c) for c in v) + "\n")
            out.write("\t</vertices>\n</mesh>\n")


def f(value):
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


# Rocks: jagged boulders of about 6 units, flat-shaded.
def rock(seed, colours, stretch):
    rng = random.Random(seed)
    mesh = Mesh()
    t = (1 + math.sqrt(5)) / 2
    points = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
              (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
             (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
             (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    scaled = []
    for (x, y, z) in points:
        k = 3.2 * rng.uniform(0.75, 1.25) / math.sqrt(1 + t * t)
        scaled.append((x * k * stretch[0], y * k * stretch[1], max(-1.5, z * k * stretch[2]) + 1.0))
    for a, b, c in faces:
        pa, pb, pc = scaled[a], scaled[b], scaled[c]
        up = (pa[2] + pb[2] + pc[2]) / 3
        colour = colours[2] if up > 2.6 else (colours[0] if rng.random() < 0.6 else colours[1])
        mesh.triangle(pa, pb, pc, colour)
    return mesh


# Plant cards: quads standing in the x-z plane, facing -y, base at z = 0.
PLANT_CELLS = {"Conifer": 0, "Broadleaf": 1, "Birch": 2, "Bush": 3, "Grass": 4, "Reeds": 5, "Fungus": 6,
               "Shroom": 7}


def card(mesh, kind, x, z, width, height):
    cell = PLANT_CELLS[kind]
    u0, v0 = (cell % 4) / 4.0, (cell // 4) / 2.0
    u1, v1 = u0 + 0.25, v0 + 0.5
    # The image's top row comes first: v0 is the top of the cell.
    w = width / 2
    mesh.quad((x - w, 0, z), (x + w, 0, z), (x + w, 0, z + height), (x - w, 0, z + height),
              uvs=[(u0, v1), (u1, v1), (u1, v0), (u0, v0)])


def grove(seed, kinds, count, width, height, spread):
    rng = random.Random(seed)
    mesh = Mesh()
    # Farther trees (drawn higher in the card plane) first, so nearer ones cover them.
    trees = sorted(((rng.uniform(-spread, spread), rng.uniform(0, spread * 0.6), rng.choice(kinds),
                     rng.uniform(0.8, 1.2)) for _ in range(count)), key=lambda t: -t[1])
    for x, z, kind, s in trees:
        card(mesh, kind, x, z, width * s, height * s)
    return mesh


def plant_atlas():
    """Eight 64 x 128 cells: conifer, broadleaf, birch, bush; grass, reeds, fungus, mushroom cap."""
    width, height = 256, 256
    img = [[(0, 0, 0, 0)] * width for _ in range(height)]
    rng = random.Random(7)
    noise = periodic_noise(64, 3, 91, base=8)

    def put(x, y, colour, alpha=255):
        if 0 <= x < width and 0 <= y < height:
            img[y][x] = (int(colour[0]), int(colour[1]), int(colour[2]), alpha)

    def shade(colour, k):
        return tuple(max(0, min(255, c * k)) for c in colour)

    def cell_origin(i):
        return (i % 4) * 64, (i // 4) * 128

    def blob(ox, oy, cx, cy, rx, ry, colour, light_dir=(-0.5, -0.7)):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x - cx) / rx, (y - cy) / ry
                d = dx * dx + dy * dy
                if d <= 1.0 and 0 <= x < 64 and 0 <= y < 128:
                    lit = 0.75 + 0.45 * max(0.0, -(dx * light_dir[0] + dy * light_dir[1]))
                    lit *= 0.85 + 0.3 * noise[(oy + y) % 64][(ox + x) % 64]
                    put(ox + x, oy + y, shade(colour, lit))

    def trunk(ox, oy, x0, x1, y0, y1, colour):
        for y in range(y0, y1):
            for x in range(x0, x1):
                put(ox + x, oy + y, shade(colour, 0.8 + 0.4 * (x - x0) / max(1, x1 - x0)))

    # Conifer: tiers of triangles.
    ox, oy = cell_origin(0)
    trunk(ox, oy, 29, 35, 104, 127, PALETTE["bark"])
    for tier in range(5):
        top, bottom = 8 + tier * 18, 40 + tier * 18
        half = 10 + tier * 4.5
        for y in range(top, min(bottom, 112)):
            span = half * (y - top) / (bottom - top)
            for x in range(int(32 - span), int(32 + span) + 1):
                k = 0.7 + 0.5 * (1 - abs(x - 32) / (span + 1)) * (1 if x < 32 else 0.7)
                k *= 0.85 + 0.3 * noise[(oy + y) % 64][(ox + x) % 64]
                put(ox + x, oy + y, shade(PALETTE["pine"], k))
    # Broadleaf: a round crown of blobs.
    ox, oy = cell_origin(1)
    trunk(ox, oy, 28, 36, 80, 127, PALETTE["bark"])
    for _ in range(14):
        blob(ox, oy, rng.uniform(16, 48), rng.uniform(22, 72), rng.uniform(9, 15), rng.uniform(9, 14),
             PALETTE["leaf"] if rng.random() < 0.6 else PALETTE["leafDark"])
    # Birch: a slim white trunk and a light crown.
    ox, oy = cell_origin(2)
    trunk(ox, oy, 30, 34, 50, 127, (226, 222, 210))
    for y in range(56, 127, 9):
        trunk(ox, oy, 30, 34, y, y + 2, (40, 40, 40))
    for _ in range(10):
        blob(ox, oy, rng.uniform(20, 44), rng.uniform(12, 60), rng.uniform(7, 11), rng.uniform(8, 12),
             (108, 150, 60) if rng.random() < 0.5 else (84, 128, 50))
    # Bush: low and wide.
    ox, oy = cell_origin(3)
    for _ in range(12):
        blob(ox, oy, rng.uniform(12, 52), rng.uniform(84, 112), rng.uniform(8, 13), rng.uniform(7, 11),
             PALETTE["leafDark"] if rng.random() < 0.5 else (70, 110, 50))
    # Grass: tufts of blades.
    ox, oy = cell_origin(4)
    for _ in range(40):
        x = rng.uniform(6, 58)
        h = rng.uniform(20, 50)
        lean = rng.uniform(-8, 8)
        colour = (rng.randint(90, 130), rng.randint(140, 176), rng.randint(50, 80))
        for s in range(int(h)):
            t = s / h
            px = int(x + lean * t * t)
            for w in range(-1, 2 if t < 0.6 else 1):
                put(ox + px + w, oy + 127 - s, shade(colour, 0.7 + 0.4 * t))
    # Reeds: tall thin stalks with dark heads.
    ox, oy = cell_origin(5)
    for _ in range(18):
        x = rng.uniform(10, 54)
        h = rng.uniform(50, 100)
        lean = rng.uniform(-5, 5)
        for s in range(int(h)):
            t = s / h
            px = int(x + lean * t)
            put(ox + px, oy + 127 - s, shade((150, 150, 80), 0.7 + 0.4 * t))
            if t > 0.85:
                put(ox + px + 1, oy + 127 - s, (100, 70, 40))
    # Fungus: glowing stalks with caps.
    for cell, cap in ((6, PALETTE["hiveGlow"]), (7, (200, 90, 60))):
        ox, oy = cell_origin(cell)
        for _ in range(4 if cell == 6 else 3):
            x = rng.uniform(16, 48)
            top = rng.uniform(40, 80)
            trunk(ox, oy, int(x - 2), int(x + 2), int(top), 127, (220, 200, 210))
            blob(ox, oy, x, top, rng.uniform(10, 16), rng.uniform(6, 9), cap)
    rows = [[c for pixel in row for c in pixel] for row in img]
    png(os.path.join(VIDEO, "Textures", "Features", "Plants.png"), width, height, rows, 4)


def plants():
    grove(11, ["Conifer", "Conifer", "Broadleaf"], 12, 30, 50, 30).write("Vegetation/Tree0")
    grove(12, ["Broadleaf", "Birch", "Bush", "Conifer"], 11, 32, 46, 30).write("Vegetation/Tree1")
    grove(13, ["Grass", "Grass", "Bush"], 6, 26, 20, 22).write("Vegetation/Grass0")
    grove(14, ["Grass", "Reeds"], 6, 22, 24, 20).write("Vegetation/Grass1")
    grove(17, ["Bush", "Bush", "Grass"], 4, 20, 16, 14).write("Vegetation/Berries0")
    grove(15, ["Fungus", "Fungus", "Shroom"], 4, 20, 26, 14).write("Vegetation/Fungus0")
    grove(16, ["Shroom", "Fungus"], 3, 22, 24, 12).write("Vegetation/Fungus1")


# Buildings: footprints up to 24 x 24 around the block's centre, front toward -y.
def hut(seed):
    m = Mesh()
    m.box(-7, -6, -2, 7, 6, 7, "timber")
    m.gable(-7, -6, 7, 6, 7, 6, "roofBrown", "timber")
    m.box(-1.5, -6.2, -2, 1.5, -6, 4, "door")
    return m


def house(variant):
    m = Mesh()
    if variant == 0:
        m.box(-9, -7, -2, 9, 7, 10, "wall")
        m.windows(-9, -7, 9, 7, 0, 10, 1, 2)
        m.gable(-9, -7, 9, 7, 10, 7, "roofRed", "wall")
        m.chimney(5, 2, 14, 4)
    else:
        m.box(-8, -8, -2, 4, 8, 9, "wallWhite")
        m.box(4, -8, -2, 10, 2, 6, "wallStone")
        m.windows(-8, -8, 4, 8, 0, 9, 1, 2)
        m.gable(-8, -8, 4, 8, 9, 7, "roofGrey", "wallWhite", along_x=False)
        m.gable(4, -8, 10, 2, 6, 3, "roofGrey", "wallStone")
        m.chimney(-5, 4, 13, 4)
        m.chimney(1, -4, 13, 3)
    return m


def tower(era):
    m = Mesh()
    if era == 0:
        m.box(-9, -9, -2, 9, 9, 12, "wallStone")
        m.windows(-9, -9, 9, 9, 0, 12, 2, 2)
        m.cylinder(0, 0, 12, 30, 6, 5, "wallStone", sides=8)
        m.cylinder(0, 0, 30, 40, 6.5, 0, "roofSlate", sides=8)
        m.chimney(-6, 6, 12, 3)
    elif era == 1:
        m.box(-10, -10, -2, 10, 10, 36, "concrete")
        m.windows(-10, -10, 10, 10, 0, 36, 6, 3, "glass")
        m.box(-6, -6, 36, 6, 6, 40, "steel")
    else:
        m.cylinder(0, 0, -2, 46, 9, 5, "dome", sides=12)
        m.windows(-6, -6, 6, 6, 4, 42, 7, 1, "glass")
        m.cylinder(0, 0, 46, 58, 2, 0, "gold", sides=8)
        m.dome(0, 0, -2, 12, 6, "domeFrame", sides=12, rings=2)
    return m


def cottage(era):
    m = Mesh()
    if era == 1:
        m.box(-9, -7, -2, 9, 7, 9, "brick")
        m.windows(-9, -7, 9, 7, 0, 9, 1, 3)
        m.gable(-9, -7, 9, 7, 9, 5, "roofSlate", "brick")
        m.chimney(6, 0, 12, 4)
    else:
        m.dome(0, 0, -2, 9, 10, "dome", sides=10, rings=3)
        m.box(-2, -9.5, -2, 2, -7, 4, "domeFrame")
        m.cylinder(6, 6, -2, 3, 2, 2, "solar", sides=6)
    return m


def townhouse(era, variant):
    m = Mesh()
    if era == 1:
        h = 18 if variant == 0 else 14
        colour = "brick" if variant == 0 else "wallStone"
        m.box(-10, -8, -2, 10, 8, h, colour)
        m.windows(-10, -8, 10, 8, 0, h, 3 if variant == 0 else 2, 3)
        m.box(-10.5, -8.5, h, 10.5, 8.5, h + 1.2, "roofSlate")
        m.chimney(-6, 4, h + 1, 4)
        if variant == 1:
            m.chimney(6, -3, h + 1, 3)
    else:
        m.box(-10, -8, -2, 10, 8, 12 + 4 * variant, "teal")
        m.windows(-10, -8, 10, 8, 0, 12 + 4 * variant, 2, 3, "glass")
        m.dome(0, 0, 12 + 4 * variant, 8, 5, "dome", sides=10, rings=2)
    return m


def farm(variant):
    m = Mesh()
    if variant == 0:
        m.box(-10, -7, -2, 10, 7, 10, "redBarn")
        m.gable(-10, -7, 10, 7, 10, 7, "roofGrey", "redBarn")
        m.box(-3, -7.2, -2, 3, -7, 7, "wallWhite")
    elif variant == 1:
        m.cylinder(-4, 0, -2, 22, 5, 5, "silo", sides=10)
        m.dome(-4, 0, 22, 5, 3, "roofGrey", sides=10, rings=2)
        m.box(2, -5, -2, 11, 5, 6, "timber")
        m.gable(2, -5, 11, 5, 6, 4, "roofBrown", "timber", along_x=False)
    else:
        for x, y in ((-6, -5), (0, 3), (6, -4), (-2, -1)):
            m.cylinder(x, y, -2, 4, 3.5, 2.5, "hay", sides=8)
    return m


def mine(variant):
    m = Mesh()
    if variant == 0:
        for x in (-5, 5):
            for y in (-5, 5):
                m.box(x - 0.8, y - 0.8, -2, x + 0.8, y + 0.8, 22, "steel")
        m.box(-6, -6, 20, 6, 6, 22, "steel")
        m.cylinder(0, -6, 22, 23, 4, 4, "black", sides=10)
        m.box(-7, 4, -2, 7, 10, 6, "roofGrey")
    elif variant == 1:
        m.cylinder(0, 0, -2, 8, 11, 2, "ore", sides=9)
        m.cylinder(7, 6, -2, 4, 6, 1, "oreDark", sides=7)
    else:
        m.box(-9, -6, -2, 9, 6, 7, "roofGrey")
        m.gable(-9, -6, 9, 6, 7, 3, "steel", "roofGrey")
        m.box(-3, -6.2, -2, 3, -6, 5, "black")
    return m


def ruin(variant):
    rng = random.Random(40 + variant)
    m = Mesh()
    for _ in range(6):
        x, y = rng.uniform(-22, 22), rng.uniform(-22, 22)
        h = rng.uniform(4, 16)
        m.box(x - 2, y - 2, -2, x + 2, y + 2, h, "ruinStone", top="ruinMoss")
    m.box(-16, -3, -2, 16, 3, 6, "ruinStone", top="ruinMoss")
    if variant == 0:
        m.box(-4, -4, 6, 4, 4, 10, "ruinStone")
    else:
        m.cylinder(10, 10, -2, 18, 5, 4, "ruinStone", sides=8)
        for z in range(0, 24, 6):
            m.box(-24, 14, z, -8, 15, z + 1, "scaffold")
        m.box(-22, 14, -2, -21, 15, 24, "crane")
        m.box(-22, 2, 23, -21, 26, 24, "crane")
    return m


def hive(tier):
    rng = random.Random(60 + tier)
    m = Mesh()
    size = 14 + tier * 4
    m.dome(0, 0, -2, size, size * 1.2, "hive", sides=14, rings=5)
    for i in range(5 + tier * 2):
        a = 2 * math.pi * i / (5 + tier * 2) + rng.uniform(-0.2, 0.2)
        r = size * rng.uniform(0.9, 1.3)
        x, y = r * math.cos(a), r * math.sin(a)
        m.cylinder(x, y, -2, rng.uniform(10, 18) + tier * 4, 3, 0, "hiveDark", sides=6)
        m.dome(x * 1.2, y * 1.2, -2, 5, 4, "hive", sides=8, rings=2)
    m.cylinder(0, 0, size * 1.1, size * 1.1 + 10 + tier * 6, 2.5, 0, "hiveBone", sides=6)
    m.dome(0, 0, size * 1.1 - 2, 4, 3, "hiveGlow", sides=8, rings=2)
    return m


def market(variant):
    """A trading post: stalls under striped awnings, crates and a signal mast with a gold mark."""
    rng = random.Random(80 + variant)
    m = Mesh()
    m.box(-20, -16, -2, 20, 16, -0.5, "wallStone")
    stalls = ((-11, -7), (2, -8), (-6, 7), (9, 6)) if variant == 0 else ((-12, 0), (0, -9), (0, 9), (12, 0))
    for k, (x, y) in enumerate(stalls):
        m.box(x - 4, y - 3, -1, x + 4, y + 3, 3, "timber")
        for px in (x - 4, x + 3.4):
            for py in (y - 3, y + 2.4):
                m.box(px, py, -1, px + 0.6, py + 0.6, 7, "timber")
        m.gable(x - 4, y - 3, x + 4, y + 3, 7, 2.5, "awning" if k % 2 == 0 else "awningLight", "awningLight")
    for _ in range(5):
        x, y = rng.uniform(-16, 16), rng.uniform(-13, 13)
        s = rng.uniform(1.2, 2.0)
        m.box(x - s, y - s, -1, x + s, y + s, -1 + 2 * s, "scaffold")
    m.cylinder(0, 0, -1, 22, 0.8, 0.6, "steel", sides=6)
    m.cylinder(0, 0, 22, 23, 3.5, 3.5, "gold", sides=12)
    return m


def shrine(variant):
    """A shrine: stepped marble terraces, a ring of columns and an obelisk with a burning crown."""
    m = Mesh()
    for step in range(3):
        r = 16 - step * 4
        m.box(-r, -r, -2 + step * 2, r, r, step * 2, "marble" if step % 2 == 0 else "wallStone")
    columns = 8 if variant == 0 else 6
    for i in range(columns):
        a = 2 * math.pi * i / columns + math.pi / columns
        m.cylinder(12 * math.cos(a), 12 * math.sin(a), 0, 11, 1.1, 1.0, "marble", sides=8)
        m.box(12 * math.cos(a) - 1.5, 12 * math.sin(a) - 1.5, 11, 12 * math.cos(a) + 1.5, 12 * math.sin(a) + 1.5,
              12, "wallStone")
    m.cylinder(0, 0, 4, 22, 2.6, 1.2, "marble", sides=4)
    m.cylinder(0, 0, 22, 25, 1.2, 0, "gold", sides=4)
    m.dome(0, 0, 25, 1.6, 2.4, "flame", sides=8, rings=2)
    return m


def workshop(variant):
    """A workshop: a hall with a sawtooth roof, a stack, a crane and stacked goods."""
    m = Mesh()
    m.box(-14, -9, -2, 10, 9, 8, "brick" if variant == 0 else "concrete")
    m.windows(-14, -9, 10, 9, 0, 8, 1, 4)
    for k in range(4):
        x0 = -14 + k * 6
        m.quad((x0, -9, 8), (x0, 9, 8), (x0 + 6, 9, 12), (x0 + 6, -9, 12), "roofGrey")
        m.quad((x0 + 6, -9, 12), (x0 + 6, 9, 12), (x0 + 6, 9, 8), (x0 + 6, -9, 8), "glass")
        m.triangle((x0, -9, 8), (x0 + 6, -9, 12), (x0 + 6, -9, 8), "brick" if variant == 0 else "concrete")
        m.triangle((x0, 9, 8), (x0 + 6, 9, 8), (x0 + 6, 9, 12), "brick" if variant == 0 else "concrete")
    m.chimney(-10, 5, 12, 12)
    m.box(13, -8, -2, 14.5, -6.5, 20, "crane")
    m.box(4, -8, 19, 22, -6.5, 20.5, "crane")
    m.box(19, -8, 12, 19.4, -6.5, 19, "black")
    m.box(17, -9, -2, 21, -5, 2, "copper")
    for x, y, h in ((14, 3, 3), (18, 3, 3), (16, 7, 5)):
        m.box(x - 1.8, y - 1.8, -2, x + 1.8, y + 1.8, h, "scaffold")
    return m


def observatory(variant):
    """An observatory: a white dome with an open slit and its telescope, beside a dish antenna."""
    m = Mesh()
    m.box(-16, -14, -2, 16, 14, 0, "concrete")
    m.cylinder(-3, 0, -2, 9, 10, 10, "wallWhite", sides=16)
    m.dome(-3, 0, 9, 10, 9, "dome", sides=16, rings=4)
    m.box(-4.5, -10.5, 9, -1.5, 0, 18.5, "black")
    m.cylinder(-3, -6, 14, 20, 1.4, 1.0, "steel", sides=8)
    dish_x, dish_y = (11, 7) if variant == 0 else (11, -8)
    m.box(dish_x - 0.8, dish_y - 0.8, 0, dish_x + 0.8, dish_y + 0.8, 9, "steel")
    m.cylinder(dish_x, dish_y, 8, 12, 1.0, 6, "silo", sides=12, cap=False)
    m.cylinder(dish_x, dish_y, 12, 15, 0.3, 0.3, "steel", sides=4)
    m.box(8, -12, -2, 14, -4 if variant == 0 else 2, 4, "teal")
    m.windows(8, -12, 14, -4 if variant == 0 else 2, 0, 4, 1, 2, "glass")
    return m


def sunken_ruin(variant):
    """A drowned temple: broken columns, a toppled lintel and a gate rising out of the water."""
    rng = random.Random(90 + variant)
    m = Mesh()
    m.box(-20, -14, -6, 20, 14, -1, "sunkenStone", top="coral")
    for i in range(7):
        a = 2 * math.pi * i / 7 + rng.uniform(-0.2, 0.2)
        x, y = 15 * math.cos(a), 11 * math.sin(a)
        m.cylinder(x, y, -2, rng.uniform(5, 17), 1.8, 1.6, "ruinStone", sides=8, capColour="ruinMoss")
    m.box(-8, -2, -2, -5, 2, 16, "ruinStone")
    m.box(5, -2, -2, 8, 2, 16 if variant == 0 else 11, "ruinStone")
    if variant == 0:
        m.box(-9.5, -2.5, 16, 9.5, 2.5, 19, "ruinStone", top="ruinMoss")
    else:
        m.quad((-7, 3, 0), (9, 8, 0), (9, 8, 3), (-7, 3, 3), "ruinStone")
        m.box(-10, -3, 16, -3, 3, 18.5, "ruinStone", top="ruinMoss")
    m.dome(0, 0, -1, 4, 3, "coral", sides=8, rings=2)
    return m


def crystal_prism(m, base, tilt, heading, radius, length, light, deep, tip):
    """A six-sided crystal standing from the base point, leaning by the tilt towards the heading,
    its facets alternately light and deep, ending in a pointed tip."""
    ct, st, ch, sh = math.cos(tilt), math.sin(tilt), math.cos(heading), math.sin(heading)

    def place(x, y, z):
        # Lean about the y axis, then turn about the vertical.
        x, z = x * ct + z * st, -x * st + z * ct
        return (base[0] + x * ch - y * sh, base[1] + x * sh + y * ch, base[2] + z)

    top = length - radius * 1.6
    ring0 = [place(radius * math.cos(a), radius * math.sin(a), -3) for a in
             (2 * math.pi * i / 6 for i in range(6))]
    ring1 = [place(radius * math.cos(a), radius * math.sin(a), top) for a in
             (2 * math.pi * i / 6 for i in range(6))]
    point = place(0, 0, length)
    for i in range(6):
        j = (i + 1) % 6
        m.quad(ring0[i], ring0[j], ring1[j], ring1[i], light if i % 2 == 0 else deep)
        m.triangle(ring1[i], ring1[j], point, tip if i % 2 == 0 else light)


def crystal_field(variant):
    """A crystal deposit: a cluster of tall six-sided crystals leaning out of a bed of dark rock,
    with smaller ones scattered round it; the second variation has violet crystals among the blue."""
    rng = random.Random(100 + variant)
    m = Mesh()
    m.cylinder(0, 0, -2, 0.5, 17, 12, "rockDark", sides=7, capColour="rock")
    colours = (("crystal", "crystalDeep", "crystalGlow"),
               ("amethyst", "amethystDeep", "crystalGlow") if variant == 1 else ("crystal", "crystalDeep",
                                                                                   "crystalGlow"))
    # The tall middle crystals, leaning outwards from the centre.
    for k in range(5):
        heading = 2 * math.pi * k / 5 + rng.uniform(-0.3, 0.3)
        r = rng.uniform(1.5, 4.5)
        crystal_prism(m, (r * math.cos(heading), r * math.sin(heading), 0.5), rng.uniform(0.15, 0.45), heading,
                      rng.uniform(2.6, 3.6), rng.uniform(20, 30), *colours[k % 2])
    crystal_prism(m, (0, 0, 0.5), 0.05, 0, 3.8, 34, *colours[0])
    # Smaller crystals round the bed's rim and on the ground beyond it.
    for k in range(9):
        heading = 2 * math.pi * k / 9 + rng.uniform(-0.2, 0.2)
        r = rng.uniform(10, 17)
        crystal_prism(m, (r * math.cos(heading), r * math.sin(heading), -0.5), rng.uniform(0.3, 0.7), heading,
                      rng.uniform(1.4, 2.2), rng.uniform(7, 12), *colours[(k + variant) % 2])
    return m


# Resource bonuses and the sunken ruin, each in two variations the territory picks from, drawn large
# enough to be told apart on a tile from the map's camera.
CONSTRUCTION_SCALE = 2.6
CONSTRUCTIONS = (("Market", market), ("CrystalField", crystal_field), ("Shrine", shrine), ("Workshop", workshop),
                 ("Observatory", observatory), ("SunkenRuin", sunken_ruin))


# Buildings are drawn a little larger than life, so that a city reads as one from the map's camera.
BUILDING_SCALE = 2.1


def buildings():
    for i, stretch in enumerate(((1.0, 0.9, 0.8), (1.3, 0.8, 0.6), (0.9, 1.0, 1.2))):
        rock(20 + i, ("rock", "rockDark", "rockLight") if i != 1 else ("rockWarm", "rockDark", "rockLight"),
             stretch).write("Rocks/Rock%d" % i, 2.0)
    rock(30, ("ore", "oreDark", "gold"), (1.1, 1.0, 0.9)).write("Rocks/Ore0", 2.0)
    hut(0).write("Cities/Hut0", BUILDING_SCALE)
    house(0).write("Cities/House0", BUILDING_SCALE)
    house(1).write("Cities/House1", BUILDING_SCALE)
    tower(0).write("Cities/Tower0", BUILDING_SCALE)
    cottage(1).write("Cities/Cottage1", BUILDING_SCALE)
    townhouse(1, 0).write("Cities/Townhouse1", BUILDING_SCALE)
    townhouse(1, 1).write("Cities/Townhouse2", BUILDING_SCALE)
    tower(1).write("Cities/Tower1", BUILDING_SCALE)
    cottage(2).write("Cities/Pod2", BUILDING_SCALE)
    townhouse(2, 0).write("Cities/Habitat2", BUILDING_SCALE)
    townhouse(2, 1).write("Cities/Habitat3", BUILDING_SCALE)
    tower(2).write("Cities/Tower2", BUILDING_SCALE)
    for v in range(3):
        farm(v).write("Features/Farm/Building%d" % v, BUILDING_SCALE)
        mine(v).write("Features/Mine/Building%d" % v, BUILDING_SCALE)
    for v in range(2):
        ruin(v).write("Features/Ruin%d" % v)
    for t in range(4):
        hive(t).write("Features/Hive%d" % t)
    for name, make in CONSTRUCTIONS:
        for v in range(2):
            make(v).write("Features/%s%d" % (name, v), CONSTRUCTION_SCALE)


# Road and street pieces, on the 32-unit grid, textured along their length.
def strip(mesh, centre_points, half):
    """A strip through the points, widened by the half vector; u runs along it."""
    length = 0.0
    for i in range(len(centre_points) - 1):
        a, b = centre_points[i], centre_points[i + 1]
        step = math.hypot(b[0] - a[0], b[1] - a[1]) / 64.0
        a0 = (a[0] - half[0], a[1] - half[1], 0)
        a1 = (a[0] + half[0], a[1] + half[1], 0)
        b0 = (b[0] - half[0], b[1] - half[1], 0)
        b1 = (b[0] + half[0], b[1] + half[1], 0)
        quad = [a0, b0, b1, a1] if (b[0] - a[0]) * half[1] - (b[1] - a[1]) * half[0] > 0 else [a1, b1, b0, a0]
        uvs = [(length, 0.0), (length + step, 0.0), (length + step, 1.0), (length, 1.0)]
        if quad[0] is a1:
            uvs = [(length, 1.0), (length + step, 1.0), (length + step, 0.0), (length, 0.0)]
        mesh.quad(*quad, uvs=uvs)
        length += step


def roads():
    for i in range(4):
        m = Mesh()
        strip(m, [(32 * k, 0) for k in range(5)], (0, 32))
        # The variants shift the texture along the road, so joints differ.
        m.vertices = [v[:3] + (v[3] + 0.25 * i,) + v[4:] for v in m.vertices]
        m.write("Modifications/Road%d" % i)
    m = Mesh()
    strip(m, [(-32 * k, 64 * k) for k in range(3)], (32, 0))
    m.write("Modifications/RoadDiagonalLeft")
    m = Mesh()
    strip(m, [(32 * k, 64 * k) for k in range(3)], (32, 0))
    m.write("Modifications/RoadDiagonalRight")
    m = Mesh()
    m.quad((-32, -32, 0), (32, -32, 0), (32, 32, 0), (-32, 32, 0),
           uvs=[(0.0, 0.0), (1.0, 0.0), (1.0, 1.0), (0.0, 1.0)])
    m.write("Modifications/RoadCenter")
    # Street pieces: a paved patch around the node, one cell each way.
    for i in range(3):
        m = Mesh()
        u0 = i / 3.0
        m.quad((-32, -32, 0), (32, -32, 0), (32, 32, 0), (-32, 32, 0),
               uvs=[(u0, 0.0), (u0 + 1 / 3.0, 0.0), (u0 + 1 / 3.0, 1.0), (u0, 1.0)])
        m.write("Modifications/Streets%d" % i)


def textures():
    rng = random.Random(5)
    grain = periodic_noise(64, 3, 77, base=8)
    # Road: a band across v with soft shoulders, repeating along u.
    rows = []
    for y in range(64):
        v = y / 63.0
        d = abs(v - 0.5) * 2
        alpha = max(0.0, min(1.0, (0.62 - d) / 0.16))
        row = []
        for x in range(64):
            g = grain[y][x]
            base = (96 + 30 * g, 74 + 24 * g, 52 + 16 * g)
            if d > 0.36:
                base = tuple(c * 0.8 for c in base)
            row += [int(c) for c in base] + [int(255 * alpha)]
        rows.append(row)
    png(os.path.join(VIDEO, "Textures", "Modifications", "Road.png"), 64, 64, rows, 4)
    # Streets: three cobbled crossings, lanes along x and y through the node, fading at their ends.
    rows = []
    for y in range(64):
        row = []
        for x in range(192):
            cx = (x % 64) - 31.5
            cy = y - 31.5
            lane = min(abs(cx), abs(cy)) / 32.0
            reach = max(abs(cx), abs(cy)) / 32.0
            alpha = max(0.0, min(1.0, (0.28 - lane) / 0.08)) * max(0.0, min(1.0, (1.0 - reach) / 0.15))
            g = grain[y][x % 64]
            stone = ((x // 6 + y // 6 + (x // 64)) % 2)
            base = (148 + 30 * g + 12 * stone, 136 + 26 * g + 10 * stone, 118 + 20 * g + 8 * stone)
            if x % 6 == 0 or y % 6 == 0:
                base = tuple(c * 0.75 for c in base)
            row += [int(c) for c in base] + [int(255 * alpha)]
        rows.append(row)
    png(os.path.join(VIDEO, "Textures", "Modifications", "Streets.png"), 192, 64, rows, 4)

    def decal(name, colour_of, size=128):
        rows = []
        for y in range(size):
            row = []
            for x in range(size):
                u, v = x / (size - 1), y / (size - 1)
                r, g, b, a = colour_of(u, v)
                row += [int(max(0, min(255, r))), int(max(0, min(255, g))), int(max(0, min(255, b))),
                        int(max(0, min(255, a * 255)))]
            rows.append(row)
        png(os.path.join(VIDEO, "Textures", name + ".png"), size, size, rows, 4)

    noise = periodic_noise(128, 4, 33, base=8)

    def rim(u, v, inner, outer):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        return max(0.0, min(1.0, (outer - d) / (outer - inner)))

    def hot_springs(u, v):
        n = noise[int(v * 127)][int(u * 127)]
        d = math.hypot(u - 0.55, v - 0.45) * 2
        if d < 0.22 + 0.06 * n:
            return (70 + 40 * n, 170 + 40 * n, 190 + 30 * n, 0.95)
        ring = max(0.0, 1 - abs(d - 0.34) / 0.14)
        return (200 + 40 * n - 60 * ring, 160 + 30 * n + 20 * ring, 90 + 20 * n, rim(u, v, 0.3, 0.8) * 0.85)

    decal("Terrain/HotSprings", hot_springs)

    def fields(u, v):
        n = noise[int(v * 127)][int(u * 127)]
        # A patchwork of strips turned by plot.
        plot = (int(u * 4) + 2 * int(v * 4)) % 4
        stripe = (int((u if plot % 2 else v) * 40) % 2)
        colours = [PALETTE["hay"], PALETTE["fieldGreen"], (150, 120, 70), (110, 150, 60)]
        c = colours[plot]
        k = 0.85 + 0.15 * stripe + 0.1 * n
        edge = min(abs(u * 4 - round(u * 4)), abs(v * 4 - round(v * 4)))
        if edge < 0.04:
            c, k = (110, 90, 60), 1.0
        return (c[0] * k, c[1] * k, c[2] * k, rim(u, v, 0.55, 0.95) * 0.92)

    decal("Features/FarmFields", fields)

    def quarry(u, v):
        n = noise[int(v * 127)][int(u * 127)]
        return (120 + 50 * n, 96 + 40 * n, 70 + 30 * n, rim(u, v, 0.25, 0.7) * 0.9)

    decal("Features/MineGround", quarry)

    def creep(u, v):
        n = noise[int(v * 127)][int(u * 127)]
        vein = 1.0 if abs(math.sin(u * 23 + n * 6) * math.cos(v * 19 - n * 5)) < 0.12 else 0.0
        base = (80 + 40 * n + 100 * vein, 30 + 20 * n + 40 * vein, 90 + 40 * n + 110 * vein)
        return base + (rim(u, v, 0.3, 0.9 + 0.1 * n) * 0.9,)

    decal("Features/HiveGround", creep)

    # Particle atlases, 2 x 2 variations.
    def sprite_sheet(name, cells, cell, draw):
        size = cells * cell
        img = [[0] * (size * 4) for _ in range(size)]
        for cy in range(cells):
            for cx in range(cells):
                for y in range(cell):
                    for x in range(cell):
                        r, g, b, a = draw(cx, cy, x / (cell - 1), y / (cell - 1))
                        i = ((cx * cell + x) * 4)
                        row = img[cy * cell + y]
                        row[i:i + 4] = [int(max(0, min(255, c))) for c in (r, g, b, a * 255)]
        png(os.path.join(VIDEO, "Textures", name + ".png"), size, size, img, 4)

    puffs = [[(rng.uniform(0.3, 0.7), rng.uniform(0.3, 0.7), rng.uniform(0.12, 0.25)) for _ in range(6)]
             for _ in range(4)]

    def smoke(cx, cy, u, v):
        a = 0.0
        for px, py, r in puffs[cy * 2 + cx]:
            d = math.hypot(u - px, v - py) / r
            a = max(a, max(0.0, 1 - d * d))
        n = noise[int(v * 127)][int(u * 127)]
        return (235 + 20 * n, 235 + 20 * n, 235 + 20 * n, a * (0.6 + 0.4 * n))

    sprite_sheet("Effects/Smoke", 2, 64, smoke)

    def dust(cx, cy, u, v):
        d = math.hypot(u - 0.5, v - 0.5) * 2
        n = noise[int(v * 127)][int(u * 127)]
        a = max(0.0, 1 - d) ** 1.5 * (0.5 + 0.5 * n)
        return (240, 240, 235, a * 0.8)

    sprite_sheet("Effects/Dust", 2, 64, dust)

    # Sparks: 2 x 2 variations of 4 x 4 frames each, a crackle that flares and dies.
    def sparks(cx, cy, u, v):
        fu, fv = (u * 2) % 1.0, (v * 2) % 1.0
        variation = (int(u * 2) + 2 * int(v * 2))
        lu, lv = (fu * 4) % 1.0, (fv * 4) % 1.0
        frame = int(fu * 4) + 4 * int(fv * 4)
        life = 1 - abs(frame - 6) / 9.0
        a = 0.0
        prng = random.Random(variation * 31 + frame)
        for _ in range(3):
            angle = prng.uniform(0, math.pi)
            dx, dy = math.cos(angle), math.sin(angle)
            d = abs((lu - 0.5) * dy - (lv - 0.5) * dx)
            along = abs((lu - 0.5) * dx + (lv - 0.5) * dy)
            if along < 0.45 * life:
                a = max(a, max(0.0, 1 - d / 0.04))
        glow = max(0.0, 1 - math.hypot(lu - 0.5, lv - 0.5) * 3) * life
        return (180 + 75 * a, 210 + 45 * a, 255, min(1.0, a * life + glow * 0.6))

    sprite_sheet("Effects/Sparks", 1, 256, lambda cx, cy, u, v: sparks(cx, cy, u, v))

    # Fish: one school drawn in 8 x 8 frames, circling.
    def fish(cx, cy, u, v):
        lu, lv = (u * 8) % 1.0, (v * 8) % 1.0
        frame = int(u * 8) + 8 * int(v * 8)
        phase = 2 * math.pi * frame / 64.0
        a = 0.0
        for k in range(9):
            angle = phase + k * 2 * math.pi / 9
            r = 0.22 + 0.06 * math.sin(k * 1.7)
            px, py = 0.5 + r * math.cos(angle), 0.5 + r * math.sin(angle)
            hx, hy = -math.sin(angle), math.cos(angle)
            du, dv = lu - px, lv - py
            along = du * hx + dv * hy
            across = -du * hy + dv * hx
            if (along / 0.05) ** 2 + (across / 0.018) ** 2 < 1:
                a = 1.0
        return (30, 50, 60, a * 0.75)

    sprite_sheet("Terrain/Fish", 1, 512, fish)


SHADERS = {}


def material(name, comment, shader, textures_, queue=None, uniforms=()):
    path = os.path.join(VIDEO, "Materials", name + ".xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % comment, "<material>", "\t<bind>",
             '\t\t<shader name="%s"/>' % shader]
    for channel, (texture, uniform) in enumerate(textures_):
        lines.append('\t\t<texture name="%s" channel="%d" uniform="%s"/>' % (texture, channel, uniform))
    for kind, uname, value in uniforms:
        lines.append('\t\t<uniform type="%s" name="%s" value="%s"/>' % (kind, uname, value))
    lines += ["\t</bind>", "</material>"]
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def materials():
    lit = [("Features/Palette", "palette"), ("ShadowMapColor", "shadowMap")]
    for name, what in (("Rocks", "rocks"), ("Cities/City", "city buildings"), ("Features/Farm", "farm buildings"),
                       ("Features/Mine", "mine buildings"), ("Features/Hive", "hives"),
                       ("Features/Ruin", "ruins"), ("Features/Market", "trading posts"),
                       ("Features/CrystalField", "crystal deposits"),
                       ("Features/Shrine", "shrines"), ("Features/Workshop", "workshops"),
                       ("Features/Observatory", "observatories"), ("Features/SunkenRuin", "sunken ruins")):
        material(name, "The merged meshes of %s, coloured from the feature palette, lit and shadowed." % what,
                 "FeatureModel", lit)
    material("Vegetation", "Plant cards of the plant atlas, lit and shadowed, cut out where the atlas is clear.",
             "Vegetation", [("Features/Plants", "plants"), ("ShadowMapColor", "shadowMap")])
    material("VegetationDepth", "Plant cards in the shadow pass, cut out like their colour.", "VegetationDepth",
             [("Features/Plants", "plants")])
    material("Modifications/Road", "Roads draped on the ground.", "Road",
             [("Modifications/Road", "surface"), ("ShadowMapColor", "shadowMap")])
    material("Modifications/Streets", "City streets draped on the ground.", "Road",
             [("Modifications/Streets", "surface"), ("ShadowMapColor", "shadowMap")])
    for name, what in (("Terrain/HotSprings", "hot springs"), ("Features/FarmFields", "farm fields"),
                       ("Features/MineGround", "a mine's spoil"), ("Features/HiveGround", "a hive's creep")):
        material(name, "The ground decal of %s over the territory's ground." % what, "GroundDecal",
                 [(name, "decal"), ("ShadowMapColor", "shadowMap")])
    material("Effects/Smoke", "Smoke puffs: 2 x 2 variations.", "Particles", [("Effects/Smoke", "texture")])
    material("Effects/Dust", "Steam and dust: 2 x 2 variations.", "Particles", [("Effects/Dust", "texture")])
    material("Effects/Sparks", "Sparks: 2 x 2 variations of 4 x 4 frames.", "AnimatedParticles",
             [("Effects/Sparks", "texture")])
    material("Terrain/Fish", "A school of fish: 8 x 8 frames.", "AnimatedParticles", [("Terrain/Fish", "texture")])


if __name__ == "__main__":
    palette()
    plant_atlas()
    plants()
    buildings()
    roads()
    textures()
    materials()
