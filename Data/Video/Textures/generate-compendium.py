#!/usr/bin/python3
"""Writes the compendium's picture of every unit type (Compendium/Units/<type>.png,
180 x 300 RGB like the compendium's other pictures): the type's own model
(../Meshes/, as ../../World/Units/<type>.xml names it) in its rest pose on a
hexagonal display platform, lit from the front left, its faction-coloured parts
in a neutral steel blue; and names the picture in the type's file (image).

Likewise every map feature without a picture of its own
(Compendium/Features/<name>.png, from ../../World/Features/<name>.xml): one tile
of the map cut out as a hexagonal block of its ground (the map's ground
textures, ./Terrain/, with the feature's ground decal), shaped like its
terrain (hills, mountains, the sea bed under water), with what stands on it:
the feature's buildings or rocks (../Meshes/), or its plants drawn as simple
solids.

Uses render.py (numpy and PIL, Debian's python3-numpy and python3-pil). Run
once with /usr/bin/python3; the results are committed.
"""
import math
import os
import re
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import render  # noqa: E402

UNITS = os.path.join(HERE, "..", "..", "World", "Units")
FEATURES = os.path.join(HERE, "..", "..", "World", "Features")
WIDTH, HEIGHT = 180, 300
PAINT = (96, 136, 196)


def picture(mesh_name, flying):
    unit = render.Mesh.load(mesh_name).placed(paint=PAINT)
    lo, hi = render.bounds(unit)
    reach = max(hi[0] - lo[0], hi[1] - lo[1])
    # Flyers hover over their platform; the others stand on it.
    base = 0.0 if not flying else lo[2] - max(0.5 * (hi[2] - lo[2]), 0.35 * reach)
    platform = render.prism(0.62 * reach, base - 0.08 * reach, base, (58, 66, 82), rim=(90, 190, 230),
                            rim_width=0.035 * reach).placed(x=(lo[0] + hi[0]) / 2, y=(lo[1] + hi[1]) / 2)
    return staged([platform, unit], fit=0.92, at=(0.5, 0.52), shadow=0.45)


def staged(parts, at, **view):
    """The parts rendered on the compendium's dark blue backdrop, glowing behind them; view gives
    render's framing and light."""
    background = render.gradient(WIDTH, HEIGHT, (34, 46, 66), (8, 10, 16), glow=(74, 98, 132),
                                 glow_at=(0.5, at[1] - 0.02), glow_size=0.55)
    return render.vignette(render.render(render.combine(parts), WIDTH, HEIGHT, background, at=at, **view), 0.4)


def name_image(path, text, tag, image):
    """Writes image="<image>" into the file's opening tag, in place of an earlier one."""
    image = 'image="%s"' % image
    head = re.search(r"<%s [^>]*>" % tag, text).group(0)
    if "image=" in head:
        new_head = re.sub(r'image="[^"]*"', image, head)
    else:
        new_head = head[:-1].rstrip("/") + " " + image + (">" if not head.endswith("/>") else "/>")
    with open(path, "w") as out:
        out.write(text.replace(head, new_head, 1))


def entries(folder, names):
    """(name, path, text) of each file of the folder, of the named ones only when names are given."""
    for file_name in sorted(os.listdir(folder)):
        name, extension = os.path.splitext(file_name)
        if extension == ".xml" and (not names or name in names):
            path = os.path.join(folder, file_name)
            yield name, path, open(path).read()


def units(names):
    for name, path, text in entries(UNITS, names):
        model = re.search(r'<model [^>]*mesh="([^"]+)"', text)
        if model is None:
            continue
        flying = re.search(r'field="Air"', text) is not None
        render.save(picture(model.group(1), flying), os.path.join(HERE, "Compendium", "Units", name + ".png"))
        name_image(path, text, "unit", "Compendium/Units/" + name)
        print(name)


# One map tile: its hexagon's outer radius in mesh units.
TILE = 64.0


def texture(name):
    image = Image.open(os.path.join(HERE, name + ".png")).convert("RGBA")
    return np.asarray(image, dtype=np.float32)


