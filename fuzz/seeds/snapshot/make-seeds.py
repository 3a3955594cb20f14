#!/usr/bin/env python3
"""Writes the seeds of the snapshot's whole road beside this script.

Small files are written as they are; those of a megabyte or so are written
gzip-compressed (NAME.gz), which the regression replay unpacks and the
fuzzers leave out. The inputs:

  digits-wtk.nff, digits-off: WorldToolKit NFF and OFF (header, geometry)
      with a run of 100,000 digits where a coordinate belongs;
  star512-*: a self-intersecting polygon of 512 corners repeated to a
      megabyte, in LWOB, LWO2, WorldToolKit NFF, NFF and trueSpace;
  primitives.nff: a megabyte of NFF spheres, tori and cones;
  nested.dxf: blocks inserted in blocks, as rows and columns, in 339 bytes;
  nan-vertex.3ds: a 3D Studio mesh with one vertex not a number;
  cube-1e20.nff, cube-1e-25.nff: cubes scaled far up and far down;
  keyhole.nff: a square with a square hole joined to its edge by a slit.

With --worst DIR it writes instead each reader's worst megabyte we know of,
uncompressed, for the thumbnailer's timings; with --full DIR the seeds
above, uncompressed.
"""
import gzip
import math
import os
import struct
import sys

MEGABYTE = 1 << 20


# ---- the formats ------------------------------------------------------------

