/*
 * Helpers return their bytes as a std::string, so a file is written as nested calls that follow
 * its chunk tree: inner chunks are finished first, and Chunk then measures them for the length it
 * declares. The list helpers write the count of the items they are given, so a test that needs a
 * wrong count spells the body out with U16. A length that disagrees with its body needs
 * ChunkOfLength, which checks nothing.
 */
#pragma once

// Little-endian bytes of 3D Studio files, chunk by chunk, so that each test
// shows the bytes that matter.

#include "addons/contract/testing/Bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace bytes3ds {

using Le = readertest::LittleEndianBytes;

inline std::string U8(uint8_t v)
{
  return Le().U8(v);
}

inline std::string U16(uint16_t v)
{
  return Le().U16(v);
}

inline std::string U32(uint32_t v)
{
  return Le().U32(v);
}

inline std::string F32(float v)
{
  return Le().F32(v);
}

inline std::string Floats(std::initializer_list<float> values)
{
  return Le().Floats(values);
}

// The terminator is added as a counted character, since appending the literal "\0" would add
// nothing. "RED" becomes 4 bytes.
inline std::string Name(const std::string& text)
{
  return text + std::string(1, '\0');
}

// A chunk that declares the given length, whatever its body holds.
inline std::string ChunkOfLength(uint16_t id, uint32_t length, const std::string& body)
{
  return U16(id) + U32(length) + body;
}

// A chunk whose length covers its header and everything after it.
inline std::string Chunk(uint16_t id, std::initializer_list<std::string> parts = {})
{
  std::string body;
  for (const std::string& part : parts)
    body += part;
  // The 6 is the header: two bytes of id and four of length. RgbByte has 3 bytes of body and so
  // declares 9; wrapped in a colour chunk it makes 15.
  return ChunkOfLength(id, uint32_t(6 + body.size()), body);
}

inline std::string RgbFloat(float r, float g, float b)
{
  return Chunk(0x0010, {Floats({r, g, b})});
}

inline std::string RgbByte(uint8_t r, uint8_t g, uint8_t b)
{
  return Chunk(0x0011, {U8(r) + U8(g) + U8(b)});
}

// The cast keeps the two's complement bits, so a negative percentage reaches the file as written.
inline std::string IntPercent(int16_t v)
{
  return Chunk(0x0030, {U16(uint16_t(v))});
}

inline std::string FloatPercent(float v)
{
  return Chunk(0x0031, {F32(v)});
}

inline std::string Main(std::initializer_list<std::string> parts)
{
  return Chunk(0x4D4D, parts);
}

// MAIN_3DS holding one EDIT3DS with the given chunks.
inline std::string Edit(std::initializer_list<std::string> parts)
{
  return Main({Chunk(0x3D3D, parts)});
}

inline std::string Material(const std::string& name, std::initializer_list<std::string> parts = {})
{
  std::string body = Chunk(0xA000, {Name(name)});
  for (const std::string& part : parts)
    body += part;
  return Chunk(0xAFFF, {body});
}

// Each point must hold three floats, which is not checked here. Three points give 6 + 2 + 36 = 44
// bytes.
inline std::string Vertices(std::initializer_list<std::initializer_list<float>> points)
{
  std::string body = U16(uint16_t(points.size()));
  for (auto p : points)
    body += Floats(p);
  return Chunk(0x4110, {body});
}

// Sub-chunks follow the face records inside the same chunk and count towards its length. One face
// without sub-chunks takes 6 + 2 + 8 = 16 bytes.
inline std::string Faces(std::initializer_list<std::initializer_list<uint16_t>> faces,
                         std::initializer_list<std::string> subs = {})
{
  std::string body = U16(uint16_t(faces.size()));
  for (auto f : faces) {
    for (uint16_t i : f)
      body += U16(i);
    // A face record is four words: three vertex indices and a last one, left at 0 here.
    body += U16(0);
  }
  for (const std::string& sub : subs)
    body += sub;
  return Chunk(0x4120, {body});
}

// The numbers are positions in the face list of the enclosing Faces chunk. They are written
// unchecked, so a test can name faces that do not exist.
inline std::string FaceMaterial(const std::string& name, std::initializer_list<uint16_t> faces)
{
  std::string body = Name(name) + U16(uint16_t(faces.size()));
  for (uint16_t f : faces)
    body += U16(f);
  return Chunk(0x4130, {body});
}

inline std::string Object(const std::string& name, std::initializer_list<std::string> parts)
{
  std::string body = Name(name);
  for (const std::string& part : parts)
    body += part;
  return Chunk(0x4000, {body});
}

inline std::string TriMesh(std::initializer_list<std::string> parts)
{
  return Chunk(0x4100, parts);
}

inline std::string MapCoords(std::initializer_list<std::initializer_list<float>> coords)
{
  std::string body = U16(uint16_t(coords.size()));
  for (auto st : coords)
    body += Floats(st);
  return Chunk(0x4140, {body});
}

// MAT_TEXTUREMAP naming its file, with the given parameter chunks.
inline std::string TextureMap(const std::string& file,
                              std::initializer_list<std::string> parts = {})
{
  // The percentage comes before the file name, so the reader has to pass over it to find the name.
  std::string body = IntPercent(100) + Chunk(0xA300, {Name(file)});
  for (const std::string& part : parts)
    body += part;
  return Chunk(0xA200, {body});
}

// One triangle over three vertices, under the given object name.
inline std::string Triangle(const std::string& name)
{
  return Object(name, {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}})})});
}

}  // namespace bytes3ds
