#!/usr/bin/env python3
# Remakes the 64 by 64 icons that the world's definitions name for unit types,
# weapons, armours, devices, buildings and operations: a round emblem whose rim
# and ground take the kind's colours, with a pictogram of the definition's
# category in the middle and, for the numbered designs, one pip per tier.
# Reads the categories from Data/World. Authoring tool only; the build never
# runs it.
import math
import os
import re
import struct
import xml.etree.ElementTree as ET
import zlib

SIZE = 64
SAMPLES = 3
HERE = os.path.dirname(os.path.abspath(__file__))
WORLD = os.path.join(HERE, "..", "..", "World")


# Shapes: each gives its bounding box and whether a point lies inside.
def circle(cx, cy, r):
    return ((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r)


def ellipse(cx, cy, rx, ry):
    return ((cx - rx, cy - ry, cx + rx, cy + ry), lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0)


def rect(x0, y0, x1, y1):
    return ((x0, y0, x1, y1), lambda x, y: x0 <= x <= x1 and y0 <= y <= y1)


def ring(cx, cy, r0, r1):
    return ((cx - r1, cy - r1, cx + r1, cy + r1), lambda x, y: r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1)


def poly(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]

    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result

    return ((min(xs), min(ys), max(xs), max(ys)), inside)


def line(x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= w * w / 4.0

    return ((min(x0, x1) - w, min(y0, y1) - w, max(x0, x1) + w, max(y0, y1) + w), inside)


class Canvas:
    def __init__(self):
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(SIZE * SIZE)]

    def fill(self, shape, color):
        (bx0, by0, bx1, by1), inside = shape
        r, g, b, a = [c / 255.0 for c in color]
        for py in range(max(0, int(by0) - 1), min(SIZE, int(by1) + 2)):
            for px in range(max(0, int(bx0) - 1), min(SIZE, int(bx1) + 2)):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES):
                            hits += 1
                if hits == 0:
                    continue
                alpha = a * hits / (SAMPLES * SAMPLES)
                p = self.pixels[py * SIZE + px]
                out = alpha + p[3] * (1.0 - alpha)
                for k, c in enumerate((r, g, b)):
                    p[k] = (c * alpha + p[k] * p[3] * (1.0 - alpha)) / out if out > 0.0 else 0.0
                p[3] = out

    def write(self, path):
        rows = bytearray()
        for y in range(SIZE):
            rows.append(0)
            for x in range(SIZE):
                rows.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in self.pixels[y * SIZE + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                      chunk(b"IEND", b""))


WHITE = (245, 245, 240, 255)
DARK = (30, 30, 34, 255)


# Pictograms, drawn in white on the emblem's ground.
def trooper(c):
    c.fill(circle(32, 19, 6), WHITE)
    c.fill(poly([(22, 27), (42, 27), (40, 44), (24, 44)]), WHITE)
    c.fill(line(42, 30, 50, 22, 3), WHITE)


def atv(c):
    c.fill(poly([(14, 36), (20, 26), (40, 26), (50, 34), (50, 40), (14, 40)]), WHITE)
    c.fill(circle(21, 42, 6), DARK)
    c.fill(circle(21, 42, 4), WHITE)
    c.fill(circle(43, 42, 6), DARK)
    c.fill(circle(43, 42, 4), WHITE)


def tank(c):
    c.fill(poly([(12, 38), (16, 46), (48, 46), (52, 38)]), WHITE)
    c.fill(rect(18, 30, 46, 38), WHITE)
    c.fill(ellipse(30, 28, 9, 5), WHITE)
    c.fill(line(36, 27, 52, 23, 3), WHITE)


def mech(c):
    c.fill(rect(22, 16, 42, 32), WHITE)
    c.fill(line(26, 32, 20, 48, 5), WHITE)
    c.fill(line(38, 32, 44, 48, 5), WHITE)
    c.fill(line(42, 22, 52, 22, 4), WHITE)
    c.fill(rect(27, 20, 37, 24), DARK)


def aircraft(c):
    c.fill(poly([(32, 12), (36, 24), (52, 34), (52, 38), (36, 34), (35, 46), (40, 50), (24, 50), (29, 46), (28, 34),
                 (12, 38), (12, 34), (28, 24)]), WHITE)


