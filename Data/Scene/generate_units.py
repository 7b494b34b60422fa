#!/usr/bin/env python3
"""Writes the units' data: one skinned mesh and one material per unit model
(../Video/Meshes/Units/, ../Video/Materials/Units/) with its animations
(../Video/Animations/Units/<mesh>/), the unit shaders and the explosion and effect
materials with their frame atlases (../Video/Textures/Effects/), and sets the
model, group and state records of every unit type (../World/Units/).

Every mesh has the bones Body, Top and Weapon (creatures also Blood), in that
order, and every unit moves alike: the body bobs and sways about the model's
origin, the top and the weapon turn about the top's joint. An animation's
pose is each bone's whole transformation in the mesh's model space, its joint
included, so each mesh has its animations of its own
(../Video/Animations/Units/<mesh>/), and a unit type names those of its
mesh. The Weapon bone stands at the tip of the unit's weapon mount, where the
weapon model is attached; the mount itself (a barrel, a rifle, gun arms) is
bound to the Weapon bone, which moves like Top, so the client draws it only
on a unit that carries a weapon. Vertex
colours carry the paint; their alpha marks the faction-coloured parts. Run
once; the results are committed. The dust atlas and its material belong to
the map features (features.py).
"""
import math
import os
import re

from generate import png

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..")
VIDEO = os.path.join(DATA, "Video")
BONES = ["Body", "Top", "Weapon", "Blood"]
CATEGORIES = ["Artillery", "Automatic", "Cannon", "Flak", "Flame", "Laser", "Missile", "None", "Sniper", "Acid"]

# Paints: (r, g, b, faction mask).
FACTION = (1.0, 1.0, 1.0, 1.0)
DARK = (0.18, 0.18, 0.2, 0.0)
STEEL = (0.55, 0.57, 0.6, 0.0)
GLASS = (0.35, 0.75, 0.95, 0.0)
SAND = (0.75, 0.62, 0.4, 0.0)
CHITIN = (0.45, 0.32, 0.2, 0.0)
FLESH = (0.62, 0.5, 0.38, 0.0)
EYE = (0.95, 0.35, 0.1, 0.0)


# Matrices: lists of 16 floats, column-major.
def identity():
    return [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]


def multiply(a, b):
    out = [0.0] * 16
    for c in range(4):
        for r in range(4):
            out[c * 4 + r] = sum(a[k * 4 + r] * b[c * 4 + k] for k in range(4))
    return out


def translation(x, y, z):
    m = identity()
    m[12], m[13], m[14] = x, y, z
    return m


