#!/usr/bin/env python3
"""Writes samples/lwo2/tiles.lwo and tiles.png (and stool.lwo again, as make_samples.py
writes it): samples/lwo2/stool.lwo: a stool of two layers (the seat, and the
legs pivoting under it), faces, a patch cage, a curve the reader skips,
surfaces with their levels, and the chunks a modeller adds besides; and
samples/lwo2/tiles.lwo with tiles.png: a cube each side of which shows the
whole image, laid on by a UV map whose corner values split the cube's
points at its edges."""
import math
import os
import struct
import zlib

def chunk(cid, body, size=">I"):
    data = cid + struct.pack(size, len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")

def sub(cid, body):
    return chunk(cid, body, ">H")

def name(text):
    data = text.encode() + b"\0"
    return data + (b"\0" if len(data) % 2 else b"")

def index(i):
    return struct.pack(">H", i) if i < 0xFF00 else struct.pack(">I", 0xFF000000 | i)

def polygons(kind, polys):
    body = kind
    for p in polys:
        body += struct.pack(">H", len(p)) + b"".join(index(i) for i in p)
    return chunk(b"POLS", body)

def tags(kind, pairs):
    return chunk(b"PTAG", kind + b"".join(index(p) + struct.pack(">H", t) for p, t in pairs))

def points(pts):
    return chunk(b"PNTS", b"".join(struct.pack(">3f", *p) for p in pts))

def layer(number, text, pivot, parent=None):
    body = struct.pack(">HH3f", number, 0, *pivot) + name(text)
    return chunk(b"LAYR", body + (struct.pack(">h", parent) if parent is not None else b""))

def level(cid, value):
    return sub(cid, struct.pack(">fH", value, 0))

# The box sides as LightWave lists them, clockwise seen from outside in its
# left-handed frame (z away from the viewer); corner x + 2y + 4z of a box.
SIDES = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]

def box(x0, y0, z0, x1, y1, z1):
    return [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]

seat = box(-0.5, 0.9, -0.5, 0.5, 1.0, 0.5)
cushion = [(-0.4, 1.01, -0.4), (-0.4, 1.01, 0.4), (0.4, 1.01, 0.4), (0.4, 1.01, -0.4)]
seat_points = seat + cushion
seat_faces = [list(s) for s in SIDES]
legs = []
leg_faces = []
for k, (x, z) in enumerate([(-0.4, -0.4), (0.4, -0.4), (0.4, 0.4), (-0.4, 0.4)]):
    base = len(legs)
    legs += box(x - 0.05, 0.0, z - 0.05, x + 0.05, 0.9, z + 0.05)
    leg_faces += [[base + i for i in s] for s in SIDES]

