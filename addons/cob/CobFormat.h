#pragma once

#include "platform/support/SupportDefs.h"
#include "qev/QEVtextBufferedOutput.h"

// The layout of a trueSpace file: a 32-byte header line, then chunks of a
// 20-byte header and `length` bytes of data, up to the END chunk. A text file
// ('A') holds the same chunks, each a header line
// "PolH V0.08 Id 7 Parent 3 Size 00013948" and its data as lines of text;
// the size counts the data from the header line's line feed on.

// Header fields, read as raw bytes before the byte order is known.
enum : uint32 {
  COB_SIGNATURE_SIZE = 9,  // "Caligari "
  COB_VERSION_SIZE = 6,    // "V00.01"
  COB_KIND_SIZE = 1,       // 'B' binary, 'A' text
  COB_ORDER_SIZE = 2,      // "LH" little-endian, "HL" big-endian
  COB_HEADER_REST = 14,
  COB_HEADER_SIZE = 32,
  COB_CHUNK_HEADER_SIZE = 20,
};

// A chunk type: its four bytes in file order, the first one least
// significant.
constexpr uint32 CobType(const char (&tag)[5])
{
  return uint32(uint8(tag[0])) | uint32(uint8(tag[1])) << 8 | uint32(uint8(tag[2])) << 16
         | uint32(uint8(tag[3])) << 24;
}

enum : uint32 {
  COB_END = CobType("END "),
  COB_GROUP = CobType("Grou"),
  COB_UNIT = CobType("Unit"),
  COB_POLYGONS = CobType("PolH"),
  COB_MATERIAL = CobType("Mat1"),
  COB_CAMERA = CobType("Came"),
  COB_IMAGE = CobType("CImg"),
  COB_LIGHT = CobType("Lght"),
  COB_SHADER = CobType("ShBx"),
};

// Sizes the readers check counts against.
enum : int64 {
  COB_VERTEX_SIZE = 12,     // x, y, z floats
  COB_MAP_VERTEX_SIZE = 8,  // u, v floats
  COB_FACE_MIN_SIZE = 3,    // flags and vertex count, for a hole without corners
  COB_CORNER_SIZE = 8,      // vertex index, texture vertex index
  COB_PIXEL_SIZE = 4,       // red, green, blue, alpha
  COB_MATERIAL_SIZE = 37,   // the fixed part of a Mat1 chunk
};

// Flag of a face that is a hole in the face before it; it has no material.
enum : uint8 { COB_FACE_HOLE = 8 };

struct CobChunkHeader {
  uint32 type;
  int16 major;
  int16 minor;
  int32 chunkId;
  int32 parentId;
  int32 length;     // bytes of data after the header
  int64 offset;     // of the header
  int64 dataStart;  // of the data: after the 20 bytes, or after the text line

  int64 DataEnd() const { return dataStart + length; }
};

// Minor versions the readers know, up to those of the later releases.
enum : int32 {
  COB_GROUP_LIMIT = 2,
  COB_POLYGONS_LIMIT = 8,
  COB_MATERIAL_LIMIT = 8,
};

// The longest chunk header line of a text file the reader takes.
inline constexpr int32 COB_TEXT_HEADER_MAX = 256;

// The type's bytes in memory order; bytes that no type is made of are shown
// as '?' so that a damaged file cannot write control codes to a terminal.
inline void WriteCobType(QEVtextBufferedOutput& out, uint32 type)
{
  for (int shift = 0; shift < 32; shift += 8) {
    char c = char((type >> shift) & 0xFF);
    out << (c >= 32 && c < 127 ? c : '?');
  }
}
