#!/usr/bin/env python3
"""stool.lwo: a stool of two layers (the seat, and the legs pivoting under
it), faces, a patch cage, a curve the reader skips, surfaces with their
levels, and the chunks a modeller adds besides. scripts/samples/make-samples
writes it."""
import math
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import BOX_SIDES, be, box, iff_form  # noqa: E402
from samplebytes import iff_chunk as chunk, iff_name as name, iff_sub as sub  # noqa: E402


def index(i):
    return be("H", i) if i < 0xFF00 else be("I", 0xFF000000 | i)


def polygons(kind, polys):
    body = kind
    for p in polys:
        body += be("H", len(p)) + b"".join(index(i) for i in p)
    return chunk(b"POLS", body)


def tags(kind, pairs):
    return chunk(b"PTAG", kind + b"".join(index(p) + be("H", t) for p, t in pairs))


def points(pts):
    return chunk(b"PNTS", b"".join(be("3f", *p) for p in pts))


def layer(number, text, pivot, parent=None):
    body = be("HH3f", number, 0, *pivot) + name(text)
    return chunk(b"LAYR", body + (be("h", parent) if parent is not None else b""))


def level(cid, value):
    return sub(cid, be("fH", value, 0))


def samples():
    seat = box(-0.5, 0.9, -0.5, 0.5, 1.0, 0.5)
    cushion = [(-0.4, 1.01, -0.4), (-0.4, 1.01, 0.4), (0.4, 1.01, 0.4), (0.4, 1.01, -0.4)]
    seat_points = seat + cushion
    seat_faces = [list(s) for s in BOX_SIDES]
    legs = []
    leg_faces = []
    for x, z in [(-0.4, -0.4), (0.4, -0.4), (0.4, 0.4), (-0.4, 0.4)]:
        base = len(legs)
        legs += box(x - 0.05, 0.0, z - 0.05, x + 0.05, 0.9, z + 0.05)
        leg_faces += [[base + i for i in s] for s in BOX_SIDES]

    # A pentagonal foot rest between the legs, seen from above.
    rest = [(0.3 * math.sin(a), 0.3, 0.3 * math.cos(a))
            for a in (k * 2 * math.pi / 5 for k in range(5))]
    rest_face = [len(legs) + i for i in range(5)]
    # The cushion is a patch cage; the foot rest keeps the default surface.
    seat_chunks = [
        layer(0, "Seat", (0.0, 0.9, 0.0)),
        points(seat_points),
        chunk(b"BBOX", be("6f", -0.5, 0.9, -0.5, 0.5, 1.2, 0.5)),
        polygons(b"FACE", seat_faces),
        tags(b"SURF", [(i, 0) for i in range(6)]),
        polygons(b"PTCH", [[8, 9, 10, 11]]),
        tags(b"SURF", [(0, 2)]),
        polygons(b"CURV", [[0, 1, 3]]),
        chunk(b"VMAP", b"TXUV" + be("H", 2) + name("uv") + index(0) + be("2f", 0, 0)),
    ]
    leg_chunks = [
        layer(1, "", (0.0, 0.0, 0.0), 0),
        points(legs + rest),
        polygons(b"FACE", leg_faces + [rest_face]),
        tags(b"SURF", [(i, 1) for i in range(24)]),
        tags(b"PART", [(0, 3)]),
    ]
    wood = name("Wood") + name("") + b"".join([
        sub(b"COLR", be("3fH", 0.8, 0.55, 0.3, 0)),
        level(b"DIFF", 0.9),
        level(bytes([0x53, 0x50, 0x45, 0x43]), 0.2),  # specular level
        level(b"GLOS", 0.3),
        level(b"SMAN", 1.5625),
        sub(b"VERS", be("I", 950)),
        sub(b"BLOK", b"\0" * 12),
    ])
    steel = name("Steel") + name("Wood") + b"".join([
        sub(b"COLR", be("3fH", 0.6, 0.62, 0.65, 0)),
        level(b"LUMI", 0.05),
        level(bytes([0x53, 0x50, 0x45, 0x43]), 0.8),
        level(b"GLOS", 0.6),
        level(b"TRAN", 0.1),
        sub(b"SIDE", be("H", 3)),
    ])
    body = b"".join(
        [chunk(b"TAGS", name("Wood") + name("Steel") + name("Cushion") + name("Legs"))]
        + seat_chunks + leg_chunks
        + [chunk(b"SURF", wood), chunk(b"SURF", steel), chunk(b"CLIP", b"\0\0\0\1STIL")])
    return {"stool.lwo": iff_form(b"LWO2", body)}