# A pentagonal foot rest between the legs, seen from above.
rest = [(0.3 * math.sin(a), 0.3, 0.3 * math.cos(a)) for a in (k * 2 * math.pi / 5 for k in range(5))]
rest_face = [len(legs) + i for i in range(5)]
# The cushion is a patch cage; the foot rest keeps the default surface.
seat_chunks = [
    layer(0, "Seat", (0.0, 0.9, 0.0)),
    points(seat_points),
    chunk(b"BBOX", struct.pack(">6f", -0.5, 0.9, -0.5, 0.5, 1.2, 0.5)),
    polygons(b"FACE", seat_faces),
    tags(b"SURF", [(i, 0) for i in range(6)]),
    polygons(b"PTCH", [[8, 9, 10, 11]]),
    tags(b"SURF", [(0, 2)]),
    polygons(b"CURV", [[0, 1, 3]]),
    chunk(b"VMAP", b"TXUV" + struct.pack(">H", 2) + name("uv") + index(0) + struct.pack(">2f", 0, 0)),
]
leg_chunks = [
    layer(1, "", (0.0, 0.0, 0.0), 0),
    points(legs + rest),
    polygons(b"FACE", leg_faces + [rest_face]),
    tags(b"SURF", [(i, 1) for i in range(24)]),
    tags(b"PART", [(0, 3)]),
]
wood = name("Wood") + name("") + b"".join([
    sub(b"COLR", struct.pack(">3fH", 0.8, 0.55, 0.3, 0)),
    level(b"DIFF", 0.9),
    level(bytes([0x53, 0x50, 0x45, 0x43]), 0.2),  # specular level
    level(b"GLOS", 0.3),
    level(b"SMAN", 1.5625),
    sub(b"VERS", struct.pack(">I", 950)),
    sub(b"BLOK", b"\0" * 12),
])
steel = name("Steel") + name("Wood") + b"".join([
    sub(b"COLR", struct.pack(">3fH", 0.6, 0.62, 0.65, 0)),
    level(b"LUMI", 0.05),
    level(bytes([0x53, 0x50, 0x45, 0x43]), 0.8),
    level(b"GLOS", 0.6),
    level(b"TRAN", 0.1),
    sub(b"SIDE", struct.pack(">H", 3)),
])
body = b"LWO2" + b"".join(
    [chunk(b"TAGS", name("Wood") + name("Steel") + name("Cushion") + name("Legs"))]
    + seat_chunks + leg_chunks
    + [chunk(b"SURF", wood), chunk(b"SURF", steel), chunk(b"CLIP", b"\0\0\0\1STIL")])
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "stool.lwo"), "wb") as f:
    f.write(b"FORM" + struct.pack(">I", len(body)) + body)


def png(width, height, pixel):
    def png_chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))


# Four coloured quarters in a dark frame, red at the top left.
def tile(x, y):
    if min(x, y, 63 - x, 63 - y) < 3:
        return (40, 40, 40)
    return [[(220, 40, 40), (40, 180, 60)], [(50, 80, 220), (230, 200, 40)]][y // 32][x // 32]


# Each side's corners, as SIDES lists them, take the image's corners: the
# bottom left, top left, top right, bottom right.
cube = box(-0.5, -0.5, -0.5, 0.5, 0.5, 0.5)
corner_uv = [(0, 0), (0, 1), (1, 1), (1, 0)]
corner_values = b"".join(index(p) + index(f) + struct.pack(">2f", *corner_uv[k])
                         for f, side in enumerate(SIDES) for k, p in enumerate(side))
block = sub(b"BLOK", b"".join([
    sub(b"IMAP", name("\x80") + sub(b"CHAN", b"COLR") + sub(b"ENAB", struct.pack(">H", 1))),
    sub(b"PROJ", struct.pack(">H", 5)),
    sub(b"IMAG", index(1)),
    sub(b"WRAP", struct.pack(">HH", 1, 1)),
    sub(b"VMAP", name("uv")),
]))
tiles = b"LWO2" + b"".join([
    chunk(b"TAGS", name("Tiles")),
    layer(0, "Cube", (0.0, 0.0, 0.0)),
    points(cube),
    chunk(b"VMAP", b"TXUV" + struct.pack(">H", 2) + name("uv")
          + b"".join(index(p) + struct.pack(">2f", 0.5, 0.5) for p in range(8))),
    polygons(b"FACE", [list(s) for s in SIDES]),
    tags(b"SURF", [(i, 0) for i in range(6)]),
    chunk(b"VMAD", b"TXUV" + struct.pack(">H", 2) + name("uv") + corner_values),
    chunk(b"CLIP", struct.pack(">I", 1) + sub(b"STIL", name("tiles.png"))),
    chunk(b"SURF", name("Tiles") + name("") + sub(b"COLR", struct.pack(">3fH", 1, 1, 1, 0))
          + level(b"DIFF", 1.0) + block),
])
with open(os.path.join(here, "tiles.lwo"), "wb") as f:
    f.write(b"FORM" + struct.pack(">I", len(tiles)) + tiles)
with open(os.path.join(here, "tiles.png"), "wb") as f:
    f.write(png(64, 64, tile))
