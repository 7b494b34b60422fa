#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<Name>/.

Each seed is a small valid or nearly valid input of its decoder. Run it again
after changing a target's input layout; the files it writes are committed.

The world-state stream's seeds are real records of a small world, which only
the target itself can make: build it and run
    WorldStateFuzzer --write-corpus fuzz/corpus/WorldState
The game server's command payloads are made the same way:
    ServerCommandsFuzzer --write-corpus fuzz/corpus/ServerCommands
"""

import gzip
import io
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")


def s(text):
    return text.encode() + b"\0"


def u16(value):
    return struct.pack("<H", value)


def i32(value):
    return struct.pack("<i", value)


def u32(value):
    return struct.pack("<I", value)


def gz(data):
    out = io.BytesIO()
    with gzip.GzipFile(fileobj=out, mode="wb", mtime=0) as f:
        f.write(data)
    return out.getvalue()


def op(kind, parameter=0):
    return bytes([kind | (parameter << 5)])


def ops(*codes):
    body = b"".join(codes)
    return bytes([len(body) - 1]) + body


def packet():
    return {
        # int, string, vector<int>
        "numbers": ops(op(6), op(12), op(21)) + i32(42) + s("hello") + u16(2) + i32(1) + i32(2),
        # a nested packet read, then the packet around it
        "nested": ops(op(29), op(12), op(30), op(5)) + u32(6) + s("inner") + u16(7),
        # set<unsigned>, unordered_map<string, short>, set<pair<int, string>>
        "sets": ops(op(24), op(25), op(27)) + u16(2) + u32(7) + u32(2) + u16(1) + s("k") + u16(5)
        + u16(1) + i32(3) + s("x"),
        # sized decoders of 2 and 8 bytes, and of one byte
        "sized": ops(op(16, 2), op(18, 6), op(20, 7), op(14, 0)) + b"\x01\x02" + bytes(range(8)) + b"\x09",
        # a string without its NUL, then reads of a failed packet
        "truncated": ops(op(12), op(6), op(31), op(0)) + b"abc",
        # vector<bool>, vector<string>, vector<pair>, vector<vector<ushort>>, uuid, float, double
        "containers": ops(op(22), op(23), op(26), op(28), op(13), op(10), op(11))
        + u16(3) + b"\x01\x00\x01" + u16(2) + s("a") + s("") + u16(1) + b"\x05" + s("five")
        + u16(1) + u16(2) + u16(9) + u16(10) + bytes(range(16)) + struct.pack("<f", 0.5)
        + struct.pack("<d", -2.0),
        # a nested packet declaring more bytes than remain
        "overlong": ops(op(29), op(7), op(30, 0), op(31, 7), op(6)) + u32(1000) + b"\x01\x02",
    }


def compressor():
    text = b"<config><entry name=\"Pace\" value=\"1\"/></config>\n" * 4
    whole = gz(text)
    crc = bytearray(whole)
    crc[-8] ^= 0xFF
    return {
        "gzip": whole,
        "two-members": gz(b"first ") + gz(b"second"),
        "plain": text,
        "truncated": whole[: len(whole) - 6],
        "bad-crc": bytes(crc),
        "empty": b"",
    }


SETTINGS = (b"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<config>\n"
            b"\t<entry name=\"Pace\" value=\"2\"/>\n"
            b"\t<entry name=\"MusicVolume\" value=\"0.5\"/>\n"
            b"\t<entry name=\"WindowedResolution\" value=\"800x600\"/>\n"
            b"\t<entry name=\"DisplayMode\" value=\"7\"/>\n"
            b"\t<entry name=\"GameName\" value=\"My Game\"/>\n"
            b"\t<entry name=\"Unknown\" value=\"x\"/>\n"
            b"\t<entry name=\"ServerPort\" value=\"99999\"/>\n"
            b"\t<entry name=\"AccountPassword\" value=\"secret &amp; safe\"/>\n"
            b"</config>\n")
LANGUAGE = (b"<language>\n\t<entry name=\"Title\" value=\"Tarsune\"/>\n"
            b"\t<entry name=\"Count\" value=\"12\"/>\n\t<entry name=\"\" value=\"skipped\"/>\n"
            b"\t<other name=\"x\" value=\"y\"/>\n</language>\n")


def string_table():
    return {
        "settings": b"\x00" + SETTINGS,
        "settings-missing-value": b"\x00<config><entry name=\"Pace\"/></config>",
        "language": b"\x01" + LANGUAGE,
        "language-wrong-root": b"\x01<config><entry name=\"a\" value=\"b\"/></config>",
        "prefixed": b"\x02<config><entry name=\"Pace\" value=\"3\"/><entry name=\"Pace\" value=\"4\"/></config>",
        "memory": b"\x03" + LANGUAGE,
        "memory-broken": b"\x03<language><entry name=\"a\" value=\"b\"></language>",
    }


def xml_data():
    units = (b"<?xml version=\"1.0\"?>\n<!-- units -->\n<units kind=\"all\">\n"
             b"\t<unit name=\"scout\" x=\"1\" y=\"2.5\" z=\"-3\" color=\"Red\"/>\n"
             b"\t<unit name=\"tank\" w=\"0\" color=\"rgba(0.5 0.25 1 1)\"><![CDATA[<text>]]></unit>\n"
             b"\t<unit name=\"scout\" x=\"bad\"/>\n</units>\n")
    return {
        "units": b"\x00" + units,
        "units-trimmed": b"\x03" + units,
        "nameless": b"\x00<units><unit x=\"1\"/></units>",
        "bad-color": b"\x00<units><unit name=\"a\" color=\"Mauve\"/></units>",
        "unclosed": b"\x00<units><unit name=\"a\">",
        "nested": b"\x00<a><b><c><d name=\"x\"/></c></b></a>",
    }


def version():
    record = s("1.0.2") + s("4243") + s("Release 2") + s("Linux-x86_64 Nov 17 2013 01:03:58")
    return {
        "current": record,
        "two": s("1.0.0") + s("1") + s("b") + s("c") + s("0.9") + s("") + s("") + s(""),
        "truncated": record[:12],
    }


def server_info():
    game = (u16(0x0102) + s("10.0.0.7") + u16(0x1234) + s("Game") + s("Ann") + b"\x01"
            + u16(2) + s("Ann") + s("Bob") + u16(2) + s("Red") + s("") + b"\x08")
    blank = b"\xff\xff" + b"\0" * 11
    return {
        "one": game,
        "list": game + blank + game,
        "truncated": game + game[:9],
        # Beyond a game's bounds: more players than a game takes, a faction
        # name of kilobytes cut inside a two-byte character, a most of 255.
        "crowded": (u16(7) + s("10.0.0.8") + u16(7000) + s("Crowd") + s("Ann") + b"\x00"
                    + u16(40) + s("") * 40 + u16(1) + s("\u00e4" * 3000) + b"\xff"),
    }


def game_registration():
    game = (u16(0xFFFF) + s("") + u16(7001) + s("Evening Game") + s("Ann") + b"\x00"
            + u16(2) + s("Ann") + s("Bob") + u16(2) + s("Verdant") + s("") + b"\x06")
    return {
        "one": game,
        "no-factions": (u16(0xFFFF) + s("") + u16(7001) + s("Solo") + s("Ann") + b"\x00"
                        + u16(1) + s("Ann") + u16(0) + b"\x01"),
        "two": game + game,
        "truncated": game[:-1],
        "bad-name": game.replace(b"Evening Game", b" Evening\nGame"),
        "port-zero": game.replace(u16(7001), u16(0), 1),
    }


def game_identity():
    one = "0123456789abcdef0123456789abcdef"
    two = "f" * 32
    return {
        "claim": s(one),
        "claim-upper": s(one.upper()),
        "pairs": u16(3) + s(one) + u16(9) + s(two),
        "pairs-cut": (u16(3) + s(one) + u16(9) + s(two))[:-3],
        "pair-short-identity": u16(3) + s(one) + u16(4) + s("abc"),
        "empty": b"",
    }


def argument_manager():
    return {
        "client": b"Tarsune\0--help\0--config-file=Custom.xml\0--bogus\0plain",
        "values": b"TarsuneServer\0--log-file=a=b\0--log-file=\0--version\0--\0--no-update=1",
    }


def text_forms():
    return {
        "vector": b"\x00" + b"1 2.5 -3 0.25",
        "vector-short": b"\x00" + b" 1e3 x",
        "color-name": b"\x01" + b"LightBlue",
        "color-rgba": b"\x01" + b"rgba(0.5 0.25 1)",
        "color-open": b"\x01" + b"rgba(1 2",
        "color-unknown": b"\x01" + b"Mauve",
        "attributes": b"\x02" + b"1 -2 3.5 0",
    }


def player_names():
    return {
        "plain": "Mara_Host".encode(),
        "blanks": " Mara\u00a0\u2003 Host ".encode(),
        "invisible": "Mara\u200b_\u200dHost\ufeff\u202e\u00ad".encode(),
        "look-alike": "\uff2dara_H\u043est\u0301 \U0001d400".encode(),
        "long": ("x" * 27 + "\u00e9" + "zz  \u0416").encode(),
        "invalid": b"Mara\xff\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80_Host\xe2\x80",
        "boxes": "Mara_Host\u4e00 \u4e01\u4e02 \u0562".encode(),
        "marks": "Ma\u0301ra_Ho\u0302\u0323st q\u0301 \u2163\ufb01".encode(),
        "drawn-alike": "PauI 0skar rnara \u00d0\u0110 \u2116 \u04cf \u03c2".encode(),
    }


def frame(command, payload=b""):
    return u32(len(payload) + 2) + u16(command) + payload


def network_frames():
    return {
        "message": frame(70, b"abc"),
        "empty-and-short": u32(0) + u32(1) + b"x" + frame(13),
        "batch": frame(1) + frame(71) + frame(72) + frame(4),
        "open-batch": frame(70) + frame(1) + frame(71),
        "ping-pong": frame(5) + frame(6),
        "private-endpoint": frame(7, s("10.0.0.2") + u16(4000)),
        "punch-hole": frame(8, u16(0)) + frame(8, u16(65535)),
        "fake-notices": frame(2) + frame(3) + frame(70),
        "too-long": u32(0x7FFFFFFF) + u16(70),
        "truncated": u32(10) + u16(70) + b"ab",
        **hostile_frames(),
    }


def hostile_frames():
    # What hostile peers were seen to send: floods of command 0, a second
    # batch while the first is handed out, batches past their bounds, pings
    # from a peer that never reads, relay requests for unlisted peers, and
    # big frames after a flood.
    return {
        "command-zero-flood": (u32(1) + b"x") * 400 + frame(0) * 10 + frame(70),
        "second-batch": frame(1) + frame(5) * 200 + frame(4) + frame(1) + frame(71),
        "nested-batches": frame(1) + frame(1) + frame(71) + frame(4) + frame(72),
        "long-batch": frame(1) + frame(71) * 10050,
        "ping-flood": frame(5) * 5000,
        "punch-unlisted": frame(7, s("10.0.0.2") + u16(4000)) + frame(8, u16(0)) + frame(8, u16(1)),
        "chat-flood-big-frames": frame(80, b"spam") * 600 + frame(80, b"z" * 300000) * 3,
        # A frame announced at the size limit of which only the start comes,
        # and a long batch that ends, then a message after it.
        "announced-at-limit": u32(32 * 1024 * 1024) + u16(70) + b"t" * 1000,
        "long-batch-ends": frame(1) + frame(71, b"h") * 5000 + frame(4) + frame(72),
    }


def network_peers():
    return {"message": frame(70, b"abc"), **hostile_frames()}


def server_peers():
    # A hostile peer of the game server: its bytes as it writes them.
    version = frame(58, s("1.0.2") + s("4243") + s("Release 2") + s("Linux-x86_64 Nov 17 2013 01:03:58"))
    name = frame(27, s("Host"))

    def chat(text):
        return frame(21, b"\xff" + s(text))

    return {
        "join-and-chat": version + name + chat("hi"),
        "no-version": chat("hi") + version,
        "old-version": frame(58, s("0.0.1") + s("r") + s("b") + s("x")) + name,
        "chat-flood-big-frames": version + name + chat("spam") * 600 + frame(21, b"h" * 300000) * 3,
        "command-zero-flood": (u32(1) + b"x") * 400 + frame(0) * 10 + version + name,
        "second-batch": version + frame(1) + frame(5) * 2000 + frame(4) + frame(1) + frame(5),
        "open-batch": version + name + frame(1) + chat("held") * 10050,
        "ping-flood": frame(5) * 5000,
        "punch-unlisted": frame(7, s("10.0.0.2") + u16(4000)) + frame(8, u16(0)) + frame(8, u16(1)),
        "fake-notices": frame(2) + frame(3) + version + name + frame(3),
        "too-long": version + u32(0x7FFFFFFF) + u16(21),
        "name-twice": version + name + name + frame(27, b"unterminated"),
    }


def data_file(*parts):
    with open(os.path.join(HERE, "..", "Data", *parts), "rb") as f:
        return f.read()


def png_image(width, height, bit_depth, color_type, rows, palette=b""):
    def chunk(kind, data):
        return be("I", len(data)) + kind + data + be("I", zlib.crc32(kind + data))
    header = be("IIBBBBB", width, height, bit_depth, color_type, 0, 0, 0)
    body = chunk(b"IHDR", header)
    if palette:
        body += chunk(b"PLTE", palette)
    data = b"".join(b"\0" + row for row in rows)
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND", b"")


def png():
    return {
        "icon": data_file("Video", "Icons", "1.png"),
        # Below 8 bits per pixel, rows that fill whole bytes and rows that do not.
        "grey-1-bit": png_image(8, 2, 1, 0, [b"\xa5", b"\x0f"]),
        "palette-4-bit-odd-width": png_image(3, 1, 4, 3, [b"\x12\x30"], b"\xff\0\0\0\xff\0\0\0\xff\x09\x09\x09"),
    }


def vorbis():
    return {"chat": data_file("Audio", "Sounds", "Interface", "Chat.ogg")}


def mesh():
    old = (b'<?xml version="1.0"?>\n<mesh>\n'
           b'  <vertex x="0" y="0" z="0"/>\n  <vertex x="1" y="0" z="0"/>\n  <vertex x="1" y="1" z="0"/>\n'
           b'  <textureCoordinate x="0" y="1"/>\n  <textureCoordinate x="1" y="1"/>\n'
           b'  <textureCoordinate x="1" y="0"/>\n'
           b'  <normal x="0" y="0" z="1"/>\n'
           b'  <boneWeights><bone id="1" weight="0.5"/><bone id="0" weight="0.5"/></boneWeights>\n'
           b'  <boneWeights><bone id="1" weight="1"/></boneWeights>\n'
           b'  <boneWeights><bone id="0" weight="1"/></boneWeights>\n'
           b'  <bone id="0" name="Root"/>\n  <bone id="1" name="Gun Mount"><position x="1" y="2" z="3"/></bone>\n'
           b'  <face><vertex id="0"/><vertex id="1"/><vertex id="2"/><textureCoordinate id="0"/>'
           b'<textureCoordinate id="1"/><textureCoordinate id="2"/><normal id="0"/><normal id="0"/>'
           b'<normal id="0"/></face>\n</mesh>\n')
    current = (b'<mesh version="1.0"><vertexLayout>vertexPosition 3</vertexLayout>'
               b'<vertices>0 0 0 1 0 0 1 1 0</vertices><indices>0 1 2</indices></mesh>')
    # Ids and counts that once wrapped around or claimed gigabytes.
    minus_one = b'<mesh><vertex x="0" y="0" z="0"/><bone id="-1" name="A"/></mesh>'
    huge_id = b'<mesh><bone id="50000000" name="A"/></mesh>'
    wrapped_layout = (b'<mesh version="1.0"><vertexLayout>vertexNormal 4294967295 vertexPosition 4</vertexLayout>'
                      b'<vertices>0 0 0</vertices></mesh>')
    # Attributes whose component counts are not those their readers read.
    short_position = (b'<mesh version="1.0"><vertexLayout>vertexPosition 1</vertexLayout>'
                      b'<vertices>0 1 2</vertices><indices>0 1 2</indices></mesh>')
    unknown_attribute = (b'<mesh version="1.0"><vertexLayout>vertexPosition 3 vertexWeight 1</vertexLayout>'
                         b'<vertices>0 0 0 1</vertices></mesh>')
    return {"old": old, "current": current, "bone-id-minus-one": minus_one, "bone-id-huge": huge_id,
            "layout-count-wrapped": wrapped_layout, "position-of-one-component": short_position,
            "unknown-attribute": unknown_attribute}


def animation():
    current = (b'<animation version="1.0" bones="1" frames="2" frameRate="4"><bone name="Root">'
               b'1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n2 0 0 0 0 1 0 0 0 0 1 0 1 10 100 1\n</bone></animation>')
    old = (b'<animation frames="2" frameRate="4">'
           b'<bone name="Arm &quot;left&quot;"><frame/>'
           b'<frame><scale x="2"/><position x="1" y="2" z="3"/></frame></bone>'
           b'<bone name="Leg"><frame><rotation z="1" w="0"/></frame><frame/></bone></animation>')
    # Frame counts far beyond the file, which once claimed hundreds of megabytes.
    many_frames = (b'<animation version="1.0" frames="3000000" frameRate="24"><bone name="A">1</bone>'
                   b'<bone name="B"/></animation>')
    old_many_frames = b'<animation frames="3000000" frameRate="24"><bone name="A"><frame/></bone></animation>'
    negative = b'<animation version="1.0" frames="-1" frameRate="24"><bone name="A"/></animation>'
    # Bone names with control characters, which once were written back raw.
    old_zero_name = b'<animation frames="1" frameRate="1"><bone name="A&#0;"><frame/></bone></animation>'
    current_break_name = (b'<animation version="1.0" frames="1" frameRate="1"><bone name="A&#10;B">'
                          b'1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1</bone></animation>')
    return {"current": current, "old": old, "frames-beyond-the-file": many_frames,
            "old-frames-beyond-the-file": old_many_frames, "negative-frames": negative,
            "old-bone-name-zero": old_zero_name, "bone-name-line-break": current_break_name}


def markup():
    return {
        "styles": "A <style font='Large' color='Red'>bold <icon name='Credits'/> move</style> ends.".encode(),
        "nested": b"<a><b x='1'>in</b><c/></a> and <d>",
        "utf8": "Grüße, Ærø, Ω and 漢字 <s>ok</s>".encode(),
        "broken": b"\xff\xfe<a x='>\xed\xa0\x80</a",
        # Styles a player's name once carried into the strike preview.
        "name-restyled": b"<style color='Red' size='40'/>Brute<br/>Line two",
        "line-height-huge": b"<style minLineHeight='4294967295'/>X",
        "weights": b"<style weight='1'/>a<style weight='999'/>b<style size='71'/>c",
    }


def be(fmt, *values):
    return struct.pack(">" + fmt, *values)


def glyph(points):
    """A simple glyph of one closed contour of on-curve points."""
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    data = be("hhhhh", 1, min(xs), min(ys), max(xs), max(ys)) + be("H", len(points) - 1) + be("H", 0)
    data += bytes([0x01] * len(points))
    last = 0
    for x in xs:
        data += be("h", x - last)
        last = x
    last = 0
    for y in ys:
        data += be("h", y - last)
        last = y
    return data + b"\0" * (len(data) % 2)


def sfnt(tables):
    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    entry = power.bit_length() - 1
    header = be("IHHHH", 0x00010000, count, power * 16, entry, count * 16 - power * 16)
    offset = 12 + 16 * count
    records = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        padded = data + b"\0" * (-len(data) % 4)
        checksum = sum(struct.unpack(">%dI" % (len(padded) // 4), padded)) & 0xFFFFFFFF
        records += tag.encode() + be("III", checksum, offset + len(body), len(data))
        body += padded
    return header + records + body


def font():
    """A TrueType face of three outlines: a box for missing codes, "A" and
    "V" (kerned against each other); the other capitals map to empty glyphs."""
    outlines = [glyph([(50, 0), (50, 700), (450, 700), (450, 0)]),
                glyph([(0, 0), (300, 700), (600, 0)]),
                glyph([(0, 700), (600, 700), (300, 0)])]
    # Glyph i + 1 is the capital 0x41 + i: "A" is 1 and "V" is 22.
    glyphs = [outlines[0], outlines[1]] + [b""] * 20 + [outlines[2]] + [b""] * 4
    loca = b""
    glyf = b""
    for data in glyphs:
        loca += be("H", len(glyf) // 2)
        glyf += data
    loca += be("H", len(glyf) // 2)
    count = len(glyphs)
    head = be("IIIIHH", 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0x000B, 1000) + b"\0" * 16 \
        + be("hhhhHHhhh", 0, 0, 600, 700, 0, 8, 2, 0, 0)
    hhea = be("IhhhHhhhhhh", 0x00010000, 800, -200, 0, 650, 0, 0, 600, 1, 0, 0) + b"\0" * 8 + be("hH", 0, count)
    maxp = be("IHHHHHHHHHHHHHH", 0x00010000, count, 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
    hmtx = b"".join(be("Hh", 650, 0) for _ in range(count))
    segments = [(0x41, 0x5A, 1 - 0x41), (0xFFFF, 0xFFFF, 1)]
    n = len(segments)
    power = 1
    while power * 2 <= n:
        power *= 2
    subtable = be("HHHH", 2 * n, 2 * power, power.bit_length() - 1, 2 * n - 2 * power)
    subtable += b"".join(be("H", end) for _, end, _ in segments) + be("H", 0)
    subtable += b"".join(be("H", start) for start, _, _ in segments)
    subtable += b"".join(be("h", delta if delta < 0x8000 else delta - 0x10000) for _, _, delta in segments)
    subtable += b"".join(be("H", 0) for _ in segments)
    subtable = be("HHH", 4, 6 + len(subtable), 0) + subtable
    cmap = be("HHHHI", 0, 1, 3, 1, 12) + subtable
    pairs = be("HHh", 1, 22, -80)
    kern = be("HH", 0, 1) + be("HHH", 0, 6 + 8 + len(pairs), 0x0001) + be("HHHH", 1, 6, 0, 0) + pairs
    face = sfnt({"head": head, "hhea": hhea, "maxp": maxp, "hmtx": hmtx, "cmap": cmap, "loca": loca,
                 "glyf": glyf, "kern": kern})
    # Style bytes: size, hinting, flags (stroke, oblique, glow, weight rule), weight.
    return {
        "plain": bytes([15, 0, 0, 0]) + face,
        "styled": bytes([23, 2, 0x1 | 0x4 | 0x8 | 0x20, 1]) + face,
        "bitmap": bytes([7, 3, 0x18 | 0x80, 2]) + face,
    }


TARGETS_MORE = {
    "Font": font,
    "Animation": animation,
    "Markup": markup,
    "Mesh": mesh,
    "NetworkFrames": network_frames,
    "NetworkPeers": network_peers,
    "PNG": png,
    "ServerPeers": server_peers,
    "Vorbis": vorbis,
}


TARGETS = {
    "ArgumentManager": argument_manager,
    "Compressor": compressor,
    "GameIdentity": game_identity,
    "GameRegistration": game_registration,
    "Packet": packet,
    "PlayerNames": player_names,
    "ServerInfo": server_info,
    "StringTable": string_table,
    "TextForms": text_forms,
    "Version": version,
    "XMLData": xml_data,
    **TARGETS_MORE,
}


def main():
    for name, seeds in TARGETS.items():
        # Inputs that once crashed a target stay in its folder beside the seeds.
        folder = os.path.join(CORPUS, name)
        os.makedirs(folder, exist_ok=True)
        for seed, data in seeds().items():
            with open(os.path.join(folder, seed), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
