#!/usr/bin/env python3
"""Writes the text styles of the three font styles a player chooses among in
the video settings, one folder each, and copies the faces the folders use:

- SciFi/ ("Futuristic", the default): the squared, technical Play faces
  (Debian package fonts-play, copied into the folder) at the plain sizes,
  with cool blue headings and a lit title; numbers stay in DejaVu Sans Mono.
- Plain/: DejaVu Sans, Sans Bold and Sans Mono (package fonts-dejavu-core,
  beside this script, shared with PlainLarge/) in plain colours.
- PlainLarge/: the plain styles two to four sizes larger, for large screens
  and readers who want bigger text.

The game loads the chosen folder under names without the folder, so every
folder has the same style names. Run once; the results are committed.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
PLAY = "/usr/share/fonts/truetype/play"
GLOW = "rgba(0 0 0 0.8)"

# name: (what it is for, face role, size, line height, further attributes)
STYLES = {
    "Default": ("Body text of every caption: the attributes other styles leave unset come from here.",
                "regular", 12, 16, {"color": "White", "hinting": "Native"}),
    "Heading": ("Headlines of windows and sections.", "bold", 14, 18, {"color": "Gold"}),
    "Huge": ("Splash and title captions.", "bold", 28, 34, {}),
    "Large": ("Emphasised values and buttons of importance.", "regular", 16, 20, {}),
    "Monospace": ("Numbers in tables, the console and chat timestamps.", "mono", 11, 15, {}),
    "Shadowed": ("Text over the map: a dark outline with a soft glow keeps it readable on any ground.",
                 "bold", 12, 18, {"color": "White", "strokeSize": "1.5", "strokeColor": "Black", "glowSize": "3",
                                  "glowColor": GLOW, "glowIntensity": "2"}),
    "ShadowedHuge": ("Banners over the map, with outline and glow.", "bold", 28, 36,
                     {"color": "White", "strokeSize": "2", "strokeColor": "Black", "glowSize": "5",
                      "glowColor": GLOW, "glowIntensity": "2"}),
    "ShadowedLarge": ("Larger text over the map, with outline and glow.", "bold", 16, 24,
                      {"color": "White", "strokeSize": "2", "strokeColor": "Black", "glowSize": "4",
                       "glowColor": GLOW, "glowIntensity": "2"}),
    "Small": ("Secondary lines, footnotes and dense lists.", "regular", 10, 13, {}),
}

# folder: (faces by role, size step, line-height step, attributes that replace the plain ones)
FOLDERS = {
    "SciFi": ({"regular": "Play-Regular", "bold": "Play-Bold", "mono": "DejaVuSansMono"}, 0, 0,
              {"Heading": {"color": "rgba(0.47 0.82 1 1)"},
               "Huge": {"color": "rgba(0.78 0.93 1 1)", "glowSize": "4",
                        "glowColor": "rgba(0.24 0.67 1 0.7)", "glowIntensity": "1.5"}}),
    "Plain": ({"regular": "DejaVuSans", "bold": "DejaVuSans-Bold", "mono": "DejaVuSansMono"}, 0, 0, {}),
    "PlainLarge": ({"regular": "DejaVuSans", "bold": "DejaVuSans-Bold", "mono": "DejaVuSansMono"}, 2, 3, {}),
}


def write_style(path, comment, attributes):
    text = " ".join("%s='%s'" % item for item in attributes)
    with open(path, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<!-- %s -->\n<style %s/>\n' % (comment, text))


def main():
    for folder, (faces, size_step, line_step, changes) in FOLDERS.items():
        os.makedirs(os.path.join(HERE, folder), exist_ok=True)
        for name, (comment, role, size, line, extra) in STYLES.items():
            # Large sizes grow twice the step, so titles keep their weight over body text.
            grow = size_step * (2 if size >= 16 else 1)
            attributes = [("font", faces[role]), ("size", str(size + grow))]
            merged = dict(extra)
            merged.update(changes.get(name, {}))
            attributes += list(merged.items())
            attributes.append(("minLineHeight", str(line + line_step * (2 if size >= 16 else 1))))
            write_style(os.path.join(HERE, folder, name + ".xml"), comment, attributes)
    for face in ("Play-Regular", "Play-Bold"):
        shutil.copyfile(os.path.join(PLAY, face + ".ttf"), os.path.join(HERE, "SciFi", face + ".ttf"))
    shutil.copyfile("/usr/share/doc/fonts-play/copyright", os.path.join(HERE, "SciFi", "LICENSE-Play.txt"))


if __name__ == "__main__":
    main()