def watercraft(c):
    c.fill(poly([(12, 36), (52, 36), (44, 46), (18, 46)]), WHITE)
    c.fill(rect(24, 28, 40, 36), WHITE)
    c.fill(line(30, 30, 30, 16, 3), WHITE)


def transport(c):
    watercraft(c)
    c.fill(rect(18, 24, 46, 34), WHITE)
    c.fill(line(18, 29, 46, 29, 1.5), DARK)


def colonizer(c):
    c.fill(poly([(32, 12), (48, 26), (48, 48), (16, 48), (16, 26)]), WHITE)
    c.fill(rect(28, 36, 36, 48), DARK)


def former(c):
    c.fill(line(20, 46, 40, 22, 4), WHITE)
    c.fill(poly([(30, 14), (50, 30), (46, 34), (26, 18)]), WHITE)


def creature(c):
    c.fill(ellipse(32, 34, 10, 13), WHITE)
    c.fill(circle(32, 19, 6), WHITE)
    for dy in (-6, 0, 6):
        c.fill(line(22, 34 + dy, 12, 30 + dy * 1.5, 2.5), WHITE)
        c.fill(line(42, 34 + dy, 52, 30 + dy * 1.5, 2.5), WHITE)
    c.fill(line(29, 14, 25, 8, 2), WHITE)
    c.fill(line(35, 14, 39, 8, 2), WHITE)


def crown(c):
    c.fill(poly([(24, 12), (28, 4), (32, 10), (36, 4), (40, 12)]), (250, 210, 90, 255))


def winged(c):
    c.fill(ellipse(18, 26, 10, 5), (255, 255, 255, 170))
    c.fill(ellipse(46, 26, 10, 5), (255, 255, 255, 170))
    c.fill(ellipse(32, 34, 7, 13), WHITE)
    c.fill(circle(32, 19, 5), WHITE)


def queen_flyer(c):
    winged(c)
    crown(c)


def bug_queen(c):
    creature(c)
    crown(c)


def spitter(c):
    creature(c)
    c.fill(circle(32, 19, 3), (120, 200, 60, 255))


def burrower(c):
    creature(c)
    c.fill(rect(10, 46, 54, 50), (90, 60, 30, 255))


def fish(c):
    c.fill(ellipse(30, 32, 16, 9), WHITE)
    c.fill(poly([(44, 32), (54, 22), (54, 42)]), WHITE)
    c.fill(poly([(26, 24), (32, 14), (36, 24)]), WHITE)
    c.fill(circle(21, 30, 2), DARK)


def serpent(c):
    for i in range(7):
        x = 12 + i * 6
        y = 34 + 8 * math.sin(i * 1.1)
        c.fill(circle(x, y, 6 - i * 0.4), WHITE)
    c.fill(circle(12, 30, 7), WHITE)
    c.fill(circle(10, 28, 1.8), DARK)


def turtle(c):
    c.fill(ellipse(32, 34, 17, 12), WHITE)
    c.fill(circle(14, 30, 5), WHITE)
    for x, y in ((22, 44), (42, 44)):
        c.fill(ellipse(x, y, 4, 3), WHITE)
    c.fill(ring(32, 33, 6, 7.5), DARK)


def giant(c):
    c.fill(circle(32, 14, 6), WHITE)
    c.fill(poly([(18, 22), (46, 22), (42, 38), (22, 38)]), WHITE)
    c.fill(line(22, 36, 20, 52, 6), WHITE)
    c.fill(line(42, 36, 44, 52, 6), WHITE)
    c.fill(line(18, 24, 10, 40, 5), WHITE)
    c.fill(line(46, 24, 54, 40, 5), WHITE)


CREATURE_PICTURES = {"BugQueen": bug_queen, "SpitterBug": spitter, "Burrower": burrower, "Flyer": winged,
                     "QueenFlyer": queen_flyer, "Shark": fish, "Leviathan": serpent, "Aspidoch": turtle,
                     "Giant": giant}


def bullet(c):
    c.fill(poly([(20, 24), (40, 24), (50, 32), (40, 40), (20, 40)]), WHITE)
    c.fill(rect(14, 24, 18, 40), WHITE)


def crosshair(c):
    c.fill(ring(32, 32, 13, 16), WHITE)
    for x0, y0, x1, y1 in ((32, 10, 32, 24), (32, 40, 32, 54), (10, 32, 24, 32), (40, 32, 54, 32)):
        c.fill(line(x0, y0, x1, y1, 3), WHITE)


