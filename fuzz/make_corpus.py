#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into fuzz/corpus/<Name>/.

Each seed is a small valid or nearly valid input of its decoder. Run it again
after changing a target's input layout; the files it writes are committed.
"""

import gzip
import io
import os
import struct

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
    }


def data_file(*parts):
    with open(os.path.join(HERE, "..", "Data", *parts), "rb") as f:
        return f.read()


def png():
    return {"icon": data_file("Video", "Icons", "1.png")}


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
    return {"old": old, "current": current}


def animation():
    current = (b'<animation version="1.0" bones="1" frames="2" frameRate="4"><bone name="Root">'
               b'1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\n2 0 0 0 0 1 0 0 0 0 1 0 1 10 100 1\n</bone></animation>')
    old = (b'<animation frames="2" frameRate="4">'
           b'<bone name="Arm &quot;left&quot;"><frame/>'
           b'<frame><scale x="2"/><position x="1" y="2" z="3"/></frame></bone>'
           b'<bone name="Leg"><frame><rotation z="1" w="0"/></frame><frame/></bone></animation>')
    return {"current": current, "old": old}


def markup():
    return {
        "styles": "A <style font='Large' color='Red'>bold <icon name='Credits'/> move</style> ends.".encode(),
        "nested": b"<a><b x='1'>in</b><c/></a> and <d>",
        "utf8": "Grüße, Ærø, Ω and 漢字 <s>ok</s>".encode(),
        "broken": b"\xff\xfe<a x='>\xed\xa0\x80</a",
    }


TARGETS_MORE = {
    "Animation": animation,
    "Markup": markup,
    "Mesh": mesh,
    "NetworkFrames": network_frames,
    "PNG": png,
    "Vorbis": vorbis,
}


TARGETS = {
    "ArgumentManager": argument_manager,
    "Compressor": compressor,
    "Packet": packet,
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
