#!/usr/bin/env python3
"""Compares PNG pictures pixel by pixel, within a tolerance.

    scripts/compare-pictures.py BEFORE AFTER [--tolerance N] [--share S] [--pattern GLOB]

BEFORE and AFTER are two PNG files or two folders; for folders every picture
of BEFORE that matches the pattern (all *.png unless given) is compared with
the picture of the same name in AFTER. A pixel differs when one of its
channels differs by more than the tolerance (default 2 of 255). A pair
passes when at most the share S of its pixels differ (default 0). Prints one
line per pair: the differing pixels, their share, the largest channel
difference and the mean absolute difference per channel; exits with 1 when a
pair fails, has other dimensions, or is missing, 2 on unreadable input.
Needs only the Python standard library (8-bit grey, RGB and RGBA PNGs).
"""

import argparse
import fnmatch
import os
import struct
import sys
import zlib


class Unreadable(Exception):
    pass


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Unreadable(path + ": not a PNG file")
    offset = 8
    idat = b""
    header = None
    while offset + 8 <= len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        chunk = data[offset + 8:offset + 8 + length]
        offset += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", chunk[:13])
        elif kind == b"IDAT":
            idat += chunk
        elif kind == b"IEND":
            break
    if header is None:
        raise Unreadable(path + ": no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise Unreadable(path + ": only 8-bit, non-interlaced grey, RGB and RGBA pictures are read")
    try:
        raw = zlib.decompress(idat)
    except zlib.error as error:
        raise Unreadable(path + ": " + str(error))
    stride = width * channels
    if len(raw) < height * (stride + 1):
        raise Unreadable(path + ": truncated image data")
    rows = []
    previous = bytearray(stride)
    position = 0
    for _ in range(height):
        kind = raw[position]
        line = bytearray(raw[position + 1:position + 1 + stride])
        position += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - corner
                pa, pb, pc = abs(estimate - left), abs(estimate - up), abs(estimate - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
            elif kind != 0:
                raise Unreadable(path + ": unknown row filter " + str(kind))
        rows.append(bytes(line))
        previous = line
    return width, height, channels, rows


def compare(before, after, tolerance):
    """(differing pixels, pixels, largest difference, mean difference) or a text on a size mismatch."""
    w1, h1, c1, rows1 = read_png(before)
    w2, h2, c2, rows2 = read_png(after)
    if (w1, h1, c1) != (w2, h2, c2):
        return "%dx%d (%d channels) against %dx%d (%d channels)" % (w1, h1, c1, w2, h2, c2)
    differing = 0
    largest = 0
    total = 0
    for row1, row2 in zip(rows1, rows2):
        for x in range(0, len(row1), c1):
            worst = 0
            for c in range(c1):
                d = abs(row1[x + c] - row2[x + c])
                total += d
                worst = max(worst, d)
            largest = max(largest, worst)
            differing += 1 if worst > tolerance else 0
    pixels = w1 * h1
    return differing, pixels, largest, total / float(pixels * c1)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=2, help="largest channel difference of an equal pixel")
    parser.add_argument("--share", type=float, default=0.0, help="largest share of differing pixels that passes")
    parser.add_argument("--pattern", default="*.png", help="which pictures of the folders to compare")
    arguments = parser.parse_args()

    if os.path.isdir(arguments.before) != os.path.isdir(arguments.after):
        print("Give two files or two folders.", file=sys.stderr)
        return 2
    if os.path.isdir(arguments.before):
        names = sorted(n for n in os.listdir(arguments.before) if fnmatch.fnmatch(n, arguments.pattern))
        pairs = [(n, os.path.join(arguments.before, n), os.path.join(arguments.after, n)) for n in names]
    else:
        pairs = [(os.path.basename(arguments.after), arguments.before, arguments.after)]
    if not pairs:
        print("No pictures match " + arguments.pattern + " in " + arguments.before, file=sys.stderr)
        return 1

    failed = False
    for name, before, after in pairs:
        if not os.path.exists(after):
            print("%-40s missing in %s" % (name, arguments.after))
            failed = True
            continue
        try:
            result = compare(before, after, arguments.tolerance)
        except (OSError, Unreadable) as error:
            print("%-40s unreadable: %s" % (name, error))
            return 2
        if isinstance(result, str):
            print("%-40s other size: %s" % (name, result))
            failed = True
            continue
        differing, pixels, largest, mean = result
        share = differing / float(pixels)
        passes = share <= arguments.share
        failed = failed or not passes
        print("%-40s %s: %d of %d pixels differ by more than %d (%.4f%%), largest difference %d, mean %.4f" %
              (name, "same" if passes else "DIFFERENT", differing, pixels, arguments.tolerance, share * 100.0,
               largest, mean))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