def sampler(name, repeats=1.5, under=None):
    """The colour of the texture at a point of the tile, repeats times across it; a texture with
    alpha (a decal) lies over under's colour."""
    pixels = texture(name)
    size = pixels.shape[0]

    def colour_at(x, y):
        u = int((x / (2 * TILE) * repeats % 1.0) * size) % size
        v = int((y / (2 * TILE) * repeats % 1.0) * size) % size
        # Averaged over a few texels so the patch's small triangles do not flicker.
        texel = pixels[v:v + 3, u:u + 3].reshape(-1, 4).mean(axis=0)
        if under is None:
            return texel[:3]
        a = texel[3] / 255.0
        return texel[:3] * a + np.array(under(x, y)) * (1 - a)
    return colour_at


def bumps(seed, count, height, width, peak=None):
    """A height field of count round hills of about height and width, and one peak in the middle
    (height peak) when given; low at the tile's edge so the block's walls stay even."""
    rng = np.random.default_rng(seed)
    hills = [(rng.uniform(-0.6, 0.6) * TILE, rng.uniform(-0.6, 0.6) * TILE, height * rng.uniform(0.6, 1.0),
              width * rng.uniform(0.7, 1.2)) for _ in range(count)]
    if peak is not None:
        hills.append((0.0, 0.1 * TILE, peak, 0.24 * TILE))

    def height_at(x, y):
        h = sum(top * math.exp(-((x - hx) ** 2 + (y - hy) ** 2) / (2 * w * w)) for hx, hy, top, w in hills)
        edge = min(1.0, max(0.0, (TILE - math.hypot(x, y)) / (0.3 * TILE)))
        return h * edge
    return height_at


def rocks(meshes, seed, count, scale, height_at, spread=0.55):
    rng = np.random.default_rng(seed)
    placed = []
    for i in range(count):
        x, y = rng.uniform(-spread, spread, 2) * TILE
        placed.append(render.Mesh.load("Rocks/" + meshes[i % len(meshes)]).placed(
            x=x, y=y, z=height_at(x, y) - 0.5, yaw=rng.uniform(0, 360), scale=scale * rng.uniform(0.7, 1.3)))
    return placed


def plants(kind, seed, count, spread=0.6):
    """Simple solid plants: conifers and broadleaf trees, berry bushes, glowing fungus stalks."""
    rng = np.random.default_rng(seed)
    placed = []
    for i in range(count):
        x, y = rng.uniform(-spread, spread, 2) * TILE
        s = rng.uniform(0.75, 1.25)
        if kind == "Forest":
            trunk = render.cone(2.2 * s, 0, 10 * s, (92, 66, 44), top=1.6 * s)
            if i % 2 == 0:
                crown = render.combine([render.cone(11 * s, 8 * s, 30 * s, (44, 92, 48)),
                                        render.cone(8 * s, 20 * s, 42 * s, (52, 106, 54))])
            else:
                crown = render.cone(12 * s, 8 * s, 30 * s, (70, 118, 50), top=7 * s)
            placed += [trunk.placed(x=x, y=y), crown.placed(x=x, y=y, yaw=rng.uniform(0, 45))]
        elif kind == "Berries":
            bush = render.cone(8 * s, 0, 9 * s, (58, 104, 52), top=5 * s)
            berries = [render.cone(1.6, 0, 2.4, (196, 40, 86), sides=5).placed(
                x=x + rng.uniform(-5, 5) * s, y=y + rng.uniform(-5, 5) * s, z=rng.uniform(5, 9) * s)
                for _ in range(5)]
            placed += [bush.placed(x=x, y=y)] + berries
        else:
            stalk = render.cone(2.0 * s, 0, 18 * s, (196, 170, 214), top=1.2 * s)
            cap = render.cone(9 * s, 16 * s, 24 * s, (170, 72, 190) if i % 2 else (112, 212, 196), top=2 * s)
            placed += [stalk.placed(x=x, y=y), cap.placed(x=x, y=y)]
    return placed


