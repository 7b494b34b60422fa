#!/usr/bin/python3
"""Writes the compendium's picture of every unit type (Compendium/Units/<type>.png,
180 x 300 RGB like the compendium's other pictures): the type's own model
(../Meshes/, as ../../World/Units/<type>.xml names it) in its rest pose on a
hexagonal display platform, lit from the front left, its faction-coloured parts
in a neutral steel blue; and names the picture in the type's file (image).

Uses render.py (numpy and PIL, Debian's python3-numpy and python3-pil). Run
once with /usr/bin/python3; the results are committed.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import render  # noqa: E402

UNITS = os.path.join(HERE, "..", "..", "World", "Units")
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
    background = render.gradient(WIDTH, HEIGHT, (34, 46, 66), (8, 10, 16), glow=(74, 98, 132),
                                 glow_at=(0.5, 0.5), glow_size=0.55)
    image = render.render(render.combine([platform, unit]), WIDTH, HEIGHT, background, fit=0.92, at=(0.5, 0.52),
                          shadow=0.45)
    return render.vignette(image, 0.4)


def main(names):
    for file_name in sorted(os.listdir(UNITS)):
        name, extension = os.path.splitext(file_name)
        if extension != ".xml" or (names and name not in names):
            continue
        path = os.path.join(UNITS, file_name)
        text = open(path).read()
        model = re.search(r'<model [^>]*mesh="([^"]+)"', text)
        if model is None:
            continue
        flying = re.search(r'field="Air"', text) is not None
        render.save(picture(model.group(1), flying), os.path.join(HERE, "Compendium", "Units", name + ".png"))
        image = 'image="Compendium/Units/%s"' % name
        head = re.search(r"<unit [^>]*>", text).group(0)
        if "image=" in head:
            new_head = re.sub(r'image="[^"]*"', image, head)
        else:
            new_head = head[:-1].rstrip("/") + " " + image + (">" if not head.endswith("/>") else "/>")
        with open(path, "w") as out:
            out.write(text.replace(head, new_head, 1))
        print(name)


if __name__ == "__main__":
    main(sys.argv[1:])