def flame(c):
    c.fill(poly([(32, 10), (44, 28), (46, 40), (40, 50), (24, 50), (18, 40), (22, 30), (28, 34)]), WHITE)
    c.fill(ellipse(33, 42, 5, 7), (240, 150, 40, 255))


def missile(c):
    c.fill(poly([(48, 16), (40, 32), (28, 44), (20, 36), (32, 24)]), WHITE)
    c.fill(poly([(26, 34), (16, 34), (12, 42), (22, 40)]), WHITE)
    c.fill(poly([(30, 38), (30, 48), (22, 52), (24, 42)]), WHITE)


def shell(c):
    c.fill(poly([(22, 50), (22, 26), (32, 12), (42, 26), (42, 50)]), WHITE)
    c.fill(rect(22, 42, 42, 45), DARK)


def artillery(c):
    shell(c)
    c.fill(line(12, 18, 18, 24, 2.5), WHITE)
    c.fill(line(52, 18, 46, 24, 2.5), WHITE)


def laser(c):
    c.fill(line(12, 44, 52, 20, 5), WHITE)
    c.fill(line(12, 44, 52, 20, 2), (120, 220, 255, 255))
    c.fill(circle(52, 20, 5), WHITE)


def flak(c):
    points = []
    for i in range(16):
        r = 20 if i % 2 == 0 else 9
        a = math.pi * 2 * i / 16
        points.append((32 + r * math.cos(a), 32 + r * math.sin(a)))
    c.fill(poly(points), WHITE)


def acid(c):
    c.fill(poly([(32, 12), (42, 32), (32, 50), (22, 32)]), WHITE)
    c.fill(circle(32, 38, 10), WHITE)
    c.fill(circle(28, 36, 3), (120, 200, 60, 255))


def claw(c):
    for dx in (-10, 0, 10):
        c.fill(poly([(32 + dx - 4, 48), (32 + dx + 4, 48), (32 + dx + 8, 14), (32 + dx + 2, 22)]), WHITE)


def empty(c):
    c.fill(ring(32, 32, 12, 16), WHITE)
    c.fill(line(22, 42, 42, 22, 4), WHITE)


def shield(c):
    c.fill(poly([(32, 12), (48, 18), (46, 36), (32, 52), (18, 36), (16, 18)]), WHITE)
    c.fill(line(32, 18, 32, 44, 2.5), DARK)


def plating(c):
    shield(c)
    c.fill(line(20, 28, 44, 28, 2.5), DARK)


def scanner(c):
    c.fill(ring(32, 34, 16, 19), WHITE)
    c.fill(ring(32, 34, 8, 11), WHITE)
    c.fill(line(32, 34, 46, 18, 3), WHITE)
    c.fill(circle(32, 34, 3), WHITE)


def healing(c):
    c.fill(rect(27, 14, 37, 50), WHITE)
    c.fill(rect(14, 27, 50, 37), WHITE)


def converter(c):
    c.fill(ring(32, 32, 11, 16), WHITE)
    c.fill(poly([(44, 12), (52, 26), (38, 24)]), WHITE)
    c.fill(poly([(20, 52), (12, 38), (26, 40)]), WHITE)


def building(roof):
    def draw(c):
        c.fill(rect(16, 28, 48, 50), WHITE)
        c.fill(poly([(12, 30), (32, 14), (52, 30)]), WHITE)
        roof(c)
    return draw


def mark_star(c):
    points = []
    for i in range(10):
        r = 8 if i % 2 == 0 else 3.5
        a = -math.pi / 2 + math.pi * 2 * i / 10
        points.append((32 + r * math.cos(a), 39 + r * math.sin(a)))
    c.fill(poly(points), DARK)


def mark_leaf(c):
    c.fill(ellipse(32, 39, 5, 8), (70, 150, 60, 255))
    c.fill(line(32, 33, 32, 47, 1.5), DARK)


def mark_flask(c):
    c.fill(poly([(29, 31), (35, 31), (35, 36), (40, 47), (24, 47), (29, 36)]), DARK)


