#!/usr/bin/env python3
"""The Geomview OFF samples; scripts/samples/make-samples writes them.

colour-cube.off   COFF: a cube whose corners have colours, three faces with
                  colours of their own (bytes, floats with alpha, a colour-map
                  index), three taking the mean of their corners; comments.
shaded-tetra.off  NOFF: a tetrahedron with a normal at each vertex, an edge
                  drawn as a line and the apex's tip as a dot.
binary-prism.off  STOFF BINARY: a triangular prism with texture coordinates,
                  big-endian as Geomview writes it, two faces coloured.
"""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import be  # noqa: E402


def outward(points, corners):
    """The corners in the order that makes the face look away from the
    solid's centre, as Geomview's faces run: counter-clockwise seen from
    outside."""
    centre = [sum(p[k] for p in points) / len(points) for k in range(3)]
    a, b, c = (points[i] for i in corners[:3])
    u = [b[k] - a[k] for k in range(3)]
    v = [c[k] - a[k] for k in range(3)]
    n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
    away = sum(n[k] * (a[k] - centre[k]) for k in range(3))
    return list(corners) if away > 0 else list(reversed(corners))


def face(points, corners):
    return " ".join(str(i) for i in [len(corners)] + outward(points, corners))


def colour_cube():
    corners = [(-1, -1, -1), (1, -1, -1), (1, 1, -1), (-1, 1, -1),
               (-1, -1, 1), (1, -1, 1), (1, 1, 1), (-1, 1, 1)]
    # Each corner's colour from its place, alpha 1.
    lines = ["# A cube with coloured corners; some faces have a colour of their own.",
             "COFF", "8 6 12", ""]
    for x, y, z in corners:
        r, g, b = (x + 1) / 2, (y + 1) / 2, (z + 1) / 2
        lines.append(f"{x:2d} {y:2d} {z:2d}   {r:.1f} {g:.1f} {b:.1f} 1.0")
    lines += ["",
              "# faces: corner count, corners, then an optional colour",
              face(corners, (0, 3, 2, 1)) + "   255 64 0        # bytes",
              face(corners, (4, 5, 6, 7)) + "   0.2 0.4 1.0 0.5 # floats with alpha",
              face(corners, (0, 1, 5, 4)) + "   3               # an index into the colour map",
              face(corners, (2, 3, 7, 6)),
              face(corners, (1, 2, 6, 5)),
              face(corners, (0, 4, 7, 3))]
    return "\n".join(lines) + "\n"


def shaded_tetra():
    s = 0.57735
    points = [(1, 1, 1), (-1, -1, 1), (-1, 1, -1), (1, -1, -1)]
    lines = ["NOFF", "4 6 6"]
    for x, y, z in points:
        lines.append(f"{x:2d} {y:2d} {z:2d}   {s * x:.5f} {s * y:.5f} {s * z:.5f}")
    lines += [face(points, c) for c in ((0, 1, 2), (0, 3, 1), (0, 2, 3), (1, 3, 2))]
    lines += ["2 0 1      # an edge, drawn as a line",
             "1 0        # the apex, drawn as a dot"]
    return "\n".join(lines) + "\n"


def binary_prism():
    verts = [(0, 0, 0, 0.0, 0.0), (1, 0, 0, 0.5, 0.0), (0, 1, 0, 0.0, 1.0),
             (0, 0, 2, 0.0, 0.0), (1, 0, 2, 0.5, 0.0), (0, 1, 2, 0.0, 1.0)]
    points = [v[:3] for v in verts]
    faces = [(outward(points, c), colour) for c, colour in (
        ((0, 2, 1), (1.0, 0.0, 0.0)),
        ((3, 4, 5), (0.0, 0.0, 1.0, 1.0)),
        ((0, 1, 4, 3), ()),
        ((1, 2, 5, 4), ()),
        ((2, 0, 3, 5), ()))]
    data = b"STOFF BINARY\n" + be("3i", len(verts), len(faces), 9)
    for v in verts:
        data += be("5f", *v)
    for corners, colour in faces:
        data += be("i", len(corners)) + be(f"{len(corners)}i", *corners)
        data += be("i", len(colour)) + be(f"{len(colour)}f", *colour)
    return data


def samples():
    files = {"colour-cube.off": colour_cube(), "shaded-tetra.off": shaded_tetra(),
             "binary-prism.off": binary_prism()}
    return {name: data.encode() if isinstance(data, str) else data for name, data in files.items()}
