"""A small off-screen renderer for the data set's authoring scripts: it reads
the game's own meshes (../Meshes/: the units' vertex-coloured skinned meshes
in their rest pose and the features' palette-textured meshes), places them in
a scene, and rasterises it with a depth buffer, a key and a fill light and a
soft ground shadow, supersampled and filtered down to the picture's size.

numpy and PIL (Debian packages python3-numpy and python3-pil) do the work;
run the scripts that use it with Debian's /usr/bin/python3.
"""
import math
import os

import numpy as np
from PIL import Image, ImageFilter

HERE = os.path.dirname(os.path.abspath(__file__))
VIDEO = os.path.join(HERE, "..")
_PALETTE = None


def _palette():
    global _PALETTE
    if _PALETTE is None:
        image = Image.open(os.path.join(HERE, "Features", "Palette.png")).convert("RGB")
        _PALETTE = np.asarray(image, dtype=np.float32) / 255.0
    return _PALETTE


class Mesh:
    """Triangles (n x 3 x 3 positions) with one colour and one faction mask per triangle."""

    def __init__(self, triangles, colours, mask):
        self.triangles, self.colours, self.mask = triangles, colours, mask

    @staticmethod
    def load(name):
        path = os.path.join(VIDEO, "Meshes", name + ".xml")
        text = open(path).read()
        layout = text.split("<vertexLayout>")[1].split("</vertexLayout>")[0].split()
        fields = [(layout[i], int(layout[i + 1])) for i in range(0, len(layout), 2)]
        body = text.split("<vertices")[1].split(">", 1)[1].split("</vertices>")[0]
        values = np.array(body.split(), dtype=np.float32)
        stride = sum(count for _, count in fields)
        vertices = values.reshape(-1, stride)
        offsets, at = {}, 0
        for field, count in fields:
            offsets[field] = (at, count)
            at += count
        p0, _ = offsets["vertexPosition"]
        positions = vertices[:, p0:p0 + 3]
        if "vertexColor" in offsets:
            c0, _ = offsets["vertexColor"]
            colours = vertices[:, c0:c0 + 3]
            mask = vertices[:, c0 + 3]
        else:
            t0, _ = offsets["vertexTextureCoordinate0"]
            palette = _palette()
            uv = vertices[:, t0:t0 + 2]
            xs = np.clip((uv[:, 0] * palette.shape[1]).astype(int), 0, palette.shape[1] - 1)
            ys = np.clip((uv[:, 1] * palette.shape[0]).astype(int), 0, palette.shape[0] - 1)
            colours = palette[ys, xs]
            mask = np.zeros(len(vertices), dtype=np.float32)
        count = len(vertices) // 3 * 3
        triangles = positions[:count].reshape(-1, 3, 3)
        return Mesh(triangles, colours[:count].reshape(-1, 3, 3).mean(axis=1),
                    mask[:count].reshape(-1, 3).mean(axis=1))

    def placed(self, x=0.0, y=0.0, z=0.0, yaw=0.0, scale=1.0, paint=None, tint=None):
        """A copy turned by yaw degrees about the up axis, scaled, moved; paint colours the
        faction-marked parts; tint multiplies every colour."""
        a = math.radians(yaw)
        rotation = np.array([[math.cos(a), -math.sin(a), 0], [math.sin(a), math.cos(a), 0], [0, 0, 1]],
                            dtype=np.float32)
        triangles = self.triangles @ rotation.T * scale + np.array([x, y, z], dtype=np.float32)
        colours = self.colours.copy()
        if paint is not None:
            m = self.mask[:, None]
            colours = colours * (1 - m) + colours * np.array(paint, dtype=np.float32) / 255.0 * m
        if tint is not None:
            colours = colours * np.array(tint, dtype=np.float32)
        return Mesh(triangles, colours, self.mask)


def ground(size, colour, z=0.0, cells=24, seed=1, variation=0.06, width=None):
    """A patch of ground of quads with a little colour noise, centred at the origin: size along x,
    width (size unless given) along y."""
    rng = np.random.default_rng(seed)
    width = size if width is None else width
    step, across = size / cells, width / cells
    triangles, colours = [], []
    base = np.array(colour, dtype=np.float32) / 255.0
    for i in range(cells):
        for j in range(cells):
            x0, y0 = -size / 2 + i * step, -width / 2 + j * across
            a, b, c, d = (x0, y0, z), (x0 + step, y0, z), (x0 + step, y0 + across, z), (x0, y0 + across, z)
            shade = base * (1 + rng.uniform(-variation, variation))
            triangles += [(a, b, c), (a, c, d)]
            colours += [shade, shade]
    return Mesh(np.array(triangles, dtype=np.float32), np.array(colours, dtype=np.float32),
                np.zeros(len(triangles), dtype=np.float32))