def iff_chunk(cid, body, size=">I"):
    data = cid + struct.pack(size, len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def iff_name(text):
    data = text.encode() + b"\0"
    return data + (b"\0" if len(data) % 2 else b"")


def lwob(points, polygons):
    """polygons: lists of point indices (surface 1)."""
    pols = b"".join(struct.pack(">H", len(p)) + struct.pack(">%dH" % len(p), *p)
                    + struct.pack(">h", 1) for p in polygons)
    body = b"LWOB" + iff_chunk(b"PNTS", b"".join(struct.pack(">3f", *p) for p in points))
    body += iff_chunk(b"SRFS", iff_name("Default")) + iff_chunk(b"POLS", pols)
    return b"FORM" + struct.pack(">I", len(body)) + body


def lwo2(points, polygons):
    def index(i):
        return struct.pack(">H", i) if i < 0xFF00 else struct.pack(">I", 0xFF000000 | i)
    pols = b"FACE" + b"".join(struct.pack(">H", len(p)) + b"".join(index(i) for i in p)
                              for p in polygons)
    body = b"LWO2" + iff_chunk(b"TAGS", iff_name("Default"))
    body += iff_chunk(b"LAYR", struct.pack(">HH3f", 0, 0, 0, 0, 0) + iff_name("layer"))
    body += iff_chunk(b"PNTS", b"".join(struct.pack(">3f", *p) for p in points))
    body += iff_chunk(b"POLS", pols)
    return b"FORM" + struct.pack(">I", len(body)) + body


def wtk(objects, digits=None):
    """objects: (name, points, polygons); digits replaces the first coordinate."""
    out = ["nff", "version 2.1"]
    for name, points, polygons in objects:
        out.append(name)
        out.append(str(len(points)))
        for k, p in enumerate(points):
            x = digits if digits is not None and k == 0 else "%g" % p[0]
            out.append("%s %g %g" % (x, p[1], p[2]))
        out.append(str(len(polygons)))
        for poly in polygons:
            out.append("%d %s 0 0xccc" % (len(poly), " ".join(map(str, poly))))
    return ("\n".join(out) + "\n").encode()


def nff_polygon(points):
    return "p %d\n" % len(points) + "".join("%.9g %.9g %.9g\n" % p for p in points)


NFF_HEAD = ("v\nfrom 0 0 5\nat 0 0 0\nup 0 1 0\nangle 40\nhither 0.1\nresolution 64 64\n"
            "b 0.1 0.1 0.2\nl 2 3 4\nf 0.8 0.6 0.4 0.7 0.3 10 0 1\n")


def cob(points, faces):
    """trueSpace binary, little-endian: one PolH of those points and faces."""
    e = "<"
    def name(text):
        return struct.pack(e + "hh", 0, len(text)) + text.encode()
    axes = struct.pack(e + "12f", 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1)
    position = struct.pack(e + "12f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0)
    data = name("Star") + axes + position
    data += struct.pack(e + "i", len(points)) + b"".join(struct.pack(e + "3f", *p) for p in points)
    data += struct.pack(e + "i", 1) + struct.pack(e + "2f", 0, 0)
    data += struct.pack(e + "i", len(faces))
    for corners in faces:
        data += bytes([0]) + struct.pack(e + "h", len(corners)) + struct.pack(e + "h", 0)
        data += b"".join(struct.pack(e + "ii", v, 0) for v in corners)
    def chunk(tag, minor, cid, parent, body):
        return tag.encode() + struct.pack(e + "hhiii", 0, minor, cid, parent, len(body)) + body
    material = struct.pack(e + "h", 0) + b"pf" + bytes([60]) + struct.pack(e + "3f", 0.8, 0.5, 0.2)
    material += struct.pack(e + "5f", 1.0, 0.3, 0.5, 0.2, 1.0)
    header = b"Caligari V00.01BLH" + b" " * 13 + b"\n"
    return header + chunk("PolH", 2, 1, 0, data) + chunk("Mat1", 5, 2, 1, material) \
        + chunk("END ", 1, 3, 0, b"")


def chunk3ds(cid, body=b"", *subs):
    data = body + b"".join(subs)
    return struct.pack("<HI", cid, 6 + len(data)) + data


def mesh3ds(name, points, triangles):
    verts = chunk3ds(0x4110, struct.pack("<H", len(points))
                     + b"".join(struct.pack("<3f", *p) for p in points))
    faces = chunk3ds(0x4120, struct.pack("<H", len(triangles))
                     + b"".join(struct.pack("<4H", a, b, c, 7) for a, b, c in triangles))
    return chunk3ds(0x4000, name.encode() + b"\0", chunk3ds(0x4100, b"", verts, faces))


def file3ds(meshes):
    return chunk3ds(0x4D4D, b"", chunk3ds(0x0002, struct.pack("<I", 3)),
                    chunk3ds(0x3D3D, b"", *meshes))


def off_files(header_rest, geom, colours=b""):
    """The header, then the geometry file g and the colours file c, at NULs."""
    header = b"name seed\ntype polygon\ngeometry indexed_poly fff g\n" + header_rest
    return header + b"\0" + geom + b"\0" + colours


def cad3d(objects):
    header = struct.pack(">HH", 0x3D02, len(objects)) + struct.pack(">3H", 1, 0, 0)
    header += struct.pack(">3H", 8, 0, 0) + struct.pack(">H", 0)
    header += struct.pack(">9h", 500, 800, -300, 0, 0, 0, 0, 0, 0)
    header += b"".join(struct.pack(">H", 0x777 + i) for i in range(16))
    header += struct.pack(">16H", *([0] * 16)) + struct.pack(">32H", *([0] * 32))
    header += struct.pack(">3H", 0, 0, 0) + b"\0" * 86
    body = b""
    for name, points, triangles in objects:
        body += name.encode()[:8].ljust(9, b"\0")
        body += struct.pack(">H", len(points)) + b"".join(struct.pack(">3h", *p) for p in points)
        body += struct.pack(">H", len(triangles))
        body += b"".join(struct.pack(">4h", a, b, c, 1) for a, b, c in triangles)
    return header + body


def iob(objects):
    def chunk(cid, body):
        return iff_chunk(cid, body)
    def vector(x, y, z):
        return b"".join(struct.pack(">i", int(round(v * 65536))) for v in (x, y, z))
    descs = b""
    for name, points, edges, faces in objects:
        desc = chunk(b"NAME", name.encode()[:17].ljust(18, b"\0"))
        desc += chunk(b"SHAP", struct.pack(">hh", 2, 0)) + chunk(b"POSI", vector(0, 0, 0))
        desc += chunk(b"AXIS", vector(1, 0, 0) + vector(0, 1, 0) + vector(0, 0, 1))
        desc += chunk(b"PNTS", struct.pack(">h", len(points)) + b"".join(vector(*p) for p in points))
        desc += chunk(b"EDGE", struct.pack(">h", len(edges))
                      + b"".join(struct.pack(">hh", *e) for e in edges))
        desc += chunk(b"FACE", struct.pack(">h", len(faces))
                      + b"".join(struct.pack(">hhh", *f) for f in faces))
        descs += chunk(b"DESC", desc) + chunk(b"TOBJ", b"")
    body = b"TDDD" + chunk(b"OBJ ", descs)
    return b"FORM" + struct.pack(">I", len(body)) + body


def stl_binary(triangles):
    out = b" " * 80 + struct.pack("<I", len(triangles))
    for a, b, c in triangles:
        out += struct.pack("<12fH", 0, 0, 1, *a, *b, *c, 0)
    return out


# ---- shapes -----------------------------------------------------------------

def star(corners=512, step=201, radius=1.0):
    """A polygon through points on a circle, every step-th: it crosses itself."""
    ring = [(radius * math.cos(2 * math.pi * i / corners), radius * math.sin(2 * math.pi * i / corners), 0.0)
            for i in range(corners)]
    return ring, [(i * step) % corners for i in range(corners)]


def cube(scale):
    corners = [(x * scale, y * scale, z * scale) for z in (-1, 1) for y in (-1, 1) for x in (-1, 1)]
    sides = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
    return "".join(nff_polygon([corners[i] for i in side]) for side in sides)


def keyhole():
    # Round the outer square, in along the slit, round the hole the other
    # way, and back out along the slit.
    outer = [(0, 0, 0), (10, 0, 0), (10, 10, 0), (0, 10, 0), (0, 5, 0)]
    hole = [(3, 5, 0), (3, 7, 0), (7, 7, 0), (7, 3, 0), (3, 3, 0), (3, 5, 0)]
    return nff_polygon(outer + hole + [(0, 5, 0)])


def grid(n, scale=1.0):
    points = [(i * scale, j * scale, 0.0) for j in range(n + 1) for i in range(n + 1)]
    triangles = []
    for j in range(n):
        for i in range(n):
            a = j * (n + 1) + i
            triangles += [(a, a + 1, a + n + 2), (a, a + n + 2, a + n + 1)]
    return points, triangles


def repeat_to(unit, size, head=b"", tail=b""):
    count = max(1, (size - len(head) - len(tail)) // len(unit))
    return head + unit * count + tail


# ---- the seeds --------------------------------------------------------------

def seeds(full):
    """(name, bytes); full: the megabyte versions."""
    size = MEGABYTE if full else 24 * 1024
    digits = "1" * (100000 if full else 2000)
    ring, order = star()
    out = []
    out.append(("digits-wtk.nff", wtk([("tri", [(0, 0, 0), (1, 0, 0), (0, 1, 0)], [(0, 1, 2)])],
                                      digits)))
    out.append(("digits-off", off_files(b"", ("3 1 3\n%s 0 0\n1 0 0\n0 1 0\n3 1 2 3\n"
                                              % digits).encode())))
    polygons = max(1, size // 1100)
    out.append(("star512-lwob.lwo", lwob(ring, [order] * polygons)))
    out.append(("star512-lwo2.lwo", lwo2(ring, [order] * polygons)))
    out.append(("star512-wtk.nff", wtk([("star", ring, [order] * max(1, size // 2600))])))
    out.append(("star512-nff.nff", repeat_to(nff_polygon([ring[i] for i in order]).encode(), size,
                                             NFF_HEAD.encode())))
    out.append(("star512-cob.cob", cob(ring, [order] * max(1, size // 4200))))
    shapes = ("s 0 0 0 1\nt 0 0 0 0 0 1 2 0.5 0.5\nc 0 0 0 1 0 2 0 0.5\n"
              "s 3 0 0 0.5\nt 1 2 3 0 1 0 1 0.2 0.3\nc 1 1 1 0.1 2 2 2 0.3\n")
    out.append(("primitives.nff", repeat_to(shapes.encode(), size, NFF_HEAD.encode())))
    return out


def small_seeds():
    out = []
    nested = ("0\nSECTION\n2\nBLOCKS\n"
              "0\nBLOCK\n2\nA\n10\n0\n20\n0\n30\n0\n"
              "0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
              "13\n0\n23\n1\n33\n0\n0\nENDBLK\n"
              "0\nBLOCK\n2\nB\n0\nINSERT\n2\nA\n70\n60\n71\n60\n44\n2\n45\n2\n0\nENDBLK\n"
              "0\nBLOCK\n2\nC\n0\nINSERT\n2\nB\n70\n60\n71\n60\n44\n200\n45\n200\n0\nENDBLK\n"
              "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nC\n70\n60\n71\n60\n"
              "0\nENDSEC\n0\nEOF\n")
    out.append(("nested.dxf", nested.encode()))
    nan = float("nan")
    out.append(("nan-vertex.3ds", file3ds([mesh3ds("mesh", [(0, 0, 0), (1, 0, 0), (0, 1, 0),
                                                           (nan, 1, 1), (1, 1, 0)],
                                                  [(0, 1, 2), (1, 4, 2), (2, 4, 3)])])))
    out.append(("cube-1e20.nff", (NFF_HEAD + cube(1e20)).encode()))
    out.append(("cube-1e-25.nff", (NFF_HEAD + cube(1e-25)).encode()))
    out.append(("keyhole.nff", (NFF_HEAD + keyhole()).encode()))
    return out


def worst():
    """Each reader's worst megabyte we know of: (name, bytes)."""
    ring, order = star()
    out = []
    # Many corners in one polygon, where the format allows it.
    big_ring, big_order = star(corners=60000, step=24001)
    out.append(("lwob-one-polygon.lwo", lwob(big_ring[:20000], [list(range(20000))])))
    out.append(("lwob-stars.lwo", lwob(ring, [order] * 1000)))
    out.append(("lwo2-stars.lwo", lwo2(ring, [order] * 1000)))
    points, triangles = grid(180)
    out.append(("lwo2-grid.lwo", lwo2(points, triangles)))
    out.append(("nffwtk-stars.nff", wtk([("star", ring, [order] * 400)])))
    out.append(("nffwtk-objects.nff", repeat_to(b"o\n3\n0 0 0\n1 0 0\n0 1 0\n1\n3 0 1 2 0 0xfff\n",
                                                MEGABYTE, b"nff\n")))
    out.append(("nff-stars.nff", repeat_to(nff_polygon([ring[i] for i in order]).encode(),
                                           MEGABYTE, NFF_HEAD.encode())))
    out.append(("nff-spheres.nff", repeat_to(b"s 0 0 0 1\n", MEGABYTE, NFF_HEAD.encode())))
    out.append(("nff-tori.nff", repeat_to(b"t 0 0 0 0 0 1 2 0.5 0.5\n", MEGABYTE,
                                          NFF_HEAD.encode())))
    out.append(("nff-triangles.nff", repeat_to(b"p 3\n0 0 0\n1 0 0\n0 1 0\n", MEGABYTE,
                                               NFF_HEAD.encode())))
    out.append(("cob-stars.cob", cob(ring, [order] * 250)))
    out.append(("cob-one-polygon.cob", cob(big_ring[:32000], [list(range(32000))])))
    out.append(("dxf-nested.dxf", dict(small_seeds())["nested.dxf"]))
    face = ("0\n3DFACE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n1\n22\n1\n32\n0\n"
            "13\n0\n23\n1\n33\n0\n")
    out.append(("dxf-faces.dxf", repeat_to(face.encode(), MEGABYTE,
                                           b"0\nSECTION\n2\nENTITIES\n", b"0\nENDSEC\n0\nEOF\n")))
    points, triangles = grid(100)
    out.append(("3ds-grids.3ds", file3ds([mesh3ds("m%d" % k, points, triangles)
                                          for k in range(3)])))
    out.append(("3ds-objects.3ds", file3ds([mesh3ds("m%d" % k, [(0, 0, k), (1, 0, k), (0, 1, k)],
                                                    [(0, 1, 2)]) for k in range(12000)])))
    points, triangles = grid(110)
    cad_points = [(int(x * 10), int(y * 10), 0) for x, y, _ in points]
    out.append(("3d2-grids.3d2", cad3d([("g%d" % k, cad_points, triangles) for k in range(2)])))
    out.append(("3d2-objects.3d2", cad3d([("o%d" % k, [(0, 0, k), (100, 0, k), (0, 100, k)],
                                           [(0, 1, 2)]) for k in range(20000)])))
    points, triangles = grid(100)
    edges, faces, seen = [], [], {}
    def edge(a, b):
        key = (min(a, b), max(a, b))
        if key not in seen:
            seen[key] = len(edges)
            edges.append(key)
        return seen[key]
    for a, b, c in triangles:
        faces.append((edge(a, b), edge(b, c), edge(c, a)))
    out.append(("iob-grids.iob", iob([("grid%d" % k, points, edges, faces) for k in range(3)])))
    out.append(("iob-objects.iob", iob([("o%d" % k, [(0, 0, k), (1, 0, k), (0, 1, k)],
                                         [(0, 1), (1, 2), (2, 0)], [(0, 1, 2)])
                                        for k in range(6000)])))
    out.append(("obj-triangles.obj", repeat_to(b"v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\n",
                                               MEGABYTE)))
    out.append(("obj-objects.obj", repeat_to(b"o a\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
                                             MEGABYTE)))
    big = "f " + " ".join(str(i % 60000 + 1) for i in range(150000)) + "\n"
    verts = "".join("v %g %g 0\n" % p[:2] for p in big_ring)
    out.append(("obj-one-polygon.obj", (verts + big).encode()[:MEGABYTE + 65536]))
    out.append(("off-one-polygon", off_files(b"", ("%d 1 %d\n" % (40000, 40000)
                                                   + "".join("%g %g 0\n" % p[:2] for p in big_ring[:40000])
                                                   + "40000 " + " ".join(str(i + 1) for i in range(40000))
                                                   + "\n").encode())))
    points, triangles = grid(140)
    geom = "%d %d %d\n" % (len(points), len(triangles), 3 * len(triangles))
    geom += "".join("%g %g 0\n" % p[:2] for p in points)
    geom += "".join("3 %d %d %d\n" % (a + 1, b + 1, c + 1) for a, b, c in triangles)
    out.append(("off-grid", off_files(b"", geom.encode())))
    n = 110
    points, triangles = grid(n)
    ply = "ply\nformat ascii 1.0\nelement vertex %d\nproperty float x\nproperty float y\n" \
          "property float z\nelement face %d\nproperty list uchar int vertex_indices\nend_header\n" \
          % (len(points), len(triangles))
    ply += "".join("%g %g 0\n" % p[:2] for p in points)
    ply += "".join("3 %d %d %d\n" % t for t in triangles)
    out.append(("ply-grid.ply", ply.encode()))
    ply_big = "ply\nformat ascii 1.0\nelement vertex 60000\nproperty float x\nproperty float y\n" \
              "property float z\nelement face 1\nproperty list int int vertex_indices\nend_header\n"
    ply_big += "".join("%g %g 0\n" % p[:2] for p in big_ring)
    ply_big += "60000 " + " ".join(str((i * 24001) % 60000) for i in range(60000)) + "\n"
    out.append(("ply-one-polygon.ply", ply_big.encode()))
    points, triangles = grid(100)
    out.append(("stl-grid.stl", stl_binary([(points[a], points[b], points[c])
                                            for a, b, c in triangles])))
    out.append(("stl-same-point.stl", stl_binary([((0, 0, 0), (0, 0, 0), (0, 0, 0))] * 20000)))
    return out


def write(directory, items, compress_large):
    os.makedirs(directory, exist_ok=True)
    for name, data in items:
        if compress_large and len(data) > 64 * 1024:
            with open(os.path.join(directory, name + ".gz"), "wb") as f:
                f.write(gzip.compress(data, 9, mtime=0))
        else:
            with open(os.path.join(directory, name), "wb") as f:
                f.write(data)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    if len(sys.argv) == 3 and sys.argv[1] == "--worst":
        write(sys.argv[2], worst(), False)
    elif len(sys.argv) == 3 and sys.argv[1] == "--full":
        write(sys.argv[2], seeds(True) + small_seeds(), False)
    elif len(sys.argv) == 1:
        write(here, seeds(False) + small_seeds(), False)
        write(here, [("%s-1mb%s" % os.path.splitext(name), data) for name, data in seeds(True)],
              True)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
