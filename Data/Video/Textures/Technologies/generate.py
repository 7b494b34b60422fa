#!/usr/bin/env python3
# Remakes the research tree's and the unit workshop's pictures: the eight
# category icons of this folder (32 by 32, white on a transparent ground,
# tinted by the tier colour of the technology that shows them), the research
# advisor's portrait (../Advisors/Research.png), the connector line's texture
# (../Line.png), the node's gradient bar (../GUI/GradientBar.png), the list
# bullet (../GUI/Bullet.png) and the six unit statistics icons that stand in
# stats lines (../Attributes/*.png, 16 by 16 in their own colours). Authoring
# tool only; the build never runs it.
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows.extend(bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a))))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                  chunk(b"IEND", b""))


def clamp8(v):
    return max(0, min(255, int(round(v * 255))))


def cover(d):
    # Coverage of a signed distance (negative inside), one soft pixel.
    return max(0.0, min(1.0, 0.5 - d))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def ring(x, y, cx, cy, r, w):
    return abs(math.hypot(x - cx, y - cy) - r) - w


def box(x, y, cx, cy, hx, hy):
    dx = abs(x - cx) - hx
    dy = abs(y - cy) - hy
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0)


def segment(x, y, ax, ay, bx, by, w):
    px, py = x - ax, y - ay
    ex, ey = bx - ax, by - ay
    h = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
    return math.hypot(px - ex * h, py - ey * h) - w


def ellipse_ring(x, y, cx, cy, a, b, angle, w):
    c, s = math.cos(angle), math.sin(angle)
    dx, dy = x - cx, y - cy
    u, v = c * dx + s * dy, -s * dx + c * dy
    k = math.hypot(u / a, v / b)
    return abs(k - 1.0) * min(a, b) - w


def polygon(x, y, points):
    # Signed distance to a closed polygon.
    d = min(segment(x, y, *points[i], *points[(i + 1) % len(points)], 0.0) for i in range(len(points)))
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return -d if inside else d


def union(*ds):
    return min(ds)


def cut(a, b):
    return max(a, -b)


def biology(x, y):
    leaf = max(circle(x, y, 10, 22, 16), circle(x, y, 22, 10, 16))
    vein = segment(x, y, 7, 25, 24, 8, 0.9)
    return union(cut(leaf, vein), segment(x, y, 4, 28, 9, 23, 1.2))


def chemistry(x, y):
    neck = box(x, y, 16, 8, 3.5, 6)
    body = polygon(x, y, [(12.5, 12), (19.5, 12), (27, 27), (5, 27)])
    rim = box(x, y, 16, 3, 6, 1.3)
    flask = union(neck, body, rim)
    bubble = union(circle(x, y, 14, 22, 1.8), circle(x, y, 19, 19, 1.3))
    return cut(flask, bubble)


def electronics(x, y):
    return polygon(x, y, [(19, 2), (7, 18), (15, 18), (12, 30), (25, 13), (17, 13), (21, 2)])


def engineering(x, y):
    angle = math.atan2(y - 16, x - 16)
    r = math.hypot(x - 16, y - 16)
    teeth = 11.5 + 2.5 * (1 if math.cos(angle * 8) > 0 else 0)
    gear = r - teeth
    return cut(gear, circle(x, y, 16, 16, 4.5))


def mathematics(x, y):
    sigma = union(segment(x, y, 8, 5, 24, 5, 1.8), segment(x, y, 8, 5, 17, 16, 1.8),
                  segment(x, y, 17, 16, 8, 27, 1.8), segment(x, y, 8, 27, 24, 27, 1.8),
                  segment(x, y, 24, 5, 24, 8, 1.8), segment(x, y, 24, 27, 24, 24, 1.8))
    return sigma


def physics(x, y):
    orbits = union(*(ellipse_ring(x, y, 16, 16, 13, 5, a, 0.9) for a in (0.0, math.pi / 3, -math.pi / 3)))
    return union(orbits, circle(x, y, 16, 16, 3.2))


def sociology(x, y):
    people = []
    for cx, cy, s in ((9, 14, 0.8), (23, 14, 0.8), (16, 11, 1.0)):
        head = circle(x, y, cx, cy - 3 * s, 3.4 * s)
        shoulders = max(circle(x, y, cx, cy + 11 * s, 7.5 * s), y - (cy + 13 * s))
        people.append(union(head, shoulders))
    return union(*people)


def strategy(x, y):
    shield = polygon(x, y, [(16, 2), (28, 7), (26, 19), (16, 30), (6, 19), (4, 7)])
    star = []
    for i in range(10):
        r = 7.5 if i % 2 == 0 else 3.2
        a = -math.pi / 2 + i * math.pi / 5
        star.append((16 + r * math.cos(a), 15.5 + r * math.sin(a)))
    return cut(shield, polygon(x, y, star))