def mark_gear(c):
    c.fill(circle(32, 39, 7), DARK)
    c.fill(circle(32, 39, 3), WHITE)
    for i in range(8):
        a = math.pi * 2 * i / 8
        c.fill(line(32 + 6 * math.cos(a), 39 + 6 * math.sin(a), 32 + 9.5 * math.cos(a), 39 + 9.5 * math.sin(a), 3),
               DARK)


def mark_target(c):
    c.fill(ring(32, 39, 5, 8), DARK)
    c.fill(circle(32, 39, 2.5), DARK)


def mark_dish(c):
    c.fill(ring(32, 42, 8, 11), DARK)
    c.fill(rect(20, 42, 44, 54), WHITE)
    c.fill(line(32, 42, 38, 34, 2), DARK)


def mark_pod(c):
    c.fill(poly([(32, 30), (40, 40), (36, 48), (28, 48), (24, 40)]), DARK)


def mark_hole(c):
    c.fill(circle(32, 39, 8), DARK)
    c.fill(ring(32, 39, 3, 4.5), (150, 90, 220, 255))


def mark_radiation(c):
    c.fill(circle(32, 39, 2.5), DARK)
    for i in range(3):
        a = -math.pi / 2 + math.pi * 2 * i / 3
        c.fill(poly([(32 + 4 * math.cos(a - 0.5), 39 + 4 * math.sin(a - 0.5)),
                     (32 + 10 * math.cos(a - 0.5), 39 + 10 * math.sin(a - 0.5)),
                     (32 + 10 * math.cos(a + 0.5), 39 + 10 * math.sin(a + 0.5)),
                     (32 + 4 * math.cos(a + 0.5), 39 + 4 * math.sin(a + 0.5))]), DARK)


def satellite(c):
    c.fill(rect(27, 27, 37, 37), WHITE)
    c.fill(rect(10, 28, 24, 36), WHITE)
    c.fill(rect(40, 28, 54, 36), WHITE)
    c.fill(line(24, 32, 40, 32, 2), WHITE)
    c.fill(line(32, 37, 32, 46, 2), WHITE)
    c.fill(ellipse(32, 48, 6, 2.5), WHITE)


def pod(c):
    c.fill(poly([(32, 12), (44, 28), (44, 42), (20, 42), (20, 28)]), WHITE)
    c.fill(line(22, 42, 16, 52, 3), WHITE)
    c.fill(line(42, 42, 48, 52, 3), WHITE)


def drop_pod(c):
    pod(c)
    c.fill(line(32, 4, 32, 10, 2), WHITE)
    c.fill(circle(32, 30, 4), DARK)


def black_hole(c):
    c.fill(ring(32, 32, 10, 20), WHITE)
    c.fill(circle(32, 32, 9), DARK)
    c.fill(ring(32, 32, 13, 14.5), (150, 90, 220, 255))


def nanites(c):
    for x, y in ((22, 22), (42, 22), (32, 34), (22, 44), (42, 44)):
        c.fill(circle(x, y, 5), WHITE)
    for x0, y0, x1, y1 in ((22, 22, 32, 34), (42, 22, 32, 34), (22, 44, 32, 34), (42, 44, 32, 34)):
        c.fill(line(x0, y0, x1, y1, 2), WHITE)


def chevrons(c):
    for y in (18, 30, 42):
        c.fill(poly([(16, y + 6), (32, y - 4), (48, y + 6), (48, y + 11), (32, y + 1), (16, y + 11)]), WHITE)


def drill(c):
    c.fill(rect(26, 10, 38, 26), WHITE)
    c.fill(poly([(24, 26), (40, 26), (32, 54)]), WHITE)
    for y in (32, 40):
        c.fill(line(27, y, 37, y + 4, 2), DARK)


# Emblem colours by kind: rim, ground.
KINDS = {
    "Units": ((24, 52, 84, 255), (52, 104, 150, 255)),
    "Creatures": ((70, 40, 20, 255), (140, 86, 36, 255)),
    "Weapons": ((90, 30, 28, 255), (160, 58, 50, 255)),
    "Armors": ((50, 54, 60, 255), (110, 118, 128, 255)),
    "Devices": ((30, 70, 56, 255), (50, 130, 104, 255)),
    "Buildings": ((80, 64, 24, 255), (160, 130, 52, 255)),
    "Operations": ((56, 30, 80, 255), (104, 64, 150, 255)),
}

