#!/usr/bin/env python3
"""Writes samples/3d2/desk.3d2: a desk top and a pyramid on a 16-colour
palette, lit by lights A and C (B is switched off)."""
import os
import struct

palette = [0x000, 0xF00, 0x0F0, 0x00F, 0xFF0, 0x0FF, 0xF0F, 0xFFF,
           0x777, 0x840, 0x555, 0xA86, 0x333, 0xC00, 0x0C0, 0x00C]
header = struct.pack(">HH", 0x3D02, 2)
header += struct.pack(">3H", 1, 0, 1)          # switches A, B, C
header += struct.pack(">3H", 8, 5, 4)          # brightness in tenths
header += struct.pack(">H", 0)
header += struct.pack(">9h", 500, 800, -300,   # light A, stored z, y, x
                      0, 0, 0, -400, 600, 250)
header += b"".join(struct.pack(">H", p) for p in palette)
header += struct.pack(">16H", *([0] * 16))     # palette half not used
header += struct.pack(">32H", *([0] * 32))
header += struct.pack(">3H", 0, 0, 0)
header += b"\0" * 86
assert len(header) == 256

def obj(name, vertices, faces):
    data = name.encode().ljust(9, b"\0")
    data += struct.pack(">H", len(vertices)) + b"".join(struct.pack(">3h", *v) for v in vertices)
    data += struct.pack(">H", len(faces)) + b"".join(struct.pack(">4h", *f) for f in faces)
    return data

def box(x0, y0, z0, x1, y1, z1):
    return [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]

quads = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
top = []
for i, (a, b, c, d) in enumerate(quads):
    color = 0x0009 if i != 1 else 0x00FB      # the upper side in entry 11, high bits set
    top += [(a, b, c, color), (a, c, d, color)]
pyramid = [(-50, -50, 10), (50, -50, 10), (50, 50, 10), (-50, 50, 10), (0, 0, 120)]
sides = [(0, 1, 4, 4), (1, 2, 4, 5), (2, 3, 4, 6), (3, 0, 4, 1), (0, 2, 1, 8), (0, 3, 2, 8)]
body = obj("desk top", box(-150, -80, -5, 150, 80, 5), top) + obj("pyramid", pyramid, sides)
out = os.path.join(os.path.dirname(__file__), "..", "..", "..", "samples", "3d2", "desk.3d2")
with open(os.path.normpath(out), "wb") as f:
    f.write(header + body)
