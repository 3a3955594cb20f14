#!/usr/bin/env python3
"""The OBJ samples; scripts/samples/make-samples writes them.

chair.obj and materials/chair.mtl: a seat with a textured cushion, a back
and four legs, one group each; texture coordinates and normals, faces with
relative (negative) indices, smoothing groups, a line, a material library
in a subfolder with a texture map and its options.

colours.obj: a pyramid whose vertices carry colours, lit flat (s off), with
its apex marked by a point.
"""


def box(lines, x0, y0, z0, x1, y1, z1):
    """A box of 8 vertices, 6 quads named with negative indices."""
    for z in (z0, z1):
        for y in (y0, y1):
            for x in (x0, x1):
                lines.append(f"v {x:g} {y:g} {z:g}")
    # -8 is the first of the 8 vertices just written.
    quads = [(1, 3, 4, 2), (5, 6, 8, 7), (1, 2, 6, 5),
             (3, 7, 8, 4), (1, 5, 7, 3), (2, 4, 8, 6)]
    for q in quads:
        lines.append("f " + " ".join(str(i - 9) for i in q))


def chair():
    obj = ["# A chair: seat, cushion, back and legs", "mtllib materials/chair.mtl", ""]
    obj += ["g seat", "usemtl wood", "s 1"]
    box(obj, -0.5, 0.45, -0.5, 0.5, 0.5, 0.5)
    obj += ["", "g cushion", "usemtl fabric", "s 2"]
    # A cushion top: a 3 x 3 grid of vertices with texture coordinates and
    # one normal, faces v/vt/vn.
    for j in range(3):
        for i in range(3):
            obj.append(f"v {-0.45 + 0.45 * i:g} 0.52 {-0.45 + 0.45 * j:g}")
            obj.append(f"vt {0.5 * i:g} {0.5 * j:g}")
    obj.append("vn 0 1 0")
    for j in range(2):
        for i in range(2):
            a = 1 + i + 3 * j
            quad = [a, a + 3, a + 4, a + 1]
            obj.append("f " + " ".join(f"{v - 10}/{v - 10}/-1" for v in quad))
    obj += ["", "g back", "usemtl wood", "s off"]
    box(obj, -0.5, 0.5, 0.45, 0.5, 1.3, 0.5)
    obj += ["", "g legs", "usemtl metal", "s 1"]
    for x, z in ((-0.45, -0.45), (0.4, -0.45), (-0.45, 0.4), (0.4, 0.4)):
        box(obj, x, 0.0, z, x + 0.05, 0.45, z + 0.05)
    obj += ["# a stretcher between the front legs, continued on a second line",
            "l -32 \\", "  -24"]
    mtl = ["# chair materials",
           "newmtl wood", "Ka 0.2 0.1 0.05", "Kd 0.6 0.35 0.15", "Ks 0.1 0.1 0.1",
           "Ns 200", "illum 2", "",
           "newmtl fabric", "Kd 0.8 0.1 0.1", "Ks 0 0 0", "Ns 10", "d 0.9", "illum 1",
           "map_Kd -s 2 2 -o 0.25 0 -clamp on cushion weave.png", "",
           "newmtl metal", "Kd 0.5 0.5 0.55", "Ks 0.9 0.9 0.9", "Ns 900", "Ke 0 0 0.05",
           "illum 2", ""]
    return {"chair.obj": ("\n".join(obj) + "\n").encode(),
            "materials/chair.mtl": "\n".join(mtl).encode()}


def colours():
    # CRLF lines, as files written on Windows have them.
    obj = ["# A pyramid of coloured vertices, lit flat",
           "o pyramid",
           "v -1 0 -1 1 0 0", "v 1 0 -1 1 0 0", "v 1 0 1 0 0 1", "v -1 0 1 0 0 1",
           "v 0 1.5 0 1 1 1",
           "s off",
           "f 1 2 3 4", "f 1 5 2", "f 2 5 3", "f 3 5 4", "f 4 5 1",
           "p 5"]
    return {"colours.obj": "".join(line + "\r\n" for line in obj).encode()}


def samples():
    return {**chair(), **colours()}