def icon(shape):
    def pixel(x, y):
        d = shape(x, y)
        a = cover(d)
        # A faint dark outline keeps the glyph readable on light nodes.
        outline = cover(d - 1.5) * 0.55
        shade = 0.82 + 0.18 * (1.0 - y / 32.0)
        if a > 0:
            return (shade, shade, shade, max(a, outline))
        return (0.0, 0.0, 0.0, outline)
    return pixel


def advisor(x, y):
    w, h = 160.0, 200.0
    # Ground: a deep blue-green lab light falling from the top left.
    t = y / h
    glow = math.exp(-((x - 40) ** 2 + (y - 30) ** 2) / 9000.0)
    r, g, b = 0.05 + 0.08 * glow, 0.10 + 0.22 * glow - 0.04 * t, 0.18 + 0.30 * glow - 0.06 * t
    # Holographic rings of the research tree behind the figure.
    for cx, cy, rad in ((122, 52, 22), (122, 52, 14), (34, 120, 18)):
        k = cover(ring(x, y, cx, cy, rad, 0.7)) * 0.6
        r, g, b = r + 0.1 * k, g + 0.55 * k, b + 0.6 * k
    for ax, ay, bx, by in ((122, 74, 122, 96), (100, 52, 80, 52), (34, 102, 34, 80)):
        k = cover(segment(x, y, ax, ay, bx, by, 0.6)) * 0.5
        r, g, b = r + 0.1 * k, g + 0.5 * k, b + 0.55 * k
    # The figure: head, neck, lab coat with collar.
    head = circle(x, y, 80, 78, 25)
    hair = max(circle(x, y, 80, 70, 27), y - 66)
    neck = box(x, y, 80, 108, 9, 10)
    coat = max(circle(x, y, 80, 212, 86), -(y - 116))
    collar = polygon(x, y, [(62, 118), (80, 150), (98, 118), (90, 116), (80, 134), (70, 116)])
    light = max(0.0, min(1.0, 0.55 + (60 - x) / 140.0 + (90 - y) / 300.0))
    if cover(coat) > 0:
        k = cover(coat)
        cr, cg, cb = 0.78 * (0.7 + 0.3 * light), 0.84 * (0.7 + 0.3 * light), 0.88 * (0.7 + 0.3 * light)
        fold = cover(segment(x, y, 80, 150, 80, 200, 0.8)) * 0.3
        cr, cg, cb = cr - fold, cg - fold, cb - fold
        r, g, b = r + (cr - r) * k, g + (cg - g) * k, b + (cb - b) * k
    if cover(collar) > 0:
        k = cover(collar)
        r, g, b = r + (0.16 - r) * k, g + (0.30 - g) * k, b + (0.42 - b) * k
    for part, tone in ((neck, 0.82), (head, 1.0)):
        k = cover(part)
        if k > 0:
            s = tone * (0.65 + 0.35 * light)
            r, g, b = r + (0.86 * s - r) * k, g + (0.66 * s - g) * k, b + (0.52 * s - b) * k
    k = cover(hair)
    if k > 0:
        r, g, b = r + (0.30 - r) * k, g + (0.30 - g) * k, b + (0.33 - b) * k
    # Eyes and spectacles with a blue glint.
    for ex in (70, 90):
        k = cover(ring(x, y, ex, 80, 6.5, 0.9))
        r, g, b = r + (0.1 - r) * k, g + (0.12 - g) * k, b + (0.15 - b) * k
        k = cover(circle(x, y, ex, 80, 1.8))
        r, g, b = r + (0.1 - r) * k, g + (0.1 - g) * k, b + (0.12 - b) * k
        k = cover(circle(x, y, ex - 2.5, 77.5, 1.2)) * 0.8
        r, g, b = r + (0.7 - r) * k, g + (0.95 - g) * k, b + (1.0 - b) * k
    k = cover(segment(x, y, 76.5, 80, 83.5, 80, 0.7))
    r, g, b = r + (0.1 - r) * k, g + (0.12 - g) * k, b + (0.15 - b) * k
    k = cover(segment(x, y, 73, 93, 87, 93, 0.7)) * 0.7
    r, g, b = r + (0.45 - r) * k, g + (0.25 - g) * k, b + (0.2 - b) * k
    # A tablet in the hand glowing with the tree.
    tablet = box(x, y, 112, 170, 16, 11)
    k = cover(tablet)
    if k > 0:
        inner = cover(box(x, y, 112, 170, 13.5, 8.5))
        tr, tg, tb = 0.12 + 0.2 * inner, 0.25 + 0.55 * inner, 0.3 + 0.6 * inner
        for lx in (104, 112, 120):
            q = cover(box(x, y, lx, 170, 2.5, 1.5)) * inner
            tr, tg, tb = tr + 0.6 * q, tg + 0.4 * q, tb + 0.3 * q
        r, g, b = r + (tr - r) * k, g + (tg - g) * k, b + (tb - b) * k
    # Frame vignette.
    edge = min(x, y, w - x, h - y)
    v = 0.55 + 0.45 * min(1.0, edge / 18.0)
    return (r * v, g * v, b * v, 1.0)


