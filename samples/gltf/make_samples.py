#!/usr/bin/env python3
"""The glTF samples that need no codec; scripts/samples/make-samples writes
them:

steps.glb      three steps of one box mesh placed by three nodes, on a plate,
               in three materials, with a camera, a point light and a sun
pyramid.gltf   a pyramid on its own buffer file (pyramid.bin): a fan for its
               base, texture coordinates with a texture transform and its
               image beside it (sandstone.png), its apex raised by a sparse
               accessor, no normals (drawn flat)
checker.glb    a cube with a checkerboard PNG held in the file's buffer,
               each side showing the whole image
wire.gltf      an outline (line loop), a line strip and points, its buffer in
               a data URI

The Draco and meshopt samples are written by the build's
gltf-make-compressed-samples (addons/gltf/tests/MakeCompressedSamples.cpp),
which make-samples runs when given the build.
"""

import base64
import json
import os
import sys
import zlib

# The byte writers every maker shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                                "samples"))
from samplebytes import le  # noqa: E402

FLOAT, UBYTE, USHORT, UINT = 5126, 5121, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


class Builder:
    """Buffer views and accessors laid out in one buffer, 4-byte aligned."""

    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def view(self, payload, target=None):
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(payload)}
        if target:
            view["target"] = target
        self.data += payload
        self.views.append(view)
        return len(self.views) - 1

    def accessor(self, kind, component, values, target=ARRAY_BUFFER, minmax=False, **extra):
        size = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[kind]
        code = {FLOAT: "f", UBYTE: "B", USHORT: "H", UINT: "I"}[component]
        flat = [c for v in values for c in (v if isinstance(v, (list, tuple)) else [v])]
        view = self.view(le("%d%s" % (len(flat), code), *flat), target)
        acc = {"bufferView": view, "componentType": component, "count": len(values), "type": kind}
        if minmax:
            acc["min"] = [min(v[i] for v in values) for i in range(size)]
            acc["max"] = [max(v[i] for v in values) for i in range(size)]
        acc.update(extra)
        self.accessors.append(acc)
        return len(self.accessors) - 1


