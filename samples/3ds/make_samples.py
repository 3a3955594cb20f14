#!/usr/bin/env python3
"""The 3D Studio samples; scripts/samples/make-samples writes them.

scene.3ds: two meshes with material lists (one naming a material that does
not exist), materials with byte and float colours and both kinds of
percentage, one without colours and one all black, a spotlight, a light
switched off, a camera and keyframer data.
later.3ds: known chunks carrying extra data, as later versions of the
program write them; the walk resumes at each chunk's declared end.
"""
import os
import sys

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import chunk3ds as chunk, le  # noqa: E402


def name(text):
    return text.encode("ascii") + b"\0"


def rgb_float(r, g, b):
    return chunk(0x0010, le("3f", r, g, b))


def rgb_byte(r, g, b):
    return chunk(0x0011, bytes([r, g, b]))


def int_percent(v):
    return chunk(0x0030, le("h", v))


def float_percent(v):
    return chunk(0x0031, le("f", v))


def material(mat_name, *subs):
    return chunk(0xAFFF, b"", chunk(0xA000, name(mat_name)), *subs)


def vertices(points):
    body = le("H", len(points))
    body += b"".join(le("3f", *p) for p in points)
    return chunk(0x4110, body)


def faces(tris, *subs):
    body = le("H", len(tris))
    body += b"".join(le("4H", a, b, c, 7) for a, b, c in tris)
    return chunk(0x4120, body, *subs)


def face_material(mat_name, indices):
    body = name(mat_name) + le("H", len(indices))
    body += b"".join(le("H", i) for i in indices)
    return chunk(0x4130, body)


def local_axis(origin):
    rows = [(1, 0, 0), (0, 1, 0), (0, 0, 1), origin]
    return chunk(0x4160, b"".join(le("3f", *r) for r in rows))


def edit_object(obj_name, *subs):
    return chunk(0x4000, name(obj_name), *subs)


BOX_POINTS = [(x, y, z) for z in (0, 2) for y in (0, 2) for x in (0, 2)]
BOX_FACES = [(0, 2, 3), (0, 3, 1), (4, 5, 7), (4, 7, 6), (0, 1, 5), (0, 5, 4),
             (2, 6, 7), (2, 7, 3), (0, 4, 6), (0, 6, 2), (1, 3, 7), (1, 7, 5)]
ROOF_POINTS = [(0, 0, 2), (2, 0, 2), (2, 2, 2), (0, 2, 2), (1, 1, 3)]
ROOF_FACES = [(0, 1, 4), (1, 2, 4), (2, 3, 4), (3, 0, 4), (0, 2, 1), (0, 3, 2)]


def scene():
    smoothing = chunk(0x4150, le("12I", *([1] * 12)))
    box = edit_object("Box", chunk(0x4100, b"",
                      vertices(BOX_POINTS), local_axis((1, 1, 1)),
                      faces(BOX_FACES,
                            face_material("Red", [0, 1, 2, 3, 4, 5]),
                            face_material("Glass", [6, 7, 8, 9]),
                            face_material("Missing", [10, 11]),
                            smoothing)))
    roof = edit_object("Roof", chunk(0x4100, b"",
                       vertices(ROOF_POINTS),
                       faces(ROOF_FACES, face_material("Black", range(6)))))
    spot = edit_object("Spot", chunk(0x4600, le("3f", 5, 5, 10),
                       rgb_float(1.0, 1.0, 0.9),
                       chunk(0x4610, le("5f", 1, 1, 1, 30, 45))))
    lamp = edit_object("Lamp", chunk(0x4600, le("3f", -5, 3, 4),
                       rgb_byte(255, 200, 150), chunk(0x4620)))
    camera = edit_object("Camera01", chunk(0x4700, le("8f", 8, -8, 6, 1, 1, 1, 0, 35)))
    edit = chunk(0x3D3D, b"",
                 chunk(0x3E3D, le("I", 3)),
                 material("Red",
                          chunk(0xA010, b"", rgb_byte(64, 0, 0)),
                          chunk(0xA020, b"", rgb_byte(200, 20, 20), rgb_float(0.8, 0.1, 0.1)),
                          chunk(0xA030, b"", rgb_float(0.9, 0.9, 0.9)),
                          chunk(0xA040, b"", int_percent(70)),
                          chunk(0xA050, b"", int_percent(0))),
                 material("Glass",
                          chunk(0xA020, b"", rgb_float(0.2, 0.5, 0.9)),
                          chunk(0xA040, b"", float_percent(25.5)),
                          chunk(0xA050, b"", float_percent(40.0)),
                          chunk(0xA200, b"", int_percent(100), chunk(0xA300, name("glass.gif")))),
                 material("Unset"),
                 material("Black",
                          chunk(0xA010, b"", rgb_byte(0, 0, 0)),
                          chunk(0xA020, b"", rgb_float(0, 0, 0))),
                 chunk(0x1200, b"", rgb_float(0.1, 0.1, 0.2)),
                 chunk(0x2100, b"", rgb_byte(50, 50, 50)),
                 box, roof, spot, lamp, camera)
    keyframer = chunk(0xB000, b"",
                      chunk(0xB00A, le("H", 5) + name("MAXSCENE") + le("I", 100)),
                      chunk(0xB008, le("2I", 0, 100)),
                      chunk(0xB002, b"", chunk(0xB010, name("Box") + le("3H", 0, 0, 65535))))
    return chunk(0x4D4D, b"", edit, keyframer)


def later():
    # A colour with an alpha value, a vertex list with a trailing word and a
    # light with an extra range: each chunk says it is longer than its reader.
    ambient = chunk(0x2100, b"", chunk(0x0010, le("4f", 0.2, 0.2, 0.2, 1.0)))
    points = vertices([(0, 0, 0), (1, 0, 0), (0, 1, 0)])
    points = le("HI", 0x4110, len(points) + 4) + points[6:] + le("I", 0)
    mesh = edit_object("Tri", chunk(0x4100, b"", points, faces([(0, 1, 2)])))
    light = edit_object("Sun", chunk(0x4600, le("3f", 0, 0, 5),
                        rgb_float(1, 1, 1),
                        chunk(0x4610, le("5f", 0, 0, 0, 20, 30) + le("f", 2.0))))
    return chunk(0x4D4D, b"", chunk(0x3D3D, b"", ambient, mesh, light))


def samples():
    return {"scene.3ds": scene(), "later.3ds": later()}