def prism(radius, z0, z1, colour, sides=6, rim=None, rim_width=0.0):
    """A flat prism (a hexagonal platform by default) standing on z0 to z1; rim colours a band
    around its top edge."""
    triangles, colours = [], []
    top = np.array(colour, dtype=np.float32) / 255.0
    side = top * 0.6
    for i in range(sides):
        a0, a1 = 2 * math.pi * (i + 0.5) / sides, 2 * math.pi * (i + 1.5) / sides
        p0 = (radius * math.cos(a0), radius * math.sin(a0))
        p1 = (radius * math.cos(a1), radius * math.sin(a1))
        triangles.append(((0, 0, z1), (p0[0], p0[1], z1), (p1[0], p1[1], z1)))
        colours.append(top)
        triangles += [((p0[0], p0[1], z0), (p1[0], p1[1], z0), (p1[0], p1[1], z1)),
                      ((p0[0], p0[1], z0), (p1[0], p1[1], z1), (p0[0], p0[1], z1))]
        colours += [side, side]
        if rim is not None:
            k = (radius - rim_width) / radius
            q0, q1 = (p0[0] * k, p0[1] * k), (p1[0] * k, p1[1] * k)
            lift = z1 + 0.02 * radius
            band = np.array(rim, dtype=np.float32) / 255.0
            triangles += [((q0[0], q0[1], lift), (p0[0], p0[1], lift), (p1[0], p1[1], lift)),
                          ((q0[0], q0[1], lift), (p1[0], p1[1], lift), (q1[0], q1[1], lift))]
            colours += [band, band]
    return Mesh(np.array(triangles, dtype=np.float32), np.array(colours, dtype=np.float32),
                np.zeros(len(triangles), dtype=np.float32))


def bounds(mesh):
    points = mesh.triangles.reshape(-1, 3)
    return points.min(axis=0), points.max(axis=0)


def combine(meshes):
    return Mesh(np.concatenate([m.triangles for m in meshes]), np.concatenate([m.colours for m in meshes]),
                np.concatenate([m.mask for m in meshes]))


def _view(yaw, pitch):
    """The camera's rotation: the scene turned by yaw about the up axis, then seen from pitch above."""
    a, b = math.radians(yaw), math.radians(pitch)
    turn = np.array([[math.cos(a), -math.sin(a), 0], [math.sin(a), math.cos(a), 0], [0, 0, 1]])
    # Screen x to the right, screen y up, depth towards the viewer.
    tilt = np.array([[0, 1, 0], [-math.sin(b), 0, math.cos(b)], [math.cos(b), 0, math.sin(b)]])
    return (tilt @ turn).astype(np.float32)


