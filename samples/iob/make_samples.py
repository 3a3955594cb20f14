#!/usr/bin/env python3
"""lamp.iob: a lamp whose description holds two child descriptions (a shade
with per-face colour, reflectivity and transparency lists, and a bulb that
is only an axis), closed by TOBJ chunks. scripts/samples/make-samples
writes it."""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import be, iff_chunk as chunk, iff_form  # noqa: E402


def frac(v):
    return be("i", int(round(v * 65536)))


def vector(x, y, z):
    return frac(x) + frac(y) + frac(z)


def name(text):
    return chunk(b"NAME", text.encode().ljust(18, b"\0"))


def points(pts):
    return chunk(b"PNTS", be("h", len(pts)) + b"".join(vector(*p) for p in pts))


def edges(es):
    return chunk(b"EDGE", be("h", len(es)) + b"".join(be("hh", *e) for e in es))


def faces(fs):
    return chunk(b"FACE", be("h", len(fs)) + b"".join(be("hhh", *f) for f in fs))


def color(cid, r, g, b):
    return chunk(cid, bytes([0, r, g, b]))


def face_list(cid, colors):
    return chunk(cid, be("h", len(colors)) + b"".join(bytes(c) for c in colors))


def axis():
    return chunk(b"AXIS", vector(1, 0, 0) + vector(0, 1, 0) + vector(0, 0, 1))


def samples():
    base = b"".join([
        name("lamp"),
        chunk(b"SHAP", be("hh", 2, 0)),
        chunk(b"POSI", vector(0, 0, 0)),
        axis(),
        chunk(b"SIZE", vector(1, 1, 0.25)),
        points([(-1, -1, 0), (1, -1, 0), (1, 1, 0), (-1, 1, 0)]),
        edges([(0, 1), (1, 2), (2, 0), (2, 3), (3, 0)]),
        faces([(0, 1, 2), (3, 4, 2)]),
        color(b"COLR", 120, 120, 120),
        chunk(b"PRP1", bytes([0, 128, 26, 230, 50, 1, 1, 0])),
    ])
    shade = b"".join([
        name("shade"),
        chunk(b"SHAP", be("hh", 2, 0)),
        chunk(b"POSI", vector(0, 0, 1.5)),
        axis(),
        points([(-0.8, -0.8, 1), (0.8, -0.8, 1), (0.8, 0.8, 1), (-0.8, 0.8, 1), (0, 0, 2)]),
        edges([(0, 1), (1, 2), (2, 3), (3, 0), (0, 4), (1, 4), (2, 4), (3, 4), (0, 2)]),
        faces([(0, 5, 4), (1, 6, 5), (2, 7, 6), (3, 4, 7), (0, 1, 8), (2, 3, 8)]),
        color(b"COLR", 255, 230, 150),
        color(b"REFL", 0, 0, 0),
        color(b"TRAN", 40, 40, 40),
        color(b"SPC1", 255, 255, 255),
        face_list(b"CLST", [(255, 200, 60)] * 4 + [(0, 0, 0)] * 2),
        face_list(b"RLST", [(30, 30, 30)] * 3 + [(90, 90, 90)] + [(0, 0, 0)] * 2),
        face_list(b"TLST", [(64, 64, 64)] * 4 + [(0, 0, 0)] * 2),
        chunk(b"FOGL", frac(0.5)),
    ])
    bulb = b"".join([
        name("bulb"),
        chunk(b"SHAP", be("hh", 0, 1)),
        chunk(b"POSI", vector(0, 0, 1.2)),
        axis(),
        chunk(b"INT1", vector(1.0, 0.9, 0.7)),
        face_list(b"CLST", [(255, 255, 255)]),
    ])
    tobj = chunk(b"TOBJ", b"")
    obj = chunk(b"OBJ ", chunk(b"DESC", base) + chunk(b"DESC", shade) + tobj
                + chunk(b"DESC", bulb) + tobj + tobj)
    return {"lamp.iob": iff_form(b"TDDD", obj)}
