#!/usr/bin/env python3
"""desk.3d2: a desk top and a pyramid on a 16-colour palette, lit by lights
A and C (B is switched off). scripts/samples/make-samples writes it."""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import BOX_SIDES, be, box  # noqa: E402

PALETTE = [0x000, 0xF00, 0x0F0, 0x00F, 0xFF0, 0x0FF, 0xF0F, 0xFFF,
           0x777, 0x840, 0x555, 0xA86, 0x333, 0xC00, 0x0C0, 0x00C]


def header():
    data = be("HH", 0x3D02, 2)
    data += be("3H", 1, 0, 1)          # switches A, B, C
    data += be("3H", 8, 5, 4)          # brightness in tenths
    data += be("H", 0)
    data += be("9h", 500, 800, -300,   # light A, stored z, y, x
               0, 0, 0, -400, 600, 250)
    data += b"".join(be("H", p) for p in PALETTE)
    data += be("16H", *([0] * 16))     # palette half not used
    data += be("32H", *([0] * 32))
    data += be("3H", 0, 0, 0)
    data += b"\0" * 86
    assert len(data) == 256
    return data


def obj(name, vertices, faces):
    data = name.encode().ljust(9, b"\0")
    data += be("H", len(vertices)) + b"".join(be("3h", *v) for v in vertices)
    data += be("H", len(faces)) + b"".join(be("4h", *f) for f in faces)
    return data


def samples():
    top = []
    for i, (a, b, c, d) in enumerate(BOX_SIDES):
        color = 0x0009 if i != 1 else 0x00FB      # the upper side in entry 11, high bits set
        top += [(a, b, c, color), (a, c, d, color)]
    pyramid = [(-50, -50, 10), (50, -50, 10), (50, 50, 10), (-50, 50, 10), (0, 0, 120)]
    sides = [(0, 1, 4, 4), (1, 2, 4, 5), (2, 3, 4, 6), (3, 0, 4, 1), (0, 2, 1, 8), (0, 3, 2, 8)]
    body = obj("desk top", box(-150, -80, -5, 150, 80, 5), top) + obj("pyramid", pyramid, sides)
    return {"desk.3d2": header() + body}
