#!/usr/bin/env python3
"""Remakes the leaders' portrait clips (Clips/Factions/<faction>/) with
Debian's ffmpeg (an authoring tool only; the build never runs this).

Every playable faction gets a looping idle clip per mood, Hostile, Neutral
and Friendly, and the four transitions between neighbouring moods. The
leader stands in the faction's uniform before a backdrop of its colour; the
light behind the leader glows red, pale or golden with the mood, the brows
and the mouth follow it, the eyes blink and the glow breathes. Pictures are
drawn at half size and doubled by ffmpeg; the clips are VP9 in Matroska.
With the argument "advisor" it draws the diplomacy advisor's picture instead
(../Video/Textures/Advisors/Diplomacy.png); with "portraits" the factions'
portraits (../Video/Textures/Factions/<faction>.png, 128 x 128 RGBA): each
leader drawn as in the clips, calm, head and shoulders in a round frame of the
faction's colour (this needs Debian's python3-pil: run it with /usr/bin/python3).
"""
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 88, 152          # drawn size; the clips are twice as large
RATE = 12.5             # drawn pictures a second; the clips run at 25
IDLE_SECONDS = 3.2
TRANSITION_SECONDS = 1.2

# colour of the faction, skin, hair, long hair
FACTIONS = {
    "Bastion": ((150, 154, 162), (214, 176, 150), (200, 190, 170), True),
    "Concord": ((70, 110, 200), (236, 200, 176), (60, 40, 30), True),
    "Forge": ((220, 120, 40), (190, 140, 110), (40, 30, 25), False),
    "Tideborn": ((226, 196, 60), (120, 80, 56), (20, 18, 16), False),
    "Verdant": ((70, 170, 80), (226, 190, 160), (150, 70, 30), True),
    "Wayfarers": ((220, 220, 226), (200, 160, 130), (110, 80, 50), False),
}
# mood colours of the light: hostile, neutral, friendly
MOODS = {"Hostile": 0.0, "Neutral": 1.0, "Friendly": 2.0}
GLOW = [(230, 40, 30), (170, 180, 200), (255, 200, 90)]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def glow_colour(mood):
    if mood <= 1.0:
        return mix(GLOW[0], GLOW[1], mood)
    return mix(GLOW[1], GLOW[2], mood - 1.0)


def clamp(value):
    return 0 if value < 0 else 255 if value > 255 else int(value)