def render(mesh, width, height, background, yaw=-35.0, pitch=22.0, fit=0.8, centre=None, zoom=None,
           light=(-0.5, -0.6, 0.75), sun=(1.0, 0.96, 0.88), ambient=(0.42, 0.45, 0.52), fog=None,
           shadow=0.35, supersample=3, distance=None, at=(0.5, 0.5)):
    """Draws the mesh over the background (an RGB numpy array of height x width, floats 0 to 1) and
    returns the picture as such an array. The view is a perspective from the front-left above; fit is
    the share of the picture the mesh's bounds fill unless zoom gives pixels per unit; centre, a
    point of the scene (the middle of the mesh's bounds unless given), lands at the picture's point
    at (shares of its width and height)."""
    W, H = width * supersample, height * supersample
    rotation = _view(yaw, pitch)
    points = mesh.triangles.reshape(-1, 3) @ rotation.T
    lo, hi = points.min(axis=0), points.max(axis=0)
    if centre is None:
        middle = (lo + hi) / 2
    else:
        middle = np.array(centre, dtype=np.float32) @ rotation.T
    extent = max((hi[0] - lo[0]) / width, (hi[1] - lo[1]) / height)
    scale = (zoom if zoom is not None else fit / extent) * supersample
    depth_range = float(hi[2] - lo[2]) or 1.0
    camera = distance if distance is not None else depth_range * 3.0
    projected = points - middle
    perspective = camera / (camera - projected[:, 2])
    sx = W * at[0] + projected[:, 0] * perspective * scale
    sy = H * at[1] - projected[:, 1] * perspective * scale
    screen = np.stack([sx, sy, projected[:, 2]], axis=1).reshape(-1, 3, 3)

    # Lambert light per triangle from its world normal, lit from both sides.
    t = mesh.triangles
    normals = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
    lengths = np.linalg.norm(normals, axis=1, keepdims=True)
    normals = normals / np.maximum(lengths, 1e-9)
    view_dir = rotation[2]
    facing = np.sign(normals @ view_dir)
    normals = normals * np.where(facing == 0, 1, facing)[:, None]
    l = np.array(light, dtype=np.float32)
    l = l / np.linalg.norm(l)
    diffuse = np.clip(normals @ l, 0, 1)[:, None]
    sky = (0.5 + 0.5 * normals[:, 2])[:, None]
    colour = mesh.colours * (np.array(ambient) * (0.7 + 0.3 * sky) + np.array(sun) * diffuse * 0.85)

    image = np.array(Image.fromarray((np.clip(background, 0, 1) * 255).astype(np.uint8)).resize((W, H),
                                                                                             Image.BILINEAR),
                     dtype=np.float32) / 255.0
    zbuffer = np.full((H, W), -np.inf, dtype=np.float32)

    # The shadow: the mesh flattened onto the ground plane below it along the light, drawn dark first.
    if shadow > 0:
        low = float(mesh.triangles[:, :, 2].min())
        flat = mesh.triangles.copy()
        heights = flat[:, :, 2] - low
        flat[:, :, 0] -= heights * l[0] / l[2]
        flat[:, :, 1] -= heights * l[1] / l[2]
        flat[:, :, 2] = low
        fp = flat.reshape(-1, 3) @ rotation.T - middle
        fpp = camera / (camera - fp[:, 2])
        shadow_mask = np.zeros((H, W), dtype=np.float32)
        fs = np.stack([W * at[0] + fp[:, 0] * fpp * scale, H * at[1] - fp[:, 1] * fpp * scale],
                      axis=1).reshape(-1, 3, 2)
        for tri in fs:
            _fill(shadow_mask, tri)
        blurred = Image.fromarray((shadow_mask * 255).astype(np.uint8)).filter(
            ImageFilter.GaussianBlur(radius=2.5 * supersample))
        image *= 1 - shadow * (np.asarray(blurred, dtype=np.float32) / 255.0)[:, :, None]

    for tri, c in zip(screen, colour):
        # Triangles that reach the camera's plane are left out.
        if tri[:, 2].max() < camera * 0.9:
            _raster(image, zbuffer, tri, c, fog, camera)
    result = Image.fromarray((np.clip(image, 0, 1) * 255).astype(np.uint8)).resize((width, height),
                                                                                 Image.LANCZOS)
    return np.asarray(result, dtype=np.float32) / 255.0


def _bounds(tri, W, H):
    x0 = max(int(math.floor(tri[:, 0].min())), 0)
    x1 = min(int(math.ceil(tri[:, 0].max())), W - 1)
    y0 = max(int(math.floor(tri[:, 1].min())), 0)
    y1 = min(int(math.ceil(tri[:, 1].max())), H - 1)
    return x0, x1, y0, y1


def _barycentric(tri, x0, x1, y0, y1):
    xs, ys = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
    (ax, ay), (bx, by), (cx, cy) = tri[0, :2], tri[1, :2], tri[2, :2]
    area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
    if abs(area) < 1e-9:
        return None
    w0 = ((bx - xs) * (cy - ys) - (cx - xs) * (by - ys)) / area
    w1 = ((cx - xs) * (ay - ys) - (ax - xs) * (cy - ys)) / area
    w2 = 1 - w0 - w1
    return w0, w1, w2


def _fill(mask, tri):
    H, W = mask.shape
    x0, x1, y0, y1 = _bounds(tri, W, H)
    if x0 > x1 or y0 > y1:
        return
    weights = _barycentric(tri, x0, x1, y0, y1)
    if weights is None:
        return
    inside = (weights[0] >= 0) & (weights[1] >= 0) & (weights[2] >= 0)
    mask[y0:y1 + 1, x0:x1 + 1][inside] = 1.0


def _raster(image, zbuffer, tri, colour, fog, camera):
    H, W = zbuffer.shape
    x0, x1, y0, y1 = _bounds(tri, W, H)
    if x0 > x1 or y0 > y1:
        return
    weights = _barycentric(tri, x0, x1, y0, y1)
    if weights is None:
        return
    w0, w1, w2 = weights
    inside = (w0 >= -1e-4) & (w1 >= -1e-4) & (w2 >= -1e-4)
    if not inside.any():
        return
    z = w0 * tri[0, 2] + w1 * tri[1, 2] + w2 * tri[2, 2]
    region = zbuffer[y0:y1 + 1, x0:x1 + 1]
    closer = inside & (z > region)
    region[closer] = z[closer]
    target = image[y0:y1 + 1, x0:x1 + 1]
    c = np.array(colour, dtype=np.float32)
    if fog is not None:
        # Far parts fade into the fog colour.
        amount = np.clip((-z[closer]) / (camera * 1.2), 0, 0.6)[:, None]
        target[closer] = c * (1 - amount) + np.array(fog, dtype=np.float32) * amount
    else:
        target[closer] = c