def line(x, y):
    # Along u the line is even; across v a bright core and soft edges.
    v = y / 16.0
    d = abs(2.0 * v - 1.0)
    a = max(0.0, 1.0 - d * d) ** 1.5
    core = max(0.0, 1.0 - d * 3.0)
    s = 0.85 + 0.15 * core
    return (s, s, s, a)


def gradient_bar(x, y):
    t = y / 64.0
    a = math.sin(math.pi * t) ** 0.7
    return (1.0, 1.0, 1.0, a)


def bullet(x, y):
    d = abs(x - 8) + abs(y - 8) - 4.5
    a = cover(d)
    s = 0.8 + 0.2 * (1 - y / 16)
    return (s, s, s, a)


def attribute(shape, rgb):
    # Drawn at 32 by 32 and averaged down to 16 by 16.
    def pixel(x, y):
        total = [0.0, 0.0, 0.0, 0.0]
        for sy in (0.25, 0.75):
            for sx in (0.25, 0.75):
                px, py = (x - 0.5 + sx) * 2.0, (y - 0.5 + sy) * 2.0
                d = shape(px, py)
                a = cover(d / 1.0)
                outline = cover(d - 2.0) * 0.8
                shade = 0.75 + 0.25 * (1.0 - py / 32.0)
                if a > 0:
                    col = (rgb[0] * shade, rgb[1] * shade, rgb[2] * shade, max(a, outline))
                    col = tuple(c * a for c in col[:3]) + (col[3],)
                else:
                    col = (0.0, 0.0, 0.0, outline)
                for i in range(4):
                    total[i] += col[i] / 4.0
        a = total[3]
        if a > 0:
            return (total[0] / a, total[1] / a, total[2] / a, a)
        return (0.0, 0.0, 0.0, 0.0)
    return pixel


def power(x, y):
    # A burst: an eight-pointed star.
    points = []
    for i in range(16):
        r = 14 if i % 2 == 0 else 6
        a = -math.pi / 2 + i * math.pi / 8
        points.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    return polygon(x, y, points)


def movement(x, y):
    chevron = lambda ox: union(segment(x, y, ox, 6, ox + 9, 16, 2.6), segment(x, y, ox + 9, 16, ox, 26, 2.6))
    return union(chevron(5), chevron(15))


def sight(x, y):
    eye = max(circle(x, y, 16, 28, 18), circle(x, y, 16, 4, 18))
    return cut(eye, cut(circle(x, y, 16, 16, 7), circle(x, y, 16, 16, 3.5)))


def rank(x, y):
    stripe = lambda oy: union(segment(x, y, 4, oy, 16, oy - 8, 2.4), segment(x, y, 16, oy - 8, 28, oy, 2.4))
    return union(stripe(16), stripe(27))


def upkeep(x, y):
    coin = circle(x, y, 16, 16, 13)
    return cut(coin, union(ring(x, y, 16, 16, 9.5, 1.0), box(x, y, 16, 16, 1.6, 6)))


def production(x, y):
    head = box(x, y, 16, 8, 11, 4.5)
    handle = box(x, y, 16, 20, 2.8, 10)
    return union(head, handle)


def main():
    for name, shape in (("Biology", biology), ("Chemistry", chemistry), ("Electronics", electronics),
                        ("Engineering", engineering), ("Mathematics", mathematics), ("Physics", physics),
                        ("Sociology", sociology), ("Strategy", strategy)):
        write_png(os.path.join(HERE, name + ".png"), 32, 32, icon(shape))
    write_png(os.path.join(HERE, "..", "Advisors", "Research.png"), 160, 200, advisor)
    write_png(os.path.join(HERE, "..", "Line.png"), 64, 16, line)
    write_png(os.path.join(HERE, "..", "GUI", "GradientBar.png"), 4, 64, gradient_bar)
    write_png(os.path.join(HERE, "..", "GUI", "Bullet.png"), 16, 16, bullet)
    folder = os.path.join(HERE, "..", "Attributes")
    os.makedirs(folder, exist_ok=True)
    for name, shape, rgb in (("Power", power, (1.0, 0.42, 0.25)), ("Movement", movement, (0.45, 0.9, 0.35)),
                             ("Sight", sight, (0.5, 0.8, 1.0)), ("Rank", rank, (1.0, 0.82, 0.3)),
                             ("Upkeep", upkeep, (1.0, 0.7, 0.2)), ("Production", production, (0.85, 0.6, 0.35))):
        write_png(os.path.join(folder, name + ".png"), 16, 16, attribute(shape, rgb))


if __name__ == "__main__":
    main()