class Portrait:
    """The still parts of one leader, drawn once."""

    def __init__(self, colour, skin, hair, long_hair):
        self.colour, self.skin, self.hair = colour, skin, hair
        self.base = [[(0, 0, 0)] * W for _ in range(H)]
        self.glow = [[0.0] * W for _ in range(H)]
        self.cx, self.cy = W * 0.5, H * 0.4
        self.rx, self.ry = W * 0.25, H * 0.165
        for y in range(H):
            for x in range(W):
                self.base[y][x], self.glow[y][x] = self.still(x + 0.5, y + 0.5, long_hair)

    def still(self, x, y, long_hair):
        u, v = x / W, y / H
        c = self.colour
        back = mix(tuple(k * 0.16 for k in c), tuple(k * 0.5 for k in c), 1.0 - v)
        # stripes of the faction's banner behind the leader
        if int((u * 10 + v * 4)) % 2 == 0:
            back = tuple(k * 0.9 for k in back)
        d = math.hypot((x - self.cx) / (W * 0.55), (y - self.cy) / (H * 0.42))
        glow = min(1.0, 1.2 * max(0.0, 1.0 - d) ** 1.3)
        # shoulders in the uniform
        bx, by = (x - W * 0.5) / (W * 0.62), (y - H * 1.02) / (H * 0.36)
        body = abs(bx) ** 3 + by * by
        if body < 1.0:
            shade = 0.55 + 0.45 * (1.0 - body) ** 0.5 - 0.15 * max(0.0, bx)
            colour = tuple(k * shade for k in c)
            # the collar and the gold emblem on the chest
            if abs(x - W * 0.5) < (y - H * 0.66) * 0.6 and y < H * 0.84:
                colour = tuple(k * 0.45 for k in c)
            if math.hypot(x - W * 0.5, y - H * 0.88) < W * 0.055:
                colour = (230, 190, 70) if math.hypot(x - W * 0.48, y - H * 0.875) > W * 0.02 else (255, 236, 150)
            return colour, 0.0
        # head, lit from the upper left, with the hair on top
        fx, fy = (x - self.cx) / self.rx, (y - self.cy) / self.ry
        face = fx * fx + fy * fy
        if face < 1.0:
            if fy < -0.52 + 0.3 * fx * fx or (long_hair and abs(fx) > 0.84 and fy < 0.3):
                light = 0.8 + 0.3 * max(0.0, -fx - fy) * 0.5
                return tuple(k * light for k in self.hair), 0.0
            light = 1.05 - 0.25 * face - 0.12 * fx
            return tuple(k * light for k in self.skin), 0.0
        # long hair falls behind the neck
        hx, hy = (x - self.cx) / (self.rx * 1.25), (y - self.cy - H * 0.06) / (self.ry * 1.45)
        if long_hair and hx * hx + hy * hy < 1.0 and y > self.cy:
            return tuple(k * 0.75 for k in self.hair), 0.0
        # neck
        if abs(x - W * 0.5) < W * 0.095 and self.cy < y < H * 0.72:
            return tuple(k * 0.78 for k in self.skin), 0.0
        return back, glow

    def frame(self, mood, pulse, blink):
        g = glow_colour(mood)
        strength = 0.8 + 0.2 * pulse
        rows = bytearray()
        pixels = [row[:] for row in self.base]
        self.features(pixels, mood, blink)
        for y in range(H):
            row_glow = self.glow[y]
            row = pixels[y]
            for x in range(W):
                r, gg, b = row[x]
                k = row_glow[x] * strength
                if k > 0.0:
                    r, gg, b = r + (g[0] - r) * k, gg + (g[1] - gg) * k, b + (g[2] - b) * k
                rows += bytes((clamp(r), clamp(gg), clamp(b)))
        return bytes(rows)

    def features(self, pixels, mood, blink):
        cx, cy, rx, ry = self.cx, self.cy, self.rx, self.ry
        k = rx / 17.6
        smile = (mood - 1.0) * 0.9     # -0.9 frown .. 0.9 smile
        for side in (-1, 1):
            ex, ey = cx + side * rx * 0.4, cy + ry * 0.02
            # eyes: white, iris, closed while blinking
            for y in range(int(ey - 4), int(ey + 5)):
                for x in range(int(ex - 5), int(ex + 6)):
                    du, dv = (x + 0.5 - ex) / (3.4 * k), (y + 0.5 - ey) / ((2.0 if blink == 0 else 0.5) * k)
                    if du * du + dv * dv < 1.0:
                        pixels[y][x] = (240, 240, 236) if blink == 0 else tuple(c * 0.6 for c in self.skin)
                        if blink == 0 and math.hypot(x + 0.5 - ex, y + 0.5 - ey) < 1.6 * k:
                            pixels[y][x] = (40, 60, 90)
            # brows: lowered toward the nose in anger, raised in friendship
            for i in range(11):
                t = (i - 5) / 5.0
                bx = ex + t * 5.0 * k
                inner = -t * side       # 1 at the inner end of the brow
                by = ey - 5.0 * k - 1.6 * (mood - 1.0) * (0.5 + 0.5 * inner) + 1.4 * max(0.0, 1.0 - mood) * inner
                pixels[int(by)][int(bx)] = tuple(c * 0.7 for c in self.hair)
                pixels[int(by) + 1][int(bx)] = tuple(c * 0.5 for c in self.hair)
        # mouth: a curve up at the ends for a smile, down for a frown
        my = cy + ry * 0.52
        for i in range(-8, 9):
            t = i / 8.0
            y = my - smile * 2.8 * t * t + smile * 0.8
            pixels[int(y)][int(cx + i)] = (120, 40, 40)
            if abs(smile) > 0.5 and abs(i) < 7:
                pixels[int(y) + (1 if smile > 0 else -1)][int(cx + i)] = (150, 60, 60)