def buildings(text):
    """The meshes of the feature's buildings: its first variation's own mesh, or else one of each
    block its first era builds (a farm's or a city's houses) set around the middle."""
    match = re.search(r'<buildings [^>]*mesh="([^"]+)"', text)
    if match is None:
        return []
    mesh = match.group(1).replace("%1%", "0")
    if os.path.exists(os.path.join(HERE, "..", "Meshes", mesh + ".xml")):
        return [render.Mesh.load(mesh)]
    era = re.search(r"<era>(.*?)</era>", text, re.S)
    blocks = re.findall(r'<block mesh="([^"]+)"', era.group(1)) if era else []
    # Tall ones at the back, the rest in a ring before them.
    spots = [(-0.3, 0.25), (0.3, 0.3), (0.05, -0.35), (0.45, -0.2), (-0.4, -0.2)]
    return [render.Mesh.load(block).placed(x=sx * TILE, y=sy * TILE, yaw=60 * i)
            for i, (block, (sx, sy)) in enumerate(zip(blocks, spots))]


GRASS = sampler("Terrain/Grass")
GROUNDS = {"Grass": GRASS, "Sand": sampler("Terrain/Sand"), "Snow": sampler("Terrain/Snow"),
           "Ocean": sampler("Terrain/Ocean"), "Fungus": sampler("Terrain/Fungus"),
           "Shallow": sampler("Terrain/Shallow"), "Deep": sampler("Terrain/Deep")}


def scene(name, text):
    """The feature's tile: (its ground's colour, height field and wall colour, what stands on it, a
    water level or None)."""
    material = re.search(r'<ground [^>]*primaryMaterial="([^"]+)"', text)
    secondary = re.search(r'<ground [^>]*secondaryMaterial="([^"]+)"', text)
    colour_at = GROUNDS[material.group(1)] if material else GRASS
    if secondary:
        colour_at = GROUNDS[secondary.group(1)]
    decal = re.search(r'groundMaterial="Features/([^"%]+)"', text)
    if decal and os.path.exists(os.path.join(HERE, "Features", decal.group(1) + ".png")):
        colour_at = sampler("Features/" + decal.group(1), repeats=1.0, under=colour_at)
    height_at, things, water = (lambda x, y: 0.0), [], None
    model = re.search(r'<model type="([^"]+)"', text)
    model = model.group(1) if model else None
    rock_meshes = re.findall(r'<rocks [^>]*>(.*?)</rocks>', text, re.S)
    rock_meshes = re.findall(r'<mesh name="([^"]+)"', rock_meshes[0]) if rock_meshes else []
    if name == "Hills":
        height_at = bumps(3, 5, 12.0, 0.3 * TILE)
        things = rocks(rock_meshes, 4, 4, 1.8, height_at)
    elif name == "Mountains":
        height_at = bumps(5, 4, 30.0, 0.16 * TILE, peak=60.0)
        things = rocks(rock_meshes, 6, 6, 1.4, height_at, spread=0.65)
        peak = colour_at

        def colour_at(x, y):
            # Bare rock above the green, snow on the top.
            h = height_at(x, y)
            rock = (118, 112, 104) if h < 48 else (228, 232, 238)
            t = min(1.0, max(0.0, (h - 10) / 14))
            return np.array(rock) * t + np.array(peak(x, y)) * (1 - t)
    elif name in ("Ocean", "Coast"):
        height_at = bumps(7, 6, 4.0, 0.25 * TILE)
        # The sea bed under a surface of the map's water texture: shallow by the coast, deep out at sea.
        colour_at = GROUNDS["Sand"]
        water = (8.0, GROUNDS["Shallow"]) if name == "Coast" else (14.0, GROUNDS["Ocean"])
    elif model == "Rocks":
        ore = rock_meshes or ["Ore0"]
        things = rocks(ore, len(name), 3 + int(name[-1]), 1.6, height_at, spread=0.45)
    elif name in ("Forest", "FoodBonus0", "FoodBonus1", "FoodBonus2"):
        kind = "Forest" if name == "Forest" else "Berries"
        things = plants(kind, len(name) + int(name[-1]) if name[-1].isdigit() else 9,
                        9 if kind == "Forest" else 3 + int(name[-1]))
    elif name == "Fungus":
        things = plants("Fungus", 11, 8)
    elif model == "Vegetation":
        # Open land: grassland with tufts; sand and snow in low drifts.
        height_at = bumps(len(name), 6, 3.5, 0.22 * TILE)
        if name == "Plains":
            rng = np.random.default_rng(len(name))
            things = [render.cone(4, 0, 4, (104, 152, 60), sides=6, top=2).placed(x=x, y=y, z=height_at(x, y))
                      for x, y in rng.uniform(-0.6, 0.6, (14, 2)) * TILE]
    elif model == "HotSprings":
        colour_at = sampler("Terrain/HotSprings", repeats=1.0, under=colour_at)
        things = [render.hexagon(0.3 * TILE, lambda x, y: (110, 200, 214), base=0, rings=4).placed(y=-6, z=0.6)]
        things += [render.cone(7 - 1.5 * k, 2 + 8 * k, 6 + 8 * k, (236, 240, 242), top=4).placed(
            x=4 * k - 6, y=-6 + 3 * k) for k in range(3)]
    elif model == "Pollution":
        base = colour_at
        rng = np.random.default_rng(13)
        spills = [(x, y, r) for (x, y), r in zip(rng.uniform(-0.5, 0.5, (6, 2)) * TILE, rng.uniform(8, 18, 6))]

        def colour_at(x, y):
            c = np.array(base(x, y)) * (0.55, 0.5, 0.42)
            if any(math.hypot(x - sx, y - sy) < r for sx, sy, r in spills):
                return (70, 62, 40)
            return c
        things = [render.cone(4, 0, 8, (84, 80, 70), top=3.6).placed(x=x, y=y)
                  for x, y, _ in spills[:3]]
    elif model == "Roads":
        road = sampler("Modifications/Road", repeats=1.0, under=colour_at)
        ground = colour_at

        def colour_at(x, y):
            # One road across the tile, from corner to corner, on the map's dirt texture.
            d = abs(y * math.cos(math.radians(30)) - x * math.sin(math.radians(30)))
            if d > 0.16 * TILE:
                return ground(x, y)
            return road(0.5 * TILE, d / (0.32 * TILE) * 2 * TILE * 0.5 + TILE)
    things += buildings(text)
    return colour_at, height_at, things, water


