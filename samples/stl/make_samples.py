#!/usr/bin/env python3
"""The STL samples; scripts/samples/make-samples writes them.
colored.stl      binary: a cube whose sides carry VisCAM/SolidView
                 attribute colours (bit 15 set, red in bits 10-14), the
                 bottom left uncoloured, and one facet without area that
                 the reader drops;
two-solids.stl   ASCII: a pedestal and a pyramid on it, one solid each,
                 numbers as CAD programs write them."""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import le  # noqa: E402


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def unit_normal(a, b, c):
    u, v = sub(b, a), sub(c, a)
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = sum(x * x for x in n) ** 0.5
    return tuple(x / length for x in n) if length else (0.0, 0.0, 0.0)


def box(x0, y0, z0, x1, y1, z1):
    """The six sides of a box, two triangles each, wound counter-clockwise
    seen from outside: (side name, [triangles])."""
    p = {(i, j, k): (x1 if i else x0, y1 if j else y0, z1 if k else z0)
         for i in (0, 1) for j in (0, 1) for k in (0, 1)}

    def quad(a, b, c, d):
        return [(p[a], p[b], p[c]), (p[a], p[c], p[d])]

    return [
        ("bottom", quad((0, 0, 0), (0, 1, 0), (1, 1, 0), (1, 0, 0))),
        ("top", quad((0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1))),
        ("front", quad((0, 0, 0), (1, 0, 0), (1, 0, 1), (0, 0, 1))),
        ("back", quad((0, 1, 0), (0, 1, 1), (1, 1, 1), (1, 1, 0))),
        ("left", quad((0, 0, 0), (0, 0, 1), (0, 1, 1), (0, 1, 0))),
        ("right", quad((1, 0, 0), (1, 1, 0), (1, 1, 1), (1, 0, 1))),
    ]


def viscam(r, g, b):
    return 0x8000 | r << 10 | g << 5 | b


def colored():
    colours = {"top": viscam(31, 0, 0), "front": viscam(0, 31, 0), "back": viscam(0, 0, 31),
               "left": viscam(31, 31, 0), "right": viscam(0, 31, 31), "bottom": 0}
    facets = []
    for side, triangles in box(0, 0, 0, 2, 2, 2):
        for t in triangles:
            facets.append((unit_normal(*t), t, colours[side]))
    # A sliver with two equal corners: no area, dropped.
    facets.append(((0.0, 0.0, 0.0), ((0, 0, 2), (2, 2, 2), (2, 2, 2)), viscam(31, 0, 0)))
    header = b"Velurn sample: a cube with VisCAM colours".ljust(80, b" ")
    data = header + le("I", len(facets))
    for n, t, attribute in facets:
        data += le("12fH", *n, *t[0], *t[1], *t[2], attribute)
    return data


def solid(name, triangles):
    lines = ["solid " + name]
    for t in triangles:
        lines.append("  facet normal %e %e %e" % unit_normal(*t))
        lines.append("    outer loop")
        for corner in t:
            lines.append("      vertex %e %e %e" % corner)
        lines.append("    endloop")
        lines.append("  endfacet")
    lines.append("endsolid " + name)
    return lines


def two_solids():
    pedestal = [t for _, triangles in box(-1, -1, 0, 1, 1, 0.5) for t in triangles]
    apex = (0.0, 0.0, 1.5)
    base = [(-0.8, -0.8, 0.5), (0.8, -0.8, 0.5), (0.8, 0.8, 0.5), (-0.8, 0.8, 0.5)]
    pyramid = [(base[i], base[(i + 1) % 4], apex) for i in range(4)]
    pyramid += [(base[0], base[2], base[1]), (base[0], base[3], base[2])]
    return "\n".join(solid("pedestal", pedestal) + solid("pyramid", pyramid)) + "\n"


def samples():
    return {"colored.stl": colored(), "two-solids.stl": two_solids().encode()}
