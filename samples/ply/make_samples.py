#!/usr/bin/env python3
"""The PLY samples; scripts/samples/make-samples writes them.

house.ply  binary little-endian: a house of quads and triangles with vertex
           normals, one colour per face (walls, roof, door), a confidence
           value per vertex and an edge element the reader skips.
crate.ply  text: a crate of 24 vertices with texture coordinates, normals
           and colours per vertex, its image named by a TextureFile
           comment, and a material element the reader skips.
scan.ply   binary big-endian: a point cloud of 240 points on a twisted
           ring, with colours and an intensity, drawn as dots.
"""

import math
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import be, le  # noqa: E402


def normalised(v):
    length = math.sqrt(sum(c * c for c in v)) or 1.0
    return tuple(c / length for c in v)


def house():
    # The box's eight corners, then the roof ridge.
    points = [(-1, 0, -1), (1, 0, -1), (1, 0, 1), (-1, 0, 1),
              (-1, 1, -1), (1, 1, -1), (1, 1, 1), (-1, 1, 1),
              (-1, 1.7, 0), (1, 1.7, 0)]
    wall, roof = (222, 196, 150), (170, 60, 40)
    faces = [
        ((0, 1, 2, 3), (120, 120, 120)),  # floor
        ((0, 4, 5, 1), wall), ((1, 5, 6, 2), wall), ((2, 6, 7, 3), wall), ((3, 7, 4, 0), wall),
        ((4, 8, 9, 5), roof), ((6, 9, 8, 7), roof),
        ((4, 7, 8), wall), ((5, 9, 6), wall),  # gables
    ]
    header = ("ply\nformat binary_little_endian 1.0\n"
              "comment a house, written by make_samples.py\nobj_info units metres\n"
              "element vertex %d\nproperty float x\nproperty float y\nproperty float z\n"
              "property float nx\nproperty float ny\nproperty float nz\n"
              "property float confidence\n"
              "element face %d\nproperty list uchar int vertex_indices\n"
              "property uchar red\nproperty uchar green\nproperty uchar blue\n"
              "element edge 2\nproperty int vertex1\nproperty int vertex2\n"
              "end_header\n") % (len(points), len(faces))
    body = b""
    for x, y, z in points:
        nx, ny, nz = normalised((x, y - 0.8, z))
        body += le("7f", x, y, z, nx, ny, nz, 0.9)
    for corners, (r, g, b) in faces:
        body += le("B%di" % len(corners), len(corners), *corners)
        body += le("3B", r, g, b)
    body += le("4i", 8, 9, 0, 6)
    return header.encode() + body


def crate():
    lines = []
    # Each side: its normal and two directions across it.
    sides = [((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
             ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1))]
    # Pale boards on the sides, dark ones on top and bottom; the first corner
    # of each side gives its colour.
    colours = [(200, 150, 90), (200, 150, 90), (200, 150, 90), (200, 150, 90), (120, 80, 40),
               (120, 80, 40)]
    vertices, faces = [], []
    for side, (n, u, v) in enumerate(sides):
        base = len(vertices)
        for s, t in ((0, 0), (1, 0), (1, 1), (0, 1)):
            p = tuple(n[k] + (2 * s - 1) * u[k] + (2 * t - 1) * v[k] for k in range(3))
            c = colours[side] if (s, t) == (0, 0) else (180, 130, 70)
            vertices.append((p, n, (s, t), c))
        faces.append((base, base + 1, base + 2, base + 3))
    lines.append("ply")
    lines.append("format ascii 1.0")
    lines.append("comment a crate, written by make_samples.py")
    lines.append("comment TextureFile crate.png")
    lines.append("element vertex %d" % len(vertices))
    for name in ("x", "y", "z", "nx", "ny", "nz", "s", "t"):
        lines.append("property float " + name)
    for name in ("red", "green", "blue"):
        lines.append("property uchar " + name)
    lines.append("element material 1")
    lines.append("property float ambient_coeff")
    lines.append("property list uchar float notes")
    lines.append("element face %d" % len(faces))
    lines.append("property list uchar int vertex_indices")
    lines.append("end_header")
    for p, n, (s, t), c in vertices:
        lines.append("%g %g %g %g %g %g %g %g %d %d %d" % (p + n + (s, t) + c))
    lines.append("0.25 2 1.5 -2e-1")
    for f in faces:
        lines.append("%d %s" % (len(f), " ".join(str(i) for i in f)))
    return ("\n".join(lines) + "\n").encode()


def scan():
    points = []
    for i in range(240):
        a = 2 * math.pi * i / 240
        twist = 3 * a
        r = 1 + 0.25 * math.cos(twist)
        points.append((r * math.cos(a), 0.25 * math.sin(twist), r * math.sin(a),
                       int(127 + 127 * math.cos(a)), int(127 + 127 * math.sin(a)), 200,
                       0.5 + 0.5 * math.sin(twist)))
    header = ("ply\nformat binary_big_endian 1.0\ncomment a scan, written by make_samples.py\n"
              "element vertex %d\nproperty float32 x\nproperty float32 y\nproperty float32 z\n"
              "property uint8 red\nproperty uint8 green\nproperty uint8 blue\n"
              "property float32 intensity\nend_header\n") % len(points)
    body = b"".join(be("3f3Bf", *p) for p in points)
    return header.encode() + body


def samples():
    return {"house.ply": house(), "crate.ply": crate(), "scan.ply": scan()}
