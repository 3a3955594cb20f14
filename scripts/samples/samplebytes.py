"""Bytes of the binary sample files: packed numbers in either byte order,
IFF chunks and names, 3D Studio chunks, and the box the samples build on.
The makers (samples/<format>/make_samples.py) use these; each returns its
files as {name: bytes} and make-samples writes or checks them."""
import struct


def be(fmt, *values):
    return struct.pack(">" + fmt, *values)


def le(fmt, *values):
    return struct.pack("<" + fmt, *values)


def iff_chunk(cid, body, size=">I"):
    """An IFF chunk, padded to an even length; LightWave sub-chunks take a
    16-bit size (">H")."""
    data = cid + struct.pack(size, len(body)) + body
    return data + (b"\0" if len(body) % 2 else b"")


def iff_sub(cid, body):
    return iff_chunk(cid, body, ">H")


def iff_form(kind, body):
    """FORM around the chunks of a file of that kind; the body is even."""
    data = kind + body
    return b"FORM" + struct.pack(">I", len(data)) + data


def iff_name(text):
    """A NUL-terminated name, padded to an even length."""
    data = text.encode() + b"\0"
    return data + (b"\0" if len(data) % 2 else b"")


def chunk3ds(cid, body=b"", *subs):
    """A 3D Studio chunk: its length covers its header and its sub-chunks."""
    data = body + b"".join(subs)
    return struct.pack("<HI", cid, 6 + len(data)) + data


def box(x0, y0, z0, x1, y1, z1):
    """The corners of a box, corner x + 2y + 4z."""
    return [(x, y, z) for z in (z0, z1) for y in (y0, y1) for x in (x0, x1)]


# The six sides of a box over those corners, each clockwise seen from outside
# in a left-handed frame (z away from the viewer).
BOX_SIDES = [(0, 2, 3, 1), (4, 5, 7, 6), (0, 1, 5, 4), (2, 6, 7, 3), (0, 4, 6, 2), (1, 3, 7, 5)]
