#!/usr/bin/env python3
"""Writes the weapons' and operations' data: one skinned mesh and one
material per weapon model (../Video/Meshes/Weapons/, ../Video/Materials/
Weapons/), whose bones "Muzzle0", "Muzzle1", ... are the muzzles; the muzzle
flash mesh, the effect materials and their frame atlases (../Video/Textures/
Effects/); the drop pod (a skinned mesh that opens its four petals) and the
missile of the operations (../Video/*/Operations/); and the weapon sounds and
state records of the weapon types (../World/Weapons/) and of the pods
(../World/Operations/).

A weapon model sits at the tip of its unit's barrel, pointing along +x; its
vertex colours carry the paint and their alpha marks the faction-coloured
parts. Run once; the results are committed.
"""
import math
import os
import re
import subprocess
import tempfile

from generate import png
from generate_units import (CHITIN, DARK, EYE, FACTION, FLESH, GLASS, STEEL, atlas, clamp, fire, identity,
                            multiply, rotation, soft, text, translation)

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..")
VIDEO = os.path.join(DATA, "Video")
HOT = (1.0, 0.55, 0.15, 0.0)
BRASS = (0.7, 0.58, 0.3, 0.0)


class Mesh:
    """A skinned mesh of boxes, each bound to one named bone."""

    def __init__(self, bones):
        self.bones = list(bones)
        self.joints = {}
        self.vertices = []

    def box(self, centre, size, paint, bone=None):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        faces = [
            ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),
            ((-1, 1, -1), (-1, -1, -1), (-1, -1, 1), (-1, 1, 1)),
            ((1, 1, -1), (-1, 1, -1), (-1, 1, 1), (1, 1, 1)),
            ((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)),
            ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)),
            ((-1, 1, -1), (1, 1, -1), (1, -1, -1), (-1, -1, -1)),
        ]
        index = self.bones.index(bone) if bone else 0
        for face in faces:
            p = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sx, sy, sz in face]
            u = [p[1][k] - p[0][k] for k in range(3)]
            v = [p[3][k] - p[0][k] for k in range(3)]
            n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            n = [c / length for c in n]
            for k in (0, 1, 2, 2, 3, 0):
                self.vertices.append((p[k], index, n, paint))

    def barrel(self, start, length, width, paint, y=0.0, z=0.0):
        """A square tube along +x from start."""
        self.box((start + length / 2, y, z), (length, width, width), paint)

    def write(self, name, skinned=True):
        path = os.path.join(VIDEO, "Meshes", name + ".xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        lines = ['<?xml version="1.0" encoding="utf-8"?>', '<mesh version="1.0">']
        if skinned:
            lines.append('\t<bones count="%d">' % len(self.bones))
            for b in self.bones:
                lines.append("%s %s" % (b, text(translation(*self.joints.get(b, (0, 0, 0))))))
            lines += ["\t</bones>", "\t<vertexLayout>", "vertexPosition 3", "vertexBoneWeights 4",
                      "vertexBoneIndices 4", "vertexNormal 3", "vertexColor 4", "\t</vertexLayout>"]
        else:
            lines += ["\t<vertexLayout>", "vertexPosition 3", "vertexNormal 3", "vertexColor 4", "\t</vertexLayout>"]
        lines.append('\t<vertices count="%d">' % len(self.vertices))
        for p, bone, n, paint in self.vertices:
            values = list(p) + ([1, 0, 0, 0, bone, 0, 0, 0] if skinned else []) + n + list(paint)
            lines.append(" ".join("%g" % round(v, 4) for v in values))
        lines += ["\t</vertices>", "</mesh>", ""]
        with open(path, "w") as out:
            out.write("\n".join(lines))


def muzzles(m, points):
    m.bones = ["Muzzle%d" % i for i in range(len(points))]
    for i, p in enumerate(points):
        m.joints["Muzzle%d" % i] = p


# Weapon models, by the mesh names the weapon types give.
def cannon(m, twin=False, bore=6.0):
    m.box((2, 0, 0), (6, bore + 2, bore + 2), DARK)
    if twin:
        for y in (-3.2, 3.2):
            m.barrel(0, 10, 3.2, STEEL, y=y)
            m.box((10, y, 0), (2, 4.2, 4.2), DARK)
        muzzles(m, [(11.5, -3.2, 0), (11.5, 3.2, 0)])
    else:
        m.barrel(0, 9, bore * 0.7, STEEL)
        m.box((9.5, 0, 0), (3, bore + 1, bore * 0.8), DARK)
        muzzles(m, [(11.5, 0, 0)])


def artillery(m, long=16.0):
    m.box((1, 0, 0), (5, 8, 8), FACTION)
    m.barrel(0, long, 4.5, STEEL)
    m.box((long, 0, 0), (3, 6.5, 6.5), DARK)
    muzzles(m, [(long + 2, 0, 0)])


def gatling(m, guns=1):
    points = []
    for g in range(guns):
        y = (g - (guns - 1) / 2) * 7
        m.box((1, y, 0), (5, 5.5, 5.5), DARK)
        for a in range(3):
            angle = 2 * math.pi * a / 3
            m.barrel(2, 9, 1.4, STEEL, y=y + 1.5 * math.cos(angle), z=1.5 * math.sin(angle))
        m.box((8, y, 0), (1.5, 5, 5), DARK)
        points.append((11.5, y, 0))
    muzzles(m, points)


def flak(m):
    m.box((1, 0, 0), (6, 12, 7), FACTION)
    points = []
    for y in (-4, -1.3, 1.3, 4):
        m.barrel(3, 11, 1.8, STEEL, y=y, z=1)
        points.append((14.5, y, 1))
    muzzles(m, points)


def flamer(m, big=False):
    s = 1.3 if big else 1.0
    m.box((-1, 0, -2 * s), (7 * s, 5 * s, 5 * s), FACTION)
    m.barrel(2, 7 * s, 2.2 * s, DARK)
    m.box((9 * s + 1, 0, 0), (2, 3.4 * s, 3.4 * s), HOT)
    muzzles(m, [(10 * s + 2, 0, 0)])


def laser(m, level=0):
    m.box((1, 0, 0), (6, 7, 7), DARK)
    m.barrel(3, 6 + 2 * level, 3, STEEL)
    for k in range(level + 1):
        m.box((5 + 2.5 * k, 0, 0), (1.2, 5, 5), FACTION)
    m.box((9 + 2 * level, 0, 0), (1.5, 3.6, 3.6), GLASS)
    muzzles(m, [(10.5 + 2 * level, 0, 0)])


def pod(m, tubes, columns=2):
    rows = (tubes + columns - 1) // columns
    m.box((3, 0, 0), (10, columns * 4 + 2, rows * 4 + 2), FACTION)
    points = []
    for t in range(tubes):
        y = (t % columns - (columns - 1) / 2) * 4
        z = (t // columns - (rows - 1) / 2) * 4
        m.box((8.3, y, z), (0.8, 3, 3), DARK)
        points.append((9, y, z))
    muzzles(m, points)


def rifle(m, long=False):
    length = 14 if long else 8
    m.box((0, 0, -1), (5, 2.4, 3.5), DARK)
    m.barrel(1, length, 1.2, STEEL)
    if long:
        m.box((3, 0, 1.8), (5, 1.6, 1.6), GLASS)
    muzzles(m, [(length + 1.5, 0, 0)])


def jaws(m, colour=CHITIN, size=1.0, spit=0):
    """A creature's mouth parts; spitters get acid glands as muzzles."""
    m.box((1 * size, 0, 0), (5 * size, 7 * size, 5 * size), colour)
    for y in (-2.5, 2.5):
        m.box((5 * size, y * size, -1 * size), (5 * size, 1.6 * size, 1.6 * size), FLESH)
    points = []
    for i in range(spit):
        y = (i - (spit - 1) / 2) * 3 * size
        m.box((5 * size, y, 2 * size), (2.5 * size, 2.2 * size, 2.2 * size), (0.55, 0.85, 0.2, 0.0))
        points.append((7 * size, y, 2 * size))
    m.box((3 * size, 0, 2.8 * size), (1.2 * size, 1.2 * size, 1.2 * size), EYE)
    muzzles(m, points or [(7 * size, 0, 0)])


WEAPONS = {
    "Cannon": lambda m: cannon(m), "Cannon0": lambda m: cannon(m, bore=5.0), "Cannon1": lambda m: cannon(m, True),
    "Artillery0": lambda m: artillery(m), "Artillery2": lambda m: artillery(m, 22.0),
    "Automatic0": lambda m: gatling(m), "Automatic1": lambda m: gatling(m), "Automatic2": lambda m: gatling(m, 2),
    "Flak2": flak, "Flame1": lambda m: flamer(m), "Flame2": lambda m: flamer(m, True),
    "Laser0": lambda m: laser(m, 0), "Laser1": lambda m: laser(m, 1), "Laser2": lambda m: laser(m, 2),
    "Missile0": lambda m: pod(m, 2), "Missile1": lambda m: pod(m, 3, 3), "Missile2": lambda m: pod(m, 4),
    "Rocket": lambda m: pod(m, 2, 1), "Rifle": lambda m: rifle(m), "Sniper0": lambda m: rifle(m, True),
    "Sniper1": lambda m: rifle(m, True),
    "Aspidoch": lambda m: jaws(m, CHITIN, 1.4), "Bug0": lambda m: jaws(m), "Flyer": lambda m: jaws(m, CHITIN, 0.8),
    "Giant": lambda m: jaws(m, FLESH, 2.0), "Leviathan": lambda m: jaws(m, (0.2, 0.35, 0.45, 0.0), 2.2),
    "QueenFlyer": lambda m: jaws(m, CHITIN, 1.5), "Shark": lambda m: jaws(m, (0.35, 0.42, 0.5, 0.0), 1.2),
    "Spitter": lambda m: jaws(m, CHITIN, 1.2, spit=3), "SpitterBug": lambda m: jaws(m, CHITIN, 1.0, spit=2),
}


def material(name, comment, shader, textures=()):
    path = os.path.join(VIDEO, "Materials", name + ".xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<!-- %s -->" % comment, "<material>", "\t<bind>",
             '\t\t<shader name="%s"/>' % shader]
    for texture, uniform, channel in textures:
        lines.append('\t\t<texture name="%s" channel="%d" uniform="%s"/>' % (texture, channel, uniform))
    lines += ["\t</bind>", "</material>", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def weapons():
    for name, build in WEAPONS.items():
        m = Mesh([])
        build(m)
        m.write("Weapons/" + name)
        material("Weapons/" + name, "A weapon model: skinned, painted by its vertex colours and the faction colour.",
                 "UnitModel", [("ShadowMapColor", "shadowMap", 1)])


# Effect atlases.
def flash_frame(t):
    def shade(r, a):
        spikes = 0.55 + 0.45 * abs(math.cos(3 * a)) ** 6
        if r > spikes:
            return [0, 0, 0, 0]
        inner = r / spikes
        heat = max(0.0, 1 - inner * 1.6)
        return [255, clamp(200 + 55 * heat), clamp(90 + 165 * heat), clamp(255 * (1 - inner ** 1.5))]
    return shade


def flame_frame(t):
    tint = [(255, 235, 150), (255, 170, 60), (255, 120, 30), (240, 200, 120)][int(t * 3 + 0.5)]

    def shade(r, a):
        wobble = 0.8 + 0.15 * math.sin(5 * a + 7 * t)
        if r > wobble:
            return [0, 0, 0, 0]
        inner = r / wobble
        return [tint[0], clamp(tint[1] + 40 * (1 - inner)), tint[2], clamp(255 * (1 - inner) ** 1.3)]
    return shade


def beam(name, columns, rows, width, height, core, glow, wave):
    """A beam atlas: each frame a horizontal (or, rotated, vertical) ray
    whose bright core flickers along its length."""
    image = [[0] * (columns * width * 4) for _ in range(rows * height)]
    for i in range(columns * rows):
        ox, oy = (i % columns) * width, (i // columns) * height
        for y in range(height):
            for x in range(width):
                u, v = x / (width - 1), (y + 0.5) / height * 2 - 1
                along = u if width >= height else (y / (height - 1))
                across = v if width >= height else ((x + 0.5) / width * 2 - 1)
                flicker = 0.75 + 0.25 * math.sin(along * wave + i * 1.3)
                d = abs(across)
                inner = max(0.0, 1 - d / (0.35 * flicker))
                outer = max(0.0, 1 - d) ** 2
                tip = min(1.0, along * 12) * min(1.0, (1 - along) * 6)
                c = [glow[k] + (core[k] - glow[k]) * inner for k in range(3)]
                alpha = min(1.0, inner + 0.6 * outer) * tip
                px = (ox + x) * 4
                image[oy + y][px:px + 4] = [clamp(c[0]), clamp(c[1]), clamp(c[2]), clamp(255 * alpha)]
    png(os.path.join(VIDEO, "Textures", "Effects", name + ".png"), columns * width, rows * height, image, 4)


def swirl(t):
    def shade(r, a):
        if r > 1:
            return [0, 0, 0, 0]
        arm = 0.5 + 0.5 * math.sin(3 * a + 9 * r - 12 * t)
        hole = max(0.0, 1 - r / 0.28)
        rim = max(0.0, 1 - abs(r - 0.3) / 0.06)
        fade = math.sin(math.pi * t) ** 0.5
        glow = (1 - r) ** 1.5 * arm
        colour = [clamp(120 * glow + 255 * rim), clamp(60 * glow + 200 * rim), clamp(255 * glow + 255 * rim)]
        if hole > 0:
            colour = [0, 0, 0]
        alpha = min(1.0, glow + rim + hole) * fade
        return colour + [clamp(255 * alpha)]
    return shade


def scan(r, a):
    ring = max(0.0, 1 - abs(r - 0.92) / 0.05)
    sweep = ((-a) % (2 * math.pi)) / (2 * math.pi)
    wedge = max(0.0, 1 - sweep * 3) * (r < 0.95)
    grid = 0.25 if (abs(r - 0.33) < 0.02 or abs(r - 0.66) < 0.02) else 0.0
    alpha = min(1.0, ring + 0.7 * wedge + grid)
    return [clamp(80 + 120 * wedge), 255, clamp(140 + 80 * ring), clamp(230 * alpha)]


def discharge(t):
    def shade(r, a):
        front = 0.2 + 0.75 * t
        bolt = abs(math.sin(9 * a + 17 * t)) ** 8
        band = max(0.0, 1 - abs(r - front) / 0.12)
        core = max(0.0, 1 - r / (0.3 * (1 - t) + 0.01))
        alpha = min(1.0, band * (0.6 + 0.4 * bolt) + core) * (1 - t ** 2)
        return [clamp(150 + 100 * core), clamp(200 + 55 * core), 255, clamp(255 * alpha)]
    return shade


def speck(t):
    def shade(r, a):
        blink = 0.5 + 0.5 * math.cos(2 * math.pi * t * 2)
        body = max(0.0, 1 - r / 0.35)
        legs = max(0.0, 1 - abs(r - 0.6) / 0.08) * (abs(math.sin(3 * a + 6 * t)) > 0.8)
        alpha = min(1.0, body * 1.5 + legs)
        return [clamp(150 + 100 * blink * body), clamp(220 + 35 * body), 255, clamp(255 * alpha)]
    return shade


def sparkle(colour):
    def shade(r, a):
        star = max(0.0, 1 - r) ** 3 + max(0.0, 1 - r * 3) * 0.0
        cross = max(0.0, 1 - abs(math.sin(2 * a)) * r * 6) * max(0.0, 1 - r)
        alpha = min(1.0, star * 1.6 + cross)
        return [colour[0], colour[1], colour[2], clamp(255 * alpha)]
    return shade


def acid(t):
    def shade(r, a):
        edge = 0.75 + 0.12 * math.sin(4 * a + 10 * t)
        if r > edge:
            return [0, 0, 0, 0]
        inner = r / edge
        spot = max(0.0, 1 - math.hypot(r * math.cos(a) + 0.3, r * math.sin(a) + 0.3) / 0.25)
        return [clamp(120 + 120 * spot), clamp(230 + 25 * spot), clamp(40 + 160 * spot), clamp(255 * (1 - inner ** 3))]
    return shade


def shockwave(r, a):
    alpha = max(0.0, 1 - abs(r - 0.85) / 0.12) ** 1.5 + max(0.0, 0.25 * (1 - r / 0.85)) * (r < 0.85)
    return [255, 240, 215, clamp(255 * min(1.0, alpha))]


def effects():
    atlas("MuzzleFlash", 1, 1, 64, flash_frame)
    atlas("Fire", 2, 2, 32, flame_frame)
    beam("LaserBeam", 1, 18, 256, 16, (255, 255, 255), (255, 40, 60), 40)
    atlas("Acid", 2, 2, 16, acid)
    atlas("BlackHole", 8, 8, 64, swirl)
    atlas("Scan", 1, 1, 128, lambda t: scan)
    beam("EMPBeam", 16, 1, 16, 256, (255, 255, 255), (90, 170, 255), 30)
    atlas("EMPExplosion", 8, 4, 64, discharge)
    atlas("Growth", 1, 1, 32, lambda t: sparkle((255, 255, 255)))
    atlas("Promotion", 1, 1, 32, lambda t: sparkle((255, 255, 255)))
    atlas("NanoRobots", 8, 4, 32, speck)
    atlas("NuclearExplosion0", 8, 8, 64, fire((255, 255, 235), (255, 150, 40), (80, 70, 65)))
    atlas("Shockwave", 1, 1, 128, lambda t: shockwave)
    folder = "Effects/"
    for name, shader, comment in (
            ("Fire", "Particles", "Flame particles: 2 x 2 variations."),
            ("LaserBeam", "AnimatedParticles", "A laser beam: 18 frames in one column."),
            ("Acid", "Particles", "Acid globs: 2 x 2 variations."),
            ("BlackHole", "AnimatedParticles", "A black hole's swirl: 8 x 8 frames."),
            ("EMPBeam", "AnimatedParticles", "An EMP beam: 16 frames in one row."),
            ("EMPExplosion", "AnimatedParticles", "An EMP discharge: 8 x 4 frames."),
            ("Growth", "Particles", "Growth sparkles, tinted by their particles."),
            ("Promotion", "Particles", "Promotion sparkles, tinted by their particles."),
            ("NanoRobots", "AnimatedParticles", "Nano robots: 8 x 4 frames."),
            ("NuclearExplosion0", "AnimatedParticles", "A nuclear fireball: 8 x 8 frames."),
            ("Shockwave", "Particles", "A flat shockwave ring.")):
        material(folder + name, comment, shader, [(folder + name, "texture", 0)])
    material(folder + "MuzzleFlash", "A muzzle flash: a textured star in the model's colour.", "EffectModel",
             [(folder + "MuzzleFlash", "texture", 0)])
    material(folder + "Scan", "A satellite scan disc, faded through \"color\".", "EffectModel",
             [(folder + "Scan", "texture", 0)])
    # The flash: three crossed quads around the x axis, 24 long, 12 across,
    # so that it reads from any side; texture coordinates span each quad.
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<mesh version="1.0">', "\t<vertexLayout>",
             "vertexPosition 3", "vertexTextureCoordinate0 2", "vertexNormal 3", "\t</vertexLayout>"]
    vertices = []
    for k in range(3):
        angle = math.pi * k / 3
        cy, cz = math.cos(angle) * 6, math.sin(angle) * 6
        quad = [((0, -cy, -cz), (0, 0)), ((24, -cy, -cz), (1, 0)), ((24, cy, cz), (1, 1)), ((0, cy, cz), (0, 1))]
        for i in (0, 1, 2, 2, 3, 0):
            (x, y, z), (u, v) = quad[i]
            vertices.append("%g %g %g %g %g 0 %g %g" % (x, y, z, u, v, -math.sin(angle), math.cos(angle)))
    # The front view: a disc-like cross facing the camera along the axis.
    quad = [((2, -9, -9), (0, 0)), ((2, 9, -9), (1, 0)), ((2, 9, 9), (1, 1)), ((2, -9, 9), (0, 1))]
    for i in (0, 1, 2, 2, 3, 0):
        (x, y, z), (u, v) = quad[i]
        vertices.append("%g %g %g %g %g 1 0 0" % (x, y, z, u, v))
    lines.append('\t<vertices count="%d">' % len(vertices))
    lines += vertices + ["\t</vertices>", "</mesh>", ""]
    path = os.path.join(VIDEO, "Meshes", "Effects", "MuzzleFlash.xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write("\n".join(lines))


# Operation models.
PETALS = ["Petal0", "Petal1", "Petal2", "Petal3"]


def drop_pod():
    m = Mesh(["Body"] + PETALS)
    m.joints["Body"] = (0, 0, 0)
    # The core: a capsule of stacked boxes, a glowing ring and fins.
    for z, w in ((4, 26), (14, 30), (26, 28), (38, 22), (48, 14)):
        m.box((0, 0, z), (w, w, 11), STEEL, "Body")
    m.box((0, 0, 32), (29, 29, 3), HOT, "Body")
    m.box((0, 0, 56), (6, 6, 8), FACTION, "Body")
    for i, bone in enumerate(PETALS):
        a = math.pi / 2 * i
        c, s = math.cos(a), math.sin(a)
        hinge = (c * 17, s * 17, 2)
        m.joints[bone] = hinge
        for z, w in ((10, 18), (24, 16), (38, 10)):
            # Each petal is a plate outside the core, leaning in at the top.
            r = 17 - (z / 38.0) * 5
            m.box((c * r, s * r, z), (3 if c else w, w if c else 3, 14), FACTION if z == 24 else DARK, bone)
    m.write("Operations/DropPod0")
    # Opening: the petals fold outwards about their hinges, 0 to 70 degrees.
    frames = 16
    path = os.path.join(VIDEO, "Animations", "Operations", "DropPodOpening.xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<animation version="1.0" bones="%d" frames="%d" frameRate="16">' % (len(m.bones), frames)]
    for bone in m.bones:
        lines.append('\t<bone name="%s">' % bone)
        for f in range(frames):
            t = f / (frames - 1)
            if bone == "Body":
                lines.append(text(identity()))
                continue
            i = PETALS.index(bone)
            hx, hy, hz = m.joints[bone]
            degrees = 70 * (1 - (1 - t) ** 3)
            # Turn about the horizontal axis along the hinge, tipping the top
            # outwards. The pose is the petal's whole transformation in model
            # space: the turn about the hinge times the petal's joint, which
            # stands at the hinge.
            axis = "y" if i % 2 == 0 else "x"
            sign = 1 if i in (0, 3) else -1
            lines.append(text(multiply(translation(hx, hy, hz), rotation(axis, sign * degrees))))
        lines.append("\t</bone>")
    lines += ["</animation>", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))
    material("Operations/DropPod0", "The drop pod: skinned, painted by its vertex colours.", "UnitModel",
             [("ShadowMapColor", "shadowMap", 1)])


def missile():
    """Nose along +x (the missile is turned nose down), 120 long."""
    m = Mesh(["Body"])
    m.box((0, 0, 0), (70, 14, 14), (0.85, 0.86, 0.88, 0.0))
    m.box((44, 0, 0), (18, 10, 10), (0.8, 0.15, 0.1, 0.0))
    m.box((56, 0, 0), (6, 5, 5), (0.8, 0.15, 0.1, 0.0))
    m.box((-20, 0, 0), (4, 15, 15), (0.95, 0.8, 0.1, 0.0))
    for y, z in ((12, 0), (-12, 0), (0, 12), (0, -12)):
        m.box((-30, y, z), (16, 2 if z else 12, 12 if z else 2), DARK)
    m.box((-37, 0, 0), (4, 10, 10), HOT)
    m.write("Operations/Missile0", skinned=False)
    material("Operations/Missile0", "The missile: a static model painted by its vertex colours.", "PaintedModel",
             [("ShadowMapColor", "shadowMap", 1)])


# Sounds, made with Debian's sox and vorbis-tools.
SOUNDS = {
    "Weapons/Windup": "synth 0.12 square 90-160 lowpass 1200 fade 0.01 0.12 0.05 gain -14",
    "Weapons/Cannon": "synth 0.5 brownnoise lowpass 700 fade 0 0.5 0.45 gain -2",
    "Weapons/Artillery": "synth 0.8 brownnoise lowpass 450 fade 0 0.8 0.7 gain -1",
    "Weapons/MachineGun": "synth 0.5 whitenoise tremolo 18 100 lowpass 3000 fade 0 0.5 0.1 gain -4",
    "Weapons/Flak": "synth 0.5 pinknoise tremolo 9 100 lowpass 2000 fade 0 0.5 0.1 gain -3",
    "Weapons/Sniper": "synth 0.3 whitenoise highpass 900 lowpass 5000 fade 0 0.3 0.28 gain -3",
    "Weapons/Flame": "synth 0.6 pinknoise bandpass 700 600 fade 0.05 0.6 0.3 gain -2",
    "Weapons/Laser": "synth 0.4 sine 1800-300 sine 1200-200 fade 0 0.4 0.2 gain -8",
    "Weapons/Missile": "synth 0.7 pinknoise highpass 300 lowpass 2500 fade 0.08 0.7 0.5 gain -9",
    "Weapons/Acid": "synth 0.35 brownnoise sine 300-80 tremolo 30 60 fade 0.01 0.35 0.25 gain -4",
    "Operations/DropPodLand": "synth 0.5 brownnoise lowpass 400 fade 0 0.5 0.4 gain -2",
}
FIRE = {"Artillery": "Artillery", "Automatic": "MachineGun", "Cannon": "Cannon", "Flak": "Flak", "Flame": "Flame",
        "Laser": "Laser", "Missile": "Missile", "Sniper": "Sniper", "Acid": "Acid", "None": "Fire"}


def sounds():
    with tempfile.TemporaryDirectory() as work:
        for name, effect in SOUNDS.items():
            wav = os.path.join(work, "fx.wav")
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", "-b", "16", wav] + effect.split(), check=True)
            target = os.path.join(DATA, "Audio", "Sounds", name + ".ogg")
            os.makedirs(os.path.dirname(target), exist_ok=True)
            subprocess.run(["oggenc", "-Q", "-q", "0", wav, "-o", target], check=True)


def records():
    """The weapon types' volleys: a windup click, the category's shot; the
    launchers fire long enough for three muzzles 250 ms apart."""
    folder = os.path.join(DATA, "World", "Weapons")
    for file in sorted(os.listdir(folder)):
        path = os.path.join(folder, file)
        with open(path) as source:
            xml = source.read()
        category = re.search(r'<weapon category="([^"]+)"', xml).group(1)
        fire_duration = 800 if category in ("Missile", "Acid") else 500
        states = ('<states>\n        <state name="Windup" animation="Windup" duration="300" sound="Weapons/Windup"/>\n'
                  '        <state name="Fire" animation="Fire" duration="%d" sound="Weapons/%s"/>\n'
                  '        <state name="Winddown" animation="Winddown" duration="300"/>\n      </states>'
                  % (fire_duration, FIRE[category]))
        xml = re.sub(r"<states>.*?</states>", states, xml, flags=re.S)
        with open(path, "w") as out:
            out.write(xml)
    # The pods: a fall and an opening inside Deploy.
    for name, land, opening in (("DropPod", 900, 600), ("ColonyPod", 1200, 1300)):
        path = os.path.join(DATA, "World", "Operations", name + ".xml")
        with open(path) as source:
            xml = source.read()
        xml = re.sub(r'\s*<state name="Deploy/[^"]+"[^>]*/>', "", xml)
        xml = re.sub(r'(<state name="Deploy" [^>]*/>)',
                     r'\1\n    <state name="Deploy/Land" duration="%d" sound="Operations/DropPodLand"/>'
                     r'\n    <state name="Deploy/Open" duration="%d"/>' % (land, opening), xml)
        with open(path, "w") as out:
            out.write(xml)


def shader():
    with open(os.path.join(VIDEO, "Shaders", "EffectModel.xml"), "w") as out:
        out.write('''<?xml version="1.0" encoding="UTF-8"?>
<!-- Glowing effect models (muzzle flashes, scan discs): the texture times the model's "color", unlit. -->
<shader>
	<vertex version="120">
uniform mat4 modelViewProjectionMatrix;

attribute vec3 vertexPosition;
attribute vec2 vertexTextureCoordinate0;

varying vec2 textureCoordinate;

void main() {
	textureCoordinate = vertexTextureCoordinate0;
	gl_Position = modelViewProjectionMatrix * vec4(vertexPosition, 1.0);
}
	</vertex>
	<fragment version="120">
uniform vec4 color;
uniform sampler2D texture;

varying vec2 textureCoordinate;

void main() {
	gl_FragColor = color * texture2D(texture, textureCoordinate);
}
	</fragment>
</shader>
''')


if __name__ == "__main__":
    weapons()
    effects()
    drop_pod()
    missile()
    shader()
    sounds()
    records()