UNIT_PICTURES = {"Trooper": trooper, "ATV": atv, "Tank": tank, "Mech": mech, "Aircraft": aircraft,
                 "Watercraft": watercraft, "Transport": transport, "Colonizer": colonizer, "Former": former,
                 "Creature": creature}
WEAPON_PICTURES = {"Automatic": bullet, "Sniper": crosshair, "Flame": flame, "Missile": missile, "Cannon": shell,
                   "Artillery": artillery, "Laser": laser, "Flak": flak, "Acid": acid, "None": empty}
OPERATION_PICTURES = {"Satellite": satellite, "ColonyPod": pod, "DropPod": drop_pod, "BlackHole": black_hole,
                      "NanoRobots": nanites, "Promotion": chevrons, "Missile": missile}
BUILDING_MARKS = {"Headquarters": mark_star, "HydroponicFarm": mark_leaf, "Laboratory": mark_flask,
                  "Workshop": mark_gear, "TrainingGround": mark_target, "SurveyStation": mark_dish,
                  "DropBay": mark_pod, "BlackHoleBuilding": mark_hole, "NukeBuilding": mark_radiation}
DEVICE_PICTURES = {"Scanner": scanner, "HealAreaAlien": healing, "ConvertNative": converter}
ARMOR_PICTURES = {"Armor0": shield, "Armor3": shield, "Plating": plating}
# Operations whose category is not its picture.
OPERATION_NAMES = {"Drill": drill, "FieldMedics": healing}


def emblem(kind, picture, tier, path):
    rim, ground = KINDS[kind]
    c = Canvas()
    c.fill(circle(33, 34, 30), (0, 0, 0, 110))
    c.fill(circle(32, 32, 30), rim)
    c.fill(circle(32, 32, 26.5), ground)
    c.fill(ellipse(32, 20, 20, 10), (255, 255, 255, 40))
    picture(c)
    if tier is not None:
        for i in range(tier + 1):
            c.fill(circle(32 + (i - tier / 2.0) * 8, 56, 2.6), (250, 210, 90, 255))
    c.write(path)


def definitions(folder):
    for name in sorted(os.listdir(os.path.join(WORLD, folder))):
        if name.endswith(".xml"):
            root = ET.parse(os.path.join(WORLD, folder, name)).getroot()
            yield root


def tier_of(icon):
    found = re.search(r"(\d)$", icon)
    return int(found.group(1)) if found else None


def main():
    made = set()

    def make(icon, kind, picture, tier):
        if icon in made:
            return
        made.add(icon)
        emblem(kind, picture, tier, os.path.join(HERE, icon + ".png"))

    for root in definitions("Units"):
        category = root.get("category")
        picture = UNIT_PICTURES[category]
        if category == "Creature":
            picture = CREATURE_PICTURES.get(root.get("icon").split("/")[-1], picture)
        make(root.get("icon"), "Creatures" if category == "Creature" else "Units", picture,
             None if category == "Creature" else tier_of(root.get("icon")))
    for root in definitions("Weapons"):
        category = root.get("category")
        creature = all(branch.get("unitCategory") == "Creature" for branch in root.iter("branch"))
        picture = claw if creature and category in ("None", "Automatic") else WEAPON_PICTURES[category]
        icons = {root.get("icon")} | {branch.get("icon") for branch in root.iter("branch")}
        for icon in sorted(i for i in icons if i):
            make(icon, "Weapons", picture, None if creature else tier_of(icon))
    for root in definitions("Armors"):
        icon = root.get("icon")
        if icon:
            make(icon, "Armors", ARMOR_PICTURES[icon.split("/")[-1]], tier_of(icon))
    for root in definitions("Devices"):
        icon = root.get("icon")
        if icon:
            make(icon, "Devices", DEVICE_PICTURES[icon.split("/")[-1]], None)
    for root in definitions("Buildings"):
        icon = root.get("icon")
        if icon:
            make(icon, "Buildings", building(BUILDING_MARKS[icon.split("/")[-1]]), None)
    for root in definitions("Operations"):
        icon = root.get("icon")
        if not icon:
            continue
        name = icon.split("/")[-1]
        make(icon, "Operations", OPERATION_NAMES.get(name, OPERATION_PICTURES.get(root.get("category"))), None)
    print(len(made), "icons")


main()