def rotation(axis, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    m = identity()
    i, j = {"x": (1, 2), "y": (2, 0), "z": (0, 1)}[axis]
    m[i * 4 + i], m[j * 4 + i], m[i * 4 + j], m[j * 4 + j] = c, -s, s, c
    return m


def text(m):
    return " ".join("%g" % round(v, 5) for v in m)


class Mesh:
    def __init__(self, name):
        self.name = name
        self.vertices = []
        self.joints = {}

    def bones(self):
        return [b for b in BONES if b in self.joints]

    def box(self, centre, size, paint, bone, taper=1.0):
        """A box around centre; taper narrows its top face in y."""
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2

        def corner(sx, sy, sz):
            t = taper if sz > 0 else 1.0
            return (cx + sx * hx * (t if sx > 0 and taper < 1.0 else 1.0), cy + sy * hy * t, cz + sz * hz)

        faces = [
            ((1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)),
            ((-1, 1, -1), (-1, -1, -1), (-1, -1, 1), (-1, 1, 1)),
            ((1, 1, -1), (-1, 1, -1), (-1, 1, 1), (1, 1, 1)),
            ((-1, -1, -1), (1, -1, -1), (1, -1, 1), (-1, -1, 1)),
            ((-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)),
            ((-1, 1, -1), (1, 1, -1), (1, -1, -1), (-1, -1, -1)),
        ]
        index = BONES.index(bone)
        for face in faces:
            p = [corner(*c) for c in face]
            u = [p[1][k] - p[0][k] for k in range(3)]
            v = [p[3][k] - p[0][k] for k in range(3)]
            n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            length = math.sqrt(sum(c * c for c in n)) or 1.0
            n = [c / length for c in n]
            for k in (0, 1, 2, 2, 3, 0):
                self.vertices.append((p[k], index, n, paint))

    def write(self):
        path = os.path.join(VIDEO, "Meshes", "Units", self.name + ".xml")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        bones = self.bones()
        lines = ['<?xml version="1.0" encoding="utf-8"?>', '<mesh version="1.0">', '\t<bones count="%d">' % len(bones)]
        for b in bones:
            lines.append("%s %s" % (b, text(translation(*self.joints[b]))))
        lines += ["\t</bones>", "\t<vertexLayout>", "vertexPosition 3", "vertexBoneWeights 4", "vertexBoneIndices 4",
                  "vertexNormal 3", "vertexColor 4", "\t</vertexLayout>", '\t<vertices count="%d">' % len(self.vertices)]
        for p, bone, n, paint in self.vertices:
            values = list(p) + [1, 0, 0, 0] + [bone, 0, 0, 0] + n + list(paint)
            lines.append(" ".join("%g" % round(v, 4) for v in values))
        lines += ["\t</vertices>", "</mesh>", ""]
        with open(path, "w") as out:
            out.write("\n".join(lines))


def tank(m, s, barrel=26.0):
    m.box((0, 9 * s, 5 * s), (50 * s, 9 * s, 10 * s), DARK, "Body")
    m.box((0, -9 * s, 5 * s), (50 * s, 9 * s, 10 * s), DARK, "Body")
    m.box((0, 0, 13 * s), (46 * s, 26 * s, 8 * s), FACTION, "Body", taper=0.85)
    m.box((-2 * s, 0, 21 * s), (22 * s, 18 * s, 8 * s), FACTION, "Top", taper=0.8)
    m.box((9 * s + barrel * s / 2, 0, 21 * s), (barrel * s, 3.5 * s, 3.5 * s), STEEL, "Weapon")
    m.joints.update(Body=(0, 0, 0), Top=(-2 * s, 0, 17 * s), Weapon=((9 + barrel) * s, 0, 21 * s), )


def atv(m, s):
    for x in (-13, 13):
        for y in (-12, 12):
            m.box((x * s, y * s, 5 * s), (10 * s, 5 * s, 10 * s), DARK, "Body")
    m.box((0, 0, 12 * s), (38 * s, 20 * s, 8 * s), FACTION, "Body", taper=0.9)
    m.box((-4 * s, 0, 19 * s), (14 * s, 14 * s, 6 * s), GLASS, "Top", taper=0.8)
    m.box((8 * s, 0, 20 * s), (14 * s, 3 * s, 3 * s), STEEL, "Weapon")
    m.joints.update(Body=(0, 0, 0), Top=(-4 * s, 0, 16 * s), Weapon=(15 * s, 0, 20 * s))


def colonizer(m, s):
    for x in (-18, 0, 18):
        for y in (-14, 14):
            m.box((x * s, y * s, 6 * s), (11 * s, 6 * s, 12 * s), DARK, "Body")
    m.box((0, 0, 14 * s), (56 * s, 26 * s, 10 * s), FACTION, "Body")
    m.box((-6 * s, 0, 24 * s), (30 * s, 20 * s, 10 * s), STEEL, "Top", taper=0.7)
    m.box((-6 * s, 0, 31 * s), (12 * s, 12 * s, 4 * s), GLASS, "Top")
    m.joints.update(Body=(0, 0, 0), Top=(-6 * s, 0, 19 * s), Weapon=(20 * s, 0, 20 * s))


def former(m, s):
    m.box((0, 10 * s, 5 * s), (40 * s, 8 * s, 10 * s), DARK, "Body")
    m.box((0, -10 * s, 5 * s), (40 * s, 8 * s, 10 * s), DARK, "Body")
    m.box((-2 * s, 0, 13 * s), (34 * s, 22 * s, 8 * s), FACTION, "Body")
    m.box((24 * s, 0, 7 * s), (4 * s, 34 * s, 12 * s), SAND, "Body")
    m.box((-8 * s, 0, 21 * s), (12 * s, 14 * s, 8 * s), GLASS, "Top", taper=0.8)
    m.joints.update(Body=(0, 0, 0), Top=(-8 * s, 0, 17 * s), Weapon=(24 * s, 0, 12 * s))


def mech(m, s):
    for y in (-8, 8):
        m.box((0, y * s, 10 * s), (8 * s, 6 * s, 20 * s), DARK, "Body")
    m.box((0, 0, 27 * s), (18 * s, 24 * s, 14 * s), FACTION, "Top", taper=0.85)
    m.box((3 * s, 0, 37 * s), (8 * s, 8 * s, 6 * s), GLASS, "Top")
    for y in (-15, 15):
        m.box((10 * s, y * s, 27 * s), (20 * s, 5 * s, 5 * s), STEEL, "Weapon")
    m.joints.update(Body=(0, 0, 0), Top=(0, 0, 20 * s), Weapon=(20 * s, 15 * s, 27 * s))


def aircraft(m, s, lift=70.0):
    z = lift
    m.box((0, 0, z), (48 * s, 10 * s, 9 * s), FACTION, "Body", taper=0.8)
    m.box((2 * s, 0, z), (16 * s, 56 * s, 2.5 * s), FACTION, "Body")
    m.box((-20 * s, 0, z + 6 * s), (8 * s, 2.5 * s, 12 * s), FACTION, "Body")
    m.box((-21 * s, 0, z + 1 * s), (7 * s, 20 * s, 2 * s), STEEL, "Body")
    m.box((14 * s, 0, z + 4 * s), (10 * s, 6 * s, 4 * s), GLASS, "Top")
    m.joints.update(Body=(0, 0, 0), Top=(14 * s, 0, z + 4 * s), Weapon=(26 * s, 0, z))


def boat(m, s):
    m.box((0, 0, 2 * s), (56 * s, 20 * s, 8 * s), STEEL, "Body", taper=1.0)
    m.box((30 * s, 0, 3 * s), (8 * s, 12 * s, 6 * s), STEEL, "Body", taper=0.5)
    m.box((-2 * s, 0, 9 * s), (44 * s, 16 * s, 6 * s), FACTION, "Body")
    m.box((-8 * s, 0, 16 * s), (16 * s, 12 * s, 8 * s), FACTION, "Top", taper=0.8)
    m.box((-8 * s, 0, 21 * s), (8 * s, 10 * s, 3 * s), GLASS, "Top")
    m.box((12 * s, 0, 15 * s), (14 * s, 3 * s, 3 * s), DARK, "Weapon")
    m.joints.update(Body=(0, 0, 0), Top=(-8 * s, 0, 12 * s), Weapon=(19 * s, 0, 15 * s))


def trooper(m, s):
    for y in (-3, 3):
        m.box((0, y * s, 6 * s), (4 * s, 3.5 * s, 12 * s), DARK, "Body")
    m.box((0, 0, 17 * s), (6 * s, 11 * s, 10 * s), FACTION, "Top")
    m.box((0, 0, 25 * s), (5 * s, 5 * s, 5 * s), FLESH, "Top")
    m.box((6 * s, -5 * s, 18 * s), (12 * s, 2 * s, 2 * s), DARK, "Weapon")
    m.joints.update(Body=(0, 0, 0), Top=(0, 0, 12 * s), Weapon=(12 * s, -5 * s, 18 * s), Blood=(0, 0, 18 * s))


def creature(m, s, colour=CHITIN, lift=0.0, wings=False):
    z = lift
    m.box((-6 * s, 0, z + 11 * s), (26 * s, 20 * s, 12 * s), colour, "Body", taper=0.7)
    m.box((12 * s, 0, z + 11 * s), (12 * s, 12 * s, 9 * s), colour, "Top", taper=0.8)
    m.box((18 * s, 4 * s, z + 13 * s), (2 * s, 3 * s, 3 * s), EYE, "Top")
    m.box((18 * s, -4 * s, z + 13 * s), (2 * s, 3 * s, 3 * s), EYE, "Top")
    m.box((-6 * s, 0, z + 18 * s), (18 * s, 10 * s, 2 * s), FACTION, "Body")
    if wings:
        m.box((-4 * s, 0, z + 16 * s), (14 * s, 60 * s, 1.5 * s), colour, "Body")
    else:
        for x in (-12, -4, 4):
            for y in (-1, 1):
                m.box((x * s, y * 13 * s, z + 4 * s), (3 * s, 10 * s, 8 * s), DARK, "Body")
    m.joints.update(Body=(0, 0, 0), Top=(6 * s, 0, z + 11 * s), Weapon=(18 * s, 0, z + 10 * s),
                    Blood=(-4 * s, 0, z + 12 * s))


def sea_creature(m, s):
    m.box((0, 0, 0), (60 * s, 16 * s, 10 * s), CHITIN, "Body", taper=0.6)
    m.box((-30 * s, 0, 0), (10 * s, 24 * s, 3 * s), CHITIN, "Body")
    m.box((0, 0, 9 * s), (12 * s, 3 * s, 12 * s), FACTION, "Body", taper=0.3)
    m.box((28 * s, 0, 1 * s), (10 * s, 12 * s, 7 * s), CHITIN, "Top")
    m.joints.update(Body=(0, 0, 0), Top=(24 * s, 0, 0), Weapon=(33 * s, 0, 1 * s), Blood=(0, 0, 2 * s))


# Unit file: (builder, scale, group size, row size, member dx, member dy, row arc).
UNITS = {
    "ATV0": (atv, 1.0, 3, 3, 60, 56, 16), "ATV1": (atv, 1.1, 3, 3, 60, 58, 16), "ATV2": (atv, 1.2, 3, 3, 60, 60, 16),
    "Rover": (atv, 0.9, 2, 2, 60, 60, 0),
    "Tank0": (tank, 1.0, 3, 3, 60, 64, 16), "Tank1": (tank, 1.1, 3, 3, 60, 66, 16),
    "Tank2": (tank, 1.25, 2, 2, 60, 76, 0),
    "Colonizer": (colonizer, 1.0, 1, 1, 0, 0, 0), "Settler": (colonizer, 0.9, 1, 1, 0, 0, 0),
    "Terraformer": (former, 1.0, 2, 2, 60, 64, 0),
    "Mech0": (mech, 1.0, 3, 3, 60, 50, 12), "Mech1": (mech, 1.15, 3, 3, 60, 54, 12),
    "Mech2": (mech, 1.3, 2, 2, 60, 64, 0), "Walker": (mech, 0.9, 3, 3, 60, 48, 12),
    "Aircraft0": (aircraft, 1.0, 3, 3, 56, 70, -20), "Aircraft1": (aircraft, 1.1, 3, 3, 56, 72, -20),
    "Aircraft2": (aircraft, 1.25, 2, 2, 60, 80, 0), "Glider": (aircraft, 0.85, 3, 3, 56, 64, -20),
    "Watercraft0": (boat, 1.0, 2, 2, 50, 64, 0), "Watercraft1": (boat, 1.1, 2, 2, 50, 66, 0),
    "Watercraft2": (boat, 1.3, 1, 1, 0, 0, 0), "Skiff": (boat, 0.7, 3, 3, 50, 50, 10),
    "Hauler": (boat, 1.2, 1, 1, 0, 0, 0),
    "Trooper0": (trooper, 1.3, 5, 3, 30, 26, 8), "Trooper1": (trooper, 1.4, 5, 3, 30, 28, 8),
    "Trooper1Shock": (trooper, 1.5, 5, 3, 30, 28, 8), "Trooper2": (trooper, 1.6, 4, 2, 34, 34, 0),
    "Bug0": (creature, 0.9, 4, 2, 40, 40, 0), "SpitterBug": (creature, 1.0, 3, 3, 50, 44, 10),
    "BugQueen": (creature, 1.8, 1, 1, 0, 0, 0), "Burrower": (creature, 1.3, 2, 2, 50, 50, 0),
    "Aspidoch": (creature, 1.6, 1, 1, 0, 0, 0), "Giant": (creature, 2.2, 1, 1, 0, 0, 0),
    "Flyer": (creature, 1.0, 3, 3, 56, 60, -16), "QueenFlyer": (creature, 1.6, 1, 1, 0, 0, 0),
    "Shark": (sea_creature, 1.0, 2, 2, 50, 50, 0), "Leviathan": (sea_creature, 2.0, 1, 1, 0, 0, 0),
}
FLYING = {"Flyer", "QueenFlyer"}
# Units read well from the map camera at these sizes; formations open up a little less.
SIZE = 1.4
SPACING = 1.25


# Animations, bones in mesh order; each pose is the bone's whole transformation
# in model space: the motion of its part times its joint.
def animation(mesh, name, frames, rate, pose):
    path = os.path.join(VIDEO, "Animations", "Units", mesh.name, name + ".xml")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bones = mesh.bones()
    lines = ['<?xml version="1.0" encoding="utf-8"?>',
             '<animation version="1.0" bones="%d" frames="%d" frameRate="%d">' % (len(bones), frames, rate)]
    for bone in bones:
        joint = translation(*mesh.joints[bone])
        lines.append('\t<bone name="%s">' % bone)
        for f in range(frames):
            lines.append(text(multiply(pose(mesh, bone, f / max(1, frames - 1)), joint)))
        lines.append("\t</bone>")
    lines += ["</animation>", ""]
    with open(path, "w") as out:
        out.write("\n".join(lines))


def rig(body, top):
    """The motion of a bone's part in model space: body moves everything about
    the model's origin; top turns or pushes the top and the weapon about the
    top's joint, on top of the body's motion."""
    def pose(mesh, bone, t):
        base = body(t)
        if bone in ("Top", "Weapon"):
            x, y, z = mesh.joints["Top"]
            return multiply(base, multiply(translation(x, y, z), multiply(top(t), translation(-x, -y, -z))))
        return base
    return pose


def animations(mesh):
    still = lambda t: identity()
    wave = lambda t, n=1: math.sin(2 * math.pi * n * t)
    animation(mesh, "Idle", 21, 10, rig(still, lambda t: rotation("z", 6 * wave(t))))
    animation(mesh, "Idle0", 31, 10, rig(still, lambda t: rotation("z", 25 * wave(t))))
    animation(mesh, "Idle1", 21, 10, rig(lambda t: translation(0, 0, 1.5 * abs(wave(t))), still))
    animation(mesh, "Move", 11, 8, rig(lambda t: multiply(translation(0, 0, 1.2 * abs(wave(t, 2))),
                                                          rotation("y", -2 * wave(t, 2))), still))
    for category in CATEGORIES:
        kick = {"Artillery": 6, "Cannon": 5, "Missile": 2, "Flak": 3}.get(category, 1.5)
        animation(mesh, "Fight" + category, 9, 15,
                  rig(still, lambda t, k=kick: translation(-k * math.exp(-6 * t) * min(1.0, t * 8), 0, 0)))
    animation(mesh, "Die", 16, 10, rig(lambda t: multiply(translation(0, 0, -10 * t * t), rotation("x", 35 * t)),
                                       lambda t: rotation("y", 25 * t)))
    animation(mesh, "Work", 11, 10, rig(lambda t: translation(0.8 * wave(t, 3), 0, 0.5 * abs(wave(t, 5))), still))


def materials():
    folder = os.path.join(VIDEO, "Materials", "Units")
    os.makedirs(folder, exist_ok=True)
    for name in UNITS:
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                      '<!-- A unit model: skinned, painted by its vertex colours and the faction colour, lit and shadowed. -->\n'
                      '<material>\n\t<bind>\n\t\t<shader name="UnitModel"/>\n'
                      '\t\t<texture name="ShadowMapColor" channel="1" uniform="shadowMap"/>\n\t</bind>\n</material>\n')
    with open(os.path.join(VIDEO, "Materials", "AnimatedModelDepth.xml"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<!-- Skinned shadow casters in the shadow pass: their depth seen from the light. -->\n'
                  '<material>\n\t<bind>\n\t\t<shader name="SkinnedDepth"/>\n\t</bind>\n</material>\n')


def sprite(size, shade):
    """One frame: shade(r, a) gives (r, g, b, a) bytes for the normalised
    distance r from the centre and the angle a."""
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            row += shade(math.sqrt(dx * dx + dy * dy), math.atan2(dy, dx))
        rows.append(row)
    return rows


def atlas(name, columns, rows_count, size, frame):
    image = [[0] * (columns * size * 4) for _ in range(rows_count * size)]
    for i in range(columns * rows_count):
        tile = sprite(size, frame(i / max(1, columns * rows_count - 1)))
        ox, oy = (i % columns) * size, (i // columns) * size
        for y in range(size):
            image[oy + y][ox * 4:(ox + size) * 4] = tile[y]
    png(os.path.join(VIDEO, "Textures", "Effects", name + ".png"), columns * size, rows_count * size, image, 4)


def clamp(v):
    return max(0, min(255, int(v)))


def fire(hot, mid, smoke):
    """A fireball that swells from a white-hot core through flame to smoke."""
    def frame(t):
        radius = 0.45 + 0.5 * math.sqrt(t)

        def shade(r, a):
            edge = radius * (1 + 0.1 * math.sin(7 * a + 11 * t) + 0.06 * math.sin(13 * a - 5 * t))
            if r > edge:
                return [0, 0, 0, 0]
            inner = r / edge
            heat = max(0.0, min(1.0, (1.0 - 1.4 * t) * 1.6 - inner))
            flame = max(0.0, min(1.0, 1.3 - 1.5 * t))
            colour = [smoke[k] + (mid[k] - smoke[k]) * flame for k in range(3)]
            colour = [colour[k] + (hot[k] - colour[k]) * heat for k in range(3)]
            alpha = min(1.0, (1 - inner ** 4) * 1.4) * (1 - t ** 2)
            return [clamp(colour[0]), clamp(colour[1]), clamp(colour[2]), clamp(255 * alpha)]
        return shade
    return frame


def splash(t):
    def shade(r, a):
        ring = 0.3 + 0.6 * t
        d = abs(r - ring)
        alpha = max(0.0, 1 - d / 0.18) * (1 - t)
        return [clamp(200 + 55 * (1 - d)), 235, 255, clamp(255 * alpha)]
    return shade


def soft(colour, hard=2.0):
    def shade(r, a):
        alpha = max(0.0, 1 - r) ** hard
        return [colour[0], colour[1], colour[2], clamp(255 * alpha)]
    return shade


def ring(r, a):
    alpha = max(0.0, 1 - abs(r - 0.75) / 0.2)
    return [255, 255, 255, clamp(200 * alpha)]


def effects():
    atlas("GroundExplosion", 8, 4, 32, fire((255, 250, 210), (255, 140, 30), (60, 55, 50)))
    atlas("ClusterExplosion", 8, 4, 32, fire((255, 245, 200), (255, 110, 20), (70, 60, 55)))
    atlas("AcidExplosion", 8, 4, 32, fire((240, 255, 200), (140, 230, 40), (50, 80, 30)))
    atlas("WaterExplosion", 4, 4, 32, splash)
    atlas("Ripples", 1, 1, 64, lambda t: ring)
    atlas("Blood", 2, 2, 16, lambda t: soft((150, 20, 15), 1.5 + t))
    folder = os.path.join(VIDEO, "Materials", "Effects")
    os.makedirs(folder, exist_ok=True)
    for name, shader in (("GroundExplosion", "AnimatedParticles"), ("ClusterExplosion", "AnimatedParticles"),
                         ("AcidExplosion", "AnimatedParticles"), ("WaterExplosion", "AnimatedParticles"),
                         ("Ripples", "Particles"), ("Blood", "Particles")):
        with open(os.path.join(folder, name + ".xml"), "w") as out:
            out.write('<?xml version="1.0" encoding="UTF-8"?>\n<material>\n\t<bind>\n\t\t<shader name="%s"/>\n'
                      '\t\t<texture name="Effects/%s" uniform="texture"/>\n\t</bind>\n</material>\n' % (shader, name))


def records():
    folder = os.path.join(DATA, "World", "Units")
    for file in sorted(os.listdir(folder)):
        path = os.path.join(folder, file)
        with open(path) as source:
            xml = source.read()
        mesh = re.search(r'<model [^>]*mesh="Units/([^"]+)"', xml).group(1)
        builder, scale, size, row, dx, dy, arc = UNITS[mesh]
        kind = re.search(r'<model type="([^"]+)"', xml).group(1)
        model = '<model type="%s" mesh="Units/%s" material="Units/%s"/>' % (kind, mesh, mesh)
        group = '<group size="%d" rowSize="%d" memberDeltaX="%g" memberDeltaY="%g" rowArc="%g"/>' % (
            size, row, dx * SPACING, dy * SPACING, arc * SPACING)
        xml = re.sub(r'<model [^>]*/>(\s*<group [^>]*/>)?', model + "\n  " + group, xml, count=1)
        # Each state names its animation among the mesh's own, whatever it named before.
        def state(match):
            name = match.group(2)
            animation = {"Fight": "Fight%1%", "Appear": "Idle"}.get(name, name)
            attributes = re.sub(r' animation="[^"]*"( animationVariations="[^"]*")?', "", match.group(3))
            variations = ' animationVariations="2"' if animation == "Idle" else ""
            return '%s animation="Units/%s/%s"%s%s' % (match.group(1), mesh, animation, variations, attributes)
        xml = re.sub(r'(<state name="(Idle|Appear|Move|Fight|Die|Work)")([^>]*)', state, xml)
        with open(path, "w") as out:
            out.write(xml)


def meshes():
    """Every unit mesh with its animations; the animations of a mesh that is
    no longer built go."""
    folder = os.path.join(VIDEO, "Animations", "Units")
    if os.path.isdir(folder):
        for entry in os.listdir(folder):
            path = os.path.join(folder, entry)
            if os.path.isdir(path):
                for file in os.listdir(path):
                    os.remove(os.path.join(path, file))
                os.rmdir(path)
            else:
                os.remove(path)
    for name, (builder, scale, *_rest) in UNITS.items():
        m = Mesh(name)
        if name in FLYING:
            creature(m, scale * SIZE, lift=60.0, wings=True)
        else:
            builder(m, scale * SIZE)
        m.write()
        animations(m)


def workshop():
    """The preview's ground disc: a steel plate with a dark rim and rings,
    radius 128, scaled by the scene."""
    lines = ['<?xml version="1.0" encoding="utf-8"?>', '<mesh version="1.0">', "\t<vertexLayout>", "vertexPosition 3",
             "vertexNormal 3", "vertexColor 4", "\t</vertexLayout>"]
    rings = [(0.0, (0.5, 0.53, 0.56)), (60.0, (0.44, 0.47, 0.5)), (64.0, (0.3, 0.33, 0.36)),
             (112.0, (0.38, 0.41, 0.44)), (120.0, (0.16, 0.17, 0.19)), (128.0, (0.1, 0.1, 0.12))]
    segments = 48
    vertices = []
    for (r0, c0), (r1, c1) in zip(rings, rings[1:]):
        for i in range(segments):
            a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            p = [(r0 * math.cos(a0), r0 * math.sin(a0), c0), (r1 * math.cos(a0), r1 * math.sin(a0), c1),
                 (r1 * math.cos(a1), r1 * math.sin(a1), c1), (r0 * math.cos(a1), r0 * math.sin(a1), c0)]
            for k in (0, 1, 2, 2, 3, 0):
                x, y, c = p[k]
                vertices.append((x, y, c))
    # The rim's edge, a short skirt down to -6.
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        for k, (a, z) in enumerate([(a0, 0), (a0, -6), (a1, -6), (a1, -6), (a1, 0), (a0, 0)]):
            vertices.append((128 * math.cos(a), 128 * math.sin(a), (0.08, 0.08, 0.1), z, (math.cos(a), math.sin(a))))
    lines.append('\t<vertices count="%d">' % len(vertices))
    for v in vertices:
        if len(v) == 3:
            x, y, c = v
            values = [x, y, 0, 0, 0, 1] + list(c) + [0]
        else:
            x, y, c, z, (nx, ny) = v
            values = [x, y, z, nx, ny, 0] + list(c) + [0]
        lines.append(" ".join("%g" % round(value, 4) for value in values))
    lines += ["\t</vertices>", "</mesh>", ""]
    with open(os.path.join(VIDEO, "Meshes", "WorkshopGround.xml"), "w") as out:
        out.write("\n".join(lines))
    with open(os.path.join(VIDEO, "Materials", "WorkshopGround.xml"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                  '<!-- The unit preview\'s ground disc: painted by its vertex colours, lit and shadowed. -->\n'
                  '<material>\n\t<bind>\n\t\t<shader name="PaintedModel"/>\n'
                  '\t\t<texture name="ShadowMapColor" channel="1" uniform="shadowMap"/>\n\t</bind>\n</material>\n')
    with open(os.path.join(DATA, "Scene", "WorkshopScene.xml"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- The light of the unit-design preview. -->\n'
                  '<workshopScene>\n\t<light ambientColor="0.38 0.4 0.46 1" diffuseColor="0.85 0.82 0.76 1" '
                  'specularColor="0.45 0.44 0.4 1"/>\n</workshopScene>\n')


if __name__ == "__main__":
    meshes()
    materials()
    effects()
    records()
    workshop()
