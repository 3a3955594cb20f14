#!/usr/bin/env python3
"""Writes samples/lwo2/stool.lwo: a stool of two layers (the seat, and the
legs pivoting under it), faces, a patch cage, a curve the reader skips,
surfaces with their levels, and the chunks a modeller adds besides."""
import math
import os
import struct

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
out = os.path.join(os.path.dirname(__file__), "..", "..", "..", "samples", "lwo2", "stool.lwo")
with open(os.path.normpath(out), "wb") as f:
    f.write(b"FORM" + struct.pack(">I", len(body)) + body)