def encode(path, frames, frame_count):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
               "%dx%d" % (W, H), "-r", str(RATE), "-i", "-", "-vf",
               "scale=%d:%d:flags=bicubic,fps=25,format=yuv420p" % (W * 2, H * 2), "-c:v", "libvpx-vp9",
               "-b:v", "0", "-crf", "30", "-g", "50", path]
    encoder = subprocess.Popen(command, stdin=subprocess.PIPE)
    for index in range(frame_count):
        encoder.stdin.write(frames(index))
    encoder.stdin.close()
    if encoder.wait() != 0:
        sys.exit("ffmpeg failed for " + path)


def smooth(t):
    return t * t * (3.0 - 2.0 * t)


def make(name):
    portrait = Portrait(*FACTIONS[name])
    folder = os.path.join(HERE, "Clips", "Factions", name)
    idle = int(IDLE_SECONDS * RATE)
    for mood, value in MOODS.items():
        def idle_frame(i, value=value):
            pulse = math.sin(2.0 * math.pi * i / idle)
            return portrait.frame(value, pulse, 1 if i in (idle // 2, idle // 2 + 1) else 0)
        encode(os.path.join(folder, mood + ".mkv"), idle_frame, idle)
    steps = int(TRANSITION_SECONDS * RATE)
    for start, end in (("Hostile", "Neutral"), ("Neutral", "Hostile"), ("Neutral", "Friendly"),
                       ("Friendly", "Neutral")):
        def change(i, a=MOODS[start], b=MOODS[end]):
            return portrait.frame(a + (b - a) * smooth(i / (steps - 1)), 0.0, 0)
        encode(os.path.join(folder, start + "To" + end + ".mkv"), change, steps)




def advisor():
    """The diplomacy advisor's picture, a texture of the GUI, drawn the same way."""
    portrait = Portrait((60, 150, 150), (222, 186, 156), (90, 90, 100), False)
    path = os.path.join(HERE, "..", "Video", "Textures", "Advisors", "Diplomacy.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    command = ["ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", "%dx%d" % (W, H),
               "-i", "-", "-vf", "scale=%d:%d:flags=bicubic" % (W * 3 // 2, H * 3 // 2), "-frames:v", "1", path]
    subprocess.run(command, input=portrait.frame(1.6, 0.0, 0), check=True)


def portraits():
    """The factions' portraits: the leader drawn large, cropped round its head and shoulders, filtered
    down to 128 x 128 in a round frame."""
    from PIL import Image, ImageDraw

    global W, H
    drawn = (W, H)
    size, scale = 128, 4
    W, H = 88 * scale, 152 * scale
    try:
        for name, (colour, skin, hair, long_hair) in FACTIONS.items():
            portrait = Portrait(colour, skin, hair, long_hair)
            picture = Image.frombytes("RGB", (W, H), portrait.frame(1.15, 0.0, 0))
            top = int(H * 0.4 - W * 0.36)
            picture = picture.crop((0, top, W, top + W))
            big = size * 4
            picture = picture.resize((big, big), Image.LANCZOS)
            frame = Image.new("RGBA", (big, big), (0, 0, 0, 0))
            draw = ImageDraw.Draw(frame)
            rim = tuple(min(255, int(k * 0.6 + 100)) for k in colour)
            draw.ellipse((4, 4, big - 4, big - 4), fill=(20, 24, 32, 255))
            draw.ellipse((14, 14, big - 14, big - 14), fill=rim + (255,))
            inner = Image.new("L", (big, big), 0)
            ImageDraw.Draw(inner).ellipse((30, 30, big - 30, big - 30), fill=255)
            frame.paste(picture, (0, 0), inner)
            # A thin dark line between the rim and the picture.
            ImageDraw.Draw(frame).ellipse((28, 28, big - 28, big - 28), outline=(20, 24, 32, 255), width=5)
            frame = frame.resize((size, size), Image.LANCZOS)
            path = os.path.join(HERE, "..", "Video", "Textures", "Factions", name + ".png")
            frame.save(path, optimize=True)
    finally:
        W, H = drawn


if __name__ == "__main__":
    if sys.argv[1:] == ["advisor"]:
        advisor()
    elif sys.argv[1:] == ["portraits"]:
        portraits()
    else:
        for faction in (sys.argv[1:] or FACTIONS):
            make(faction)