def feature_picture(name, text):
    colour_at, height_at, things, water = scene(name, text)
    block = render.hexagon(TILE, colour_at, height_at, base=-0.22 * TILE, side=(70, 58, 44))
    rim = render.prism(TILE * 1.04, -0.26 * TILE, -0.2 * TILE, (58, 66, 82), rim=(90, 190, 230),
                       rim_width=0.03 * TILE)
    parts = [rim, block] + things
    if water is not None:
        level, surface = water
        parts.append(render.hexagon(TILE * 0.995, surface, rings=12, side=(40, 92, 120)).placed(z=level))
    return staged(parts, fit=0.94, at=(0.5, 0.56), pitch=30.0, shadow=0.35)


def features(names):
    for name, path, text in entries(FEATURES, names):
        image = "Compendium/Features/" + name
        head = re.search(r"<feature [^>]*>", text).group(0)
        if "image=" in head and image not in head:
            continue  # a picture of its own drawn by hand (a report's)
        render.save(feature_picture(name, text), os.path.join(HERE, image + ".png"))
        name_image(path, text, "feature", image)
        print(name)


def main(arguments):
    """With no arguments every unit type and feature; else the named ones ("Units/Tank0",
    "Features/Hills", or a bare unit type)."""
    if not arguments:
        units([])
        features([])
        return
    unit_names = [a.split("/", 1)[-1] for a in arguments if not a.startswith("Features/")]
    feature_names = [a.split("/", 1)[1] for a in arguments if a.startswith("Features/")]
    if unit_names:
        units(unit_names)
    if feature_names:
        features(feature_names)


if __name__ == "__main__":
    main(sys.argv[1:])