def png(width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b), row 0 at the top."""
    def chunk(kind, body):
        return len(body).to_bytes(4, "big") + kind + body + \
            (zlib.crc32(kind + body) & 0xFFFFFFFF).to_bytes(4, "big")
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y))
                    for y in range(height))
    header = width.to_bytes(4, "big") + height.to_bytes(4, "big") + bytes([8, 2, 0, 0, 0])
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
            + chunk(b"IEND", b""))


def checkerboard(light, dark, squares=4, side=4):
    """squares x squares squares of side pixels, light in the top left."""
    return png(squares * side, squares * side,
               lambda x, y: light if (x // side + y // side) % 2 == 0 else dark)


def box(b, size, uvs=False):
    """A box of the given half sizes, four vertices a side so that its
    normals stay square; faces counter-clockwise seen from outside. With
    uvs, each side shows a whole image, upright."""
    sx, sy, sz = size
    sides = [((1, 0, 0), (0, 1, 0), (0, 0, 1)), ((-1, 0, 0), (0, 1, 0), (0, 0, -1)),
             ((0, 1, 0), (0, 0, 1), (1, 0, 0)), ((0, -1, 0), (0, 0, -1), (1, 0, 0)),
             ((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0))]
    positions, normals, texcoords, indices = [], [], [], []
    for n, u, v in sides:
        first = len(positions)
        for a, c in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            p = [n[i] + a * u[i] + c * v[i] for i in range(3)]
            positions.append([p[0] * sx, p[1] * sy, p[2] * sz])
            normals.append(list(n))
            texcoords.append([(a + 1) / 2, (1 - c) / 2])
        indices += [first, first + 1, first + 2, first, first + 2, first + 3]
    attributes = {
        "POSITION": b.accessor("VEC3", FLOAT, positions, minmax=True),
        "NORMAL": b.accessor("VEC3", FLOAT, normals),
    }
    if uvs:
        attributes["TEXCOORD_0"] = b.accessor("VEC2", FLOAT, texcoords)
    return attributes, b.accessor("SCALAR", USHORT, indices, ELEMENT_ARRAY_BUFFER)


def glb(document, binary):
    text = json.dumps(document, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    binary = bytes(binary) + b"\0" * (-len(binary) % 4)
    chunks = le("II", len(text), 0x4E4F534A) + text
    chunks += le("II", len(binary), 0x004E4942) + binary
    return le("III", 0x46546C67, 2, 12 + len(chunks)) + chunks


def steps():
    b = Builder()
    attributes, indices = box(b, (0.5, 0.5, 0.5))
    plate_attributes, plate_indices = box(b, (2.0, 0.1, 1.0))
    document = {
        "asset": {"version": "2.0", "generator": "Velurn make_samples.py"},
        "extensionsUsed": ["KHR_lights_punctual"],
        "scene": 0,
        "scenes": [{"name": "steps", "nodes": [0, 5, 6, 7]}],
        "nodes": [
            {"name": "stairs", "translation": [0, 0.1, 0], "children": [1, 2, 3, 4]},
            {"name": "plate", "mesh": 1, "translation": [0, -0.1, 0]},
            {"name": "step 1", "mesh": 0, "translation": [-1, 0.5, 0]},
            {"name": "step 2", "mesh": 0, "translation": [0, 1, 0], "scale": [1, 2, 1],
             "rotation": [0, 0.3826834, 0, 0.9238795]},
            {"name": "step 3", "mesh": 2, "translation": [1, 1.5, 0], "scale": [1, 3, 1]},
            {"name": "camera", "camera": 0, "translation": [0.5, 2, 6],
             "rotation": [-0.1305262, 0, 0, 0.9914449]},
            {"name": "lamp", "translation": [0, 3, 2],
             "extensions": {"KHR_lights_punctual": {"light": 0}}},
            {"name": "sun", "rotation": [-0.3826834, 0.3, 0, 0.8744],
             "extensions": {"KHR_lights_punctual": {"light": 1}}},
        ],
        "meshes": [
            {"name": "box", "primitives": [{"attributes": attributes, "indices": indices,
                                            "material": 0}]},
            {"name": "plate", "primitives": [{"attributes": plate_attributes,
                                              "indices": plate_indices, "material": 1}]},
            {"name": "blue box", "primitives": [{"attributes": attributes, "indices": indices,
                                                 "material": 2}]},
        ],
        "materials": [
            {"name": "brick", "pbrMetallicRoughness": {
                "baseColorFactor": [0.6, 0.08, 0.05, 1], "metallicFactor": 0,
                "roughnessFactor": 0.6}},
            {"name": "slate", "pbrMetallicRoughness": {
                "baseColorFactor": [0.2, 0.22, 0.25, 1], "metallicFactor": 0.2,
                "roughnessFactor": 0.9}},
            {"name": "glass", "pbrMetallicRoughness": {
                "baseColorFactor": [0.1, 0.3, 0.8, 0.6], "metallicFactor": 0,
                "roughnessFactor": 0.1}, "alphaMode": "BLEND", "doubleSided": True,
             "emissiveFactor": [0, 0.02, 0.05]},
        ],
        "cameras": [{"name": "view", "type": "perspective",
                     "perspective": {"yfov": 0.7, "znear": 0.1, "aspectRatio": 1.5}}],
        "extensions": {"KHR_lights_punctual": {"lights": [
            {"name": "lamp", "type": "point", "color": [1, 0.9, 0.8], "intensity": 20},
            {"name": "sun", "type": "directional", "intensity": 0.8},
        ]}},
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data)}],
    }
    return glb(document, b.data)


def pyramid():
    b = Builder()
    apex = [0, 1, 0]
    corners = [[-1, 0, -1], [1, 0, -1], [1, 0, 1], [-1, 0, 1]]
    # The sides as a triangle list, corners of their own so that each side is
    # textured whole; the apex sits low and the sparse accessor raises it.
    positions, uvs = [], []
    for i in range(4):
        a, c = corners[i], corners[(i + 1) % 4]
        positions += [c, a, [0, 0.5, 0]]
        uvs += [[1, 1], [0, 1], [0.5, 0]]
    sides = b.accessor("VEC3", FLOAT, positions, minmax=True)
    raised = [2, 5, 8, 11]
    b.accessors[sides]["sparse"] = {
        "count": 4,
        "indices": {"bufferView": b.view(le("4B", *raised)), "componentType": UBYTE},
        "values": {"bufferView": b.view(le("12f", *(apex * 4)))},
    }
    uv = b.accessor("VEC2", FLOAT, uvs)
    # The base, seen from below: a fan round its corners.
    base = b.accessor("VEC3", FLOAT, [corners[0], corners[1], corners[2], corners[3]],
                      minmax=True)
    document = {
        "asset": {"version": "2.0", "generator": "Velurn make_samples.py"},
        "extensionsUsed": ["KHR_texture_transform"],
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "pyramid", "mesh": 0, "scale": [1, 1.2, 1]}],
        "meshes": [{"name": "pyramid", "primitives": [
            {"attributes": {"POSITION": sides, "TEXCOORD_0": uv}, "material": 0},
            {"attributes": {"POSITION": base}, "mode": 6, "material": 1},
        ]}],
        "materials": [
            {"name": "sandstone", "pbrMetallicRoughness": {
                "baseColorFactor": [0.8, 0.6, 0.3, 1], "metallicFactor": 0,
                "baseColorTexture": {"index": 0, "extensions": {"KHR_texture_transform": {
                    "offset": [0.25, 0], "scale": [2, 2], "rotation": 0.5}}}}},
            {"name": "floor", "pbrMetallicRoughness": {
                "baseColorFactor": [0.3, 0.3, 0.3, 1], "metallicFactor": 0}},
        ],
        "textures": [{"source": 0, "sampler": 0}],
        "images": [{"uri": "sandstone.png"}],
        "samplers": [{"wrapS": 10497, "wrapT": 33071}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"uri": "pyramid.bin", "byteLength": len(b.data)}],
    }
    return json.dumps(document, indent=1).encode() + b"\n", bytes(b.data)


def wire():
    b = Builder()
    import math
    ring = [[math.cos(i * math.pi / 4), math.sin(i * math.pi / 4), 0] for i in range(8)]
    outline = b.accessor("VEC3", FLOAT, ring, minmax=True)
    zigzag = b.accessor("VEC3", FLOAT, [[-1 + i * 0.5, -1.5 + 0.3 * (i % 2), 0] for i in range(5)],
                        minmax=True)
    stars = b.accessor("VEC3", FLOAT, [[0, 0, 0], [0.3, 0.2, 0], [-0.3, 0.2, 0]], minmax=True)
    order = b.accessor("SCALAR", UBYTE, [0, 2, 1], ELEMENT_ARRAY_BUFFER)
    data = "data:application/octet-stream;base64," + base64.b64encode(bytes(b.data)).decode()
    document = {
        "asset": {"version": "2.0", "generator": "Velurn make_samples.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "wire", "mesh": 0}],
        "meshes": [{"name": "wire", "primitives": [
            {"attributes": {"POSITION": outline}, "mode": 2},
            {"attributes": {"POSITION": zigzag}, "mode": 3},
            {"attributes": {"POSITION": stars}, "indices": order, "mode": 0},
        ]}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"uri": data, "byteLength": len(b.data)}],
    }
    return json.dumps(document, indent=1).encode() + b"\n"


def checker():
    b = Builder()
    attributes, indices = box(b, (0.5, 0.5, 0.5), uvs=True)
    image = b.view(checkerboard((235, 225, 200), (40, 60, 120)))
    document = {
        "asset": {"version": "2.0", "generator": "Velurn make_samples.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "checker", "mesh": 0, "rotation": [0.2, 0.3, 0, 0.9327379]}],
        "meshes": [{"name": "cube", "primitives": [{"attributes": attributes, "indices": indices,
                                                    "material": 0}]}],
        "materials": [{"name": "checkerboard", "pbrMetallicRoughness": {
            "baseColorTexture": {"index": 0}, "metallicFactor": 0, "roughnessFactor": 0.8}}],
        "textures": [{"source": 0, "sampler": 0}],
        "images": [{"bufferView": image, "mimeType": "image/png", "name": "checkerboard"}],
        "samplers": [{"magFilter": 9728, "minFilter": 9986, "wrapS": 33071, "wrapT": 33071}],
        "accessors": b.accessors,
        "bufferViews": b.views,
        "buffers": [{"byteLength": len(b.data)}],
    }
    return glb(document, b.data)


def sandstone():
    """Warm stripes, darker each way, for the pyramid's sides."""
    return png(16, 16, lambda x, y: (200 - 4 * y - (40 if x % 8 < 2 else 0), 160 - 4 * y, 100))


def samples():
    text, binary = pyramid()
    return {"steps.glb": steps(), "pyramid.gltf": text, "pyramid.bin": binary, "wire.gltf": wire(),
            "checker.glb": checker(), "sandstone.png": sandstone()}
