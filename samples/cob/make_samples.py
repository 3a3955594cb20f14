#!/usr/bin/env python3
"""The trueSpace samples; scripts/samples/make-samples writes them.

cube-le.cob (LH) and cube-be.cob (HL) hold the same scene in both byte
orders: a group, a unit, a cube with a hole face and two materials of its
own (one with all three map extensions), a pentagonal prism with a material
of its own, a camera, a light, a small picture and a chunk of a kind the
reader skips.
"""
import math
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import be, le  # noqa: E402


class Writer:
    def __init__(self, order):
        self.pack = le if order == "LH" else be
        self.order = order

    def header(self):
        line = b"Caligari V00.01B" + self.order.encode() + b" " * 13 + b"\n"
        assert len(line) == 32
        return line

    def chunk(self, tag, minor, cid, parent, data):
        return tag.encode() + self.pack("hhiii", 0, minor, cid, parent, len(data)) + data

    def name(self, text, duplicate=0):
        return self.pack("hh", duplicate, len(text)) + text.encode()

    def short_string(self, text):
        return self.pack("h", len(text)) + text.encode()

    def axes(self):
        return self.pack("12f", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1)

    def position(self, dx=0.0, dy=0.0, dz=0.0):
        return self.pack("12f", 1, 0, 0, dx, 0, 1, 0, dy, 0, 0, 1, dz)

    def polygons(self, name, points, faces, dx=0.0):
        data = self.name(name) + self.axes() + self.position(dx)
        data += self.pack("i", len(points)) + b"".join(self.pack("3f", *p) for p in points)
        data += self.pack("i", 2) + self.pack("4f", 0, 0, 1, 1)
        data += self.pack("i", len(faces))
        for flags, material, corners in faces:
            data += bytes([flags]) + self.pack("h", len(corners))
            if not flags & 8:
                data += self.pack("h", material)
            data += b"".join(self.pack("ii", v, 0) for v in corners)
        return data

    def material(self, index, color, opacity, ambient, extensions=b""):
        data = self.pack("h", index) + b"pf" + bytes([60])
        data += self.pack("3f", *color) + self.pack("5f", opacity, ambient, 0.5, 0.2, 1.0)
        return data + extensions

    def env_map(self, file_name):
        return b"e:" + bytes([1]) + self.short_string(file_name)

    def texture(self, file_name):
        return b"t:" + bytes([0]) + self.short_string(file_name) + self.pack("4f", 0, 0, 1, 1)

    def bump(self, file_name):
        return b"b:" + bytes([0]) + self.short_string(file_name) + self.pack("5f", 0, 0, 1, 1, 0.5)


CUBE = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
# Corners go round clockwise seen from outside, as trueSpace writes them.
CUBE_FACES = [
    (0, -1, [0, 1, 3, 2]),   # bottom: the default material
    (8, 0, [0, 1, 1]),       # a hole in the bottom face, dropped
    (0, 0, [4, 6, 7, 5]),
    (0, 0, [0, 4, 5, 1]),
    (0, 1, [2, 3, 7, 6]),
    (0, 1, [0, 2, 6, 4]),
    (0, 0, [1, 5, 7, 3]),
]


def prism():
    ring = [(math.cos(2 * math.pi * i / 5), math.sin(2 * math.pi * i / 5)) for i in range(5)]
    points = [(x, y, 0.0) for x, y in ring] + [(x, y, 1.0) for x, y in ring]
    faces = [(0, 0, [4, 0, 1, 2, 3]), (0, 0, [5, 9, 8, 7, 6])]
    faces += [(0, 0, [i, 5 + i, 5 + (i + 1) % 5, (i + 1) % 5]) for i in range(5)]
    return points, faces


def scene(order):
    w = Writer(order)
    light = w.name("Light") + w.axes() + w.position(0, 0, 5)
    light += w.pack("hhhhh", 0, 1, 2, 0, 1) + w.pack("3f", 1, 1, 0.9) + w.pack("3f", 0, 45, 1)
    points, faces = prism()
    chunks = [
        w.chunk("Grou", 1, 1, 0, w.name("Group") + w.axes() + w.position()),
        w.chunk("Unit", 1, 2, 1, w.pack("h", 1)),
        w.chunk("PolH", 2, 3, 1, w.polygons("Cube", CUBE, CUBE_FACES)),
        w.chunk("Mat1", 5, 4, 3, w.material(0, (0.9, 0.1, 0.1), 1.0, 0.3,
                                            w.env_map("sky.tga") + w.texture("brick.tga") +
                                            w.bump("bump.tga"))),
        w.chunk("Mat1", 5, 5, 3, w.material(1, (0.1, 0.2, 0.9), 0.5, 0.2, w.texture("tile.tga"))),
        w.chunk("PolH", 2, 6, 1, w.polygons("Prism", points, faces, dx=3.0)),
        w.chunk("Mat1", 5, 7, 6, w.material(0, (0.1, 0.8, 0.2), 1.0, 0.25)),
        w.chunk("Came", 1, 8, 0, w.name("Camera") + w.axes() + w.position(0, -5, 2)),
        w.chunk("Lght", 4, 9, 0, light),
        w.chunk("CImg", 1, 10, 0, w.pack("ii", 2, 2) + bytes(range(16))),
        w.chunk("View", 1, 11, 0, w.pack("4f", 0, 0, 640, 480)),
        w.chunk("END ", 1, 12, 0, b""),
    ]
    return w.header() + b"".join(chunks)


def samples():
    return {"cube-le.cob": scene("LH"), "cube-be.cob": scene("HL")}
