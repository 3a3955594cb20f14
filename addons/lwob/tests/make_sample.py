#!/usr/bin/env python3
"""Writes samples/lwob/crate.lwo: a crate with two surfaces, surface
properties, a decal made of detail polygons and a chunk the reader skips."""
import os
import struct

def chunk(cid, body, size=">I"):
    data = cid + struct.pack(size, len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")

def name(text):
    data = text.encode() + b"\0"
    return data + (b"\0" if len(data) % 2 else b"")

def polygon(indices, surface):
    return struct.pack(">H", len(indices)) + b"".join(
        struct.pack(">H", i) for i in indices) + struct.pack(">h", surface)

def sub(cid, body):
    return chunk(cid, body, ">H")

corners = [(x, y, z) for z in (0, 2) for y in (0, 1) for x in (0, 1)]
decal = [(0.25, 0.25, -0.001), (0.75, 0.25, -0.001), (0.75, 0.75, -0.001), (0.25, 0.75, -0.001)]
points = b"".join(struct.pack(">3f", *p) for p in corners + decal)

# Clockwise seen from outside in LightWave's left-handed frame, as it lists a
# visible side.
sides = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
polygons = b""
for i, side in enumerate(sides):
    if i == 0:
        # The front carries a decal: two detail polygons, one a stray line.
        polygons += polygon(side, -1) + struct.pack(">H", 2)
        polygons += polygon((8, 11, 10, 9), 2) + polygon((8, 10), 2)
    else:
        polygons += polygon(side, 1)

wood = name("Wood") + b"".join([
    sub(b"COLR", bytes([200, 150, 90, 0])),
    sub(b"FLAG", struct.pack(">H", 0x0104)),
    sub(b"DIFF", struct.pack(">h", 230)),
    sub(bytes([0x53, 0x50, 0x45, 0x43]), struct.pack(">h", 64)),  # specular level
    sub(b"GLOS", struct.pack(">h", 16)),
    sub(b"SMAN", struct.pack(">f", 89.5)),
    sub(b"CTEX", name("Planar Image Map")),
    sub(b"TIMG", name("wood.iff")),
    sub(b"TFLG", struct.pack(">H", 2)),
    sub(b"TSIZ", struct.pack(">3f", 1.0, 2.0, 1.0)),
    sub(b"TCTR", struct.pack(">3f", 0.5, 0.5, 1.0)),
    sub(b"TWRP", struct.pack(">hh", 1, 1)),
    sub(b"TFP0", struct.pack(">f", 0.5)),
    sub(b"TIP1", struct.pack(">h", 3)),
])
metal = name("Metal") + b"".join([
    sub(b"COLR", bytes([40, 60, 255, 0])),
    sub(b"VSPC", struct.pack(">f", 0.9)),
    sub(b"VTRN", struct.pack(">f", 0.25)),
    sub(b"REFL", struct.pack(">h", 128)),
    sub(b"RIMG", name("sky.iff")),
    sub(b"IMSQ", struct.pack(">3h", 0, 1, 30)),
    sub(b"SDAT", b"\1\2\3"),
    sub(b"XTRA", b"\0\0"),
])

body = b"LWOB" + b"".join([
    chunk(b"PNTS", points),
    chunk(b"SRFS", name("Wood") + name("Metal")),
    chunk(b"CRVS", b"abc"),
    chunk(b"POLS", polygons),
    chunk(b"SURF", wood),
    chunk(b"SURF", metal),
])
out = os.path.join(os.path.dirname(__file__), "..", "..", "..", "samples", "lwob", "crate.lwo")
with open(os.path.normpath(out), "wb") as f:
    f.write(b"FORM" + struct.pack(">I", len(body)) + body)