def gradient(width, height, top, bottom, glow=None, glow_at=(0.5, 0.45), glow_size=0.6):
    """A vertical gradient background (colours 0 to 255) with an optional soft round glow."""
    t = np.linspace(0, 1, height, dtype=np.float32)[:, None, None]
    image = (np.array(top, dtype=np.float32) * (1 - t) + np.array(bottom, dtype=np.float32) * t) / 255.0
    image = np.repeat(image, width, axis=1)
    if glow is not None:
        ys, xs = np.mgrid[0:height, 0:width].astype(np.float32)
        d = np.hypot((xs / width - glow_at[0]) * width / height, ys / height - glow_at[1]) / glow_size
        amount = np.clip(1 - d, 0, 1) ** 2
        image = image + (np.array(glow, dtype=np.float32) / 255.0 - image) * amount[:, :, None] * 0.8
    return image


def vignette(image, strength=0.35):
    h, w = image.shape[:2]
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    d = np.hypot(xs / w - 0.5, ys / h - 0.5) * 1.4
    return image * (1 - strength * np.clip(d, 0, 1) ** 2)[:, :, None]


def save(image, path, alpha=None):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pixels = (np.clip(image, 0, 1) * 255 + 0.5).astype(np.uint8)
    if alpha is not None:
        pixels = np.dstack([pixels, (np.clip(alpha, 0, 1) * 255 + 0.5).astype(np.uint8)])
        Image.fromarray(pixels, "RGBA").save(path, optimize=True)
    else:
        Image.fromarray(pixels, "RGB").save(path, optimize=True)


def hexagon(radius, colour_at, height_at=None, base=0.0, rings=18, side=None):
    """A hexagonal patch of ground like the prism's (corners at 30 + 60 k degrees), its top cut
    into rings x rings small triangles per sixth; colour_at(x, y) gives each one's colour (0 to
    255) and height_at(x, y) the height of its corners (0 unless given); side, the colour of the
    walls down to base (the top's colour darkened unless given)."""
    height_at = height_at or (lambda x, y: 0.0)
    corners = [(radius * math.cos(math.radians(30 + 60 * i)), radius * math.sin(math.radians(30 + 60 * i)))
               for i in range(7)]

    def point(i, a, b):
        # The point a / rings along the sixth's first edge and b / rings along its second.
        (x1, y1), (x2, y2) = corners[i], corners[i + 1]
        x, y = (a * x1 + b * x2) / rings, (a * y1 + b * y2) / rings
        return (x, y, height_at(x, y))

    triangles, colours = [], []
    for i in range(6):
        for a in range(rings):
            for b in range(rings - a):
                faces = [(point(i, a, b), point(i, a + 1, b), point(i, a, b + 1))]
                if a + b + 1 < rings:
                    faces.append((point(i, a + 1, b), point(i, a + 1, b + 1), point(i, a, b + 1)))
                for face in faces:
                    cx, cy = sum(p[0] for p in face) / 3, sum(p[1] for p in face) / 3
                    triangles.append(face)
                    colours.append(np.array(colour_at(cx, cy), dtype=np.float32) / 255.0)
        for k in range(rings):
            p0, p1 = point(i, rings - k, k), point(i, rings - k - 1, k + 1)
            wall = (np.array(side, dtype=np.float32) / 255.0 if side is not None else
                    np.array(colour_at((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2), dtype=np.float32) / 255.0 * 0.55)
            triangles += [((p0[0], p0[1], base), (p1[0], p1[1], base), p1), ((p0[0], p0[1], base), p1, p0)]
            colours += [wall, wall]
    return Mesh(np.array(triangles, dtype=np.float32), np.array(colours, dtype=np.float32),
                np.zeros(len(triangles), dtype=np.float32))


def cone(radius, z0, z1, colour, sides=8, top=0.0):
    """A cone (a frustum when top, the top's radius, is given) standing on z0 to z1."""
    triangles = []
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        b0 = (radius * math.cos(a0), radius * math.sin(a0), z0)
        b1 = (radius * math.cos(a1), radius * math.sin(a1), z0)
        t0 = (top * math.cos(a0), top * math.sin(a0), z1)
        t1 = (top * math.cos(a1), top * math.sin(a1), z1)
        triangles += [(b0, b1, t1), (b0, t1, t0)]
        if top > 0:
            triangles.append(((0, 0, z1), t0, t1))
    colour = np.array(colour, dtype=np.float32) / 255.0
    return Mesh(np.array(triangles, dtype=np.float32), np.tile(colour, (len(triangles), 1)),
                np.zeros(len(triangles), dtype=np.float32))
