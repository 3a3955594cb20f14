#!/usr/bin/env python3
"""crate.lwo: a crate with two surfaces, surface properties, a decal made of
detail polygons and a chunk the reader skips. scripts/samples/make-samples
writes it."""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import BOX_SIDES, be, box, iff_form  # noqa: E402
from samplebytes import iff_chunk as chunk, iff_name as name, iff_sub as sub  # noqa: E402


def polygon(indices, surface):
    return be("H", len(indices)) + b"".join(be("H", i) for i in indices) + be("h", surface)


def samples():
    corners = box(0, 0, 0, 1, 1, 2)
    decal = [(0.25, 0.25, -0.001), (0.75, 0.25, -0.001), (0.75, 0.75, -0.001), (0.25, 0.75, -0.001)]
    points = b"".join(be("3f", *p) for p in corners + decal)

    polygons = b""
    for i, side in enumerate(BOX_SIDES):
        if i == 0:
            # The front carries a decal: two detail polygons, one a stray line.
            polygons += polygon(side, -1) + be("H", 2)
            polygons += polygon((8, 11, 10, 9), 2) + polygon((8, 10), 2)
        else:
            polygons += polygon(side, 1)

    wood = name("Wood") + b"".join([
        sub(b"COLR", bytes([200, 150, 90, 0])),
        sub(b"FLAG", be("H", 0x0104)),
        sub(b"DIFF", be("h", 230)),
        sub(bytes([0x53, 0x50, 0x45, 0x43]), be("h", 64)),  # specular level
        sub(b"GLOS", be("h", 16)),
        sub(b"SMAN", be("f", 89.5)),
        sub(b"CTEX", name("Planar Image Map")),
        sub(b"TIMG", name("wood.iff")),
        sub(b"TFLG", be("H", 2)),
        sub(b"TSIZ", be("3f", 1.0, 2.0, 1.0)),
        sub(b"TCTR", be("3f", 0.5, 0.5, 1.0)),
        sub(b"TWRP", be("hh", 1, 1)),
        sub(b"TFP0", be("f", 0.5)),
        sub(b"TIP1", be("h", 3)),
    ])
    metal = name("Metal") + b"".join([
        sub(b"COLR", bytes([40, 60, 255, 0])),
        sub(b"VSPC", be("f", 0.9)),
        sub(b"VTRN", be("f", 0.25)),
        sub(b"REFL", be("h", 128)),
        sub(b"RIMG", name("sky.iff")),
        sub(b"IMSQ", be("3h", 0, 1, 30)),
        sub(b"SDAT", b"\1\2\3"),
        sub(b"XTRA", b"\0\0"),
    ])
    body = b"".join([
        chunk(b"PNTS", points),
        chunk(b"SRFS", name("Wood") + name("Metal")),
        chunk(b"CRVS", b"abc"),
        chunk(b"POLS", polygons),
        chunk(b"SURF", wood),
        chunk(b"SURF", metal),
    ])
    return {"crate.lwo": iff_form(b"LWOB", body)}
