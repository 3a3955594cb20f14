/*
 * Builds CAD-3D 2.0 files in memory and runs the 3d2 reader on them. Object turns a name, vertices
 * and faces into bytes, Scene joins such objects behind the bytes of a Header, and the result goes
 * to the one shared reader. Damaged files come from cutting these strings or from a Header with
 * false values.
 */
#pragma once

#include "addons/contract/testing/Bytes.h"
#include "addons/contract/testing/ReaderHarness.h"

#include <array>
#include <string>
#include <vector>

namespace cad3dtest {

using Bytes = readertest::BigEndianBytes;

struct Light {
  unsigned on = 0;
  unsigned brightness = 0;
  std::array<int, 3> coordinates{};  // as stored: the position reads them backwards
};

struct Header {
  unsigned magic = 0x3D02;
  unsigned objects = 0;
  std::array<Light, 3> lights{};
  std::array<unsigned, 16> palette{};
};

// The 256-byte header.
inline std::string HeaderBytes(const Header& h)
{
  Bytes b;
  b.U16(h.magic).U16(h.objects);
  for (const Light& l : h.lights)
    b.U16(l.on);
  for (const Light& l : h.lights)
    b.U16(l.brightness);
  b.U16(0);
  for (const Light& l : h.lights)
    for (int c : l.coordinates)
      b.S16(c);
  for (unsigned p : h.palette)
    b.U16(p);
  // These are 51 words: 16 palette entries past the materials, 32 unused words and the 3 tail
  // words. With them the fields come to 170 bytes, and the 86 below make 256.
  for (int i = 0; i < 16 + 32 + 3; i++)
    b.U16(0xABCD);  // the unused palette half and words
  b.Text(std::string(86, '\x55'));
  return b;
}

struct Face {
  int a, b, c, color;
};

inline std::string Object(const std::string& name, const std::vector<std::array<int, 3>>& vertices,
                          const std::vector<Face>& faces)
{
  Bytes b;
  b.Fixed(name, 9).U16(unsigned(vertices.size()));
  for (const auto& v : vertices)
    b.S16(v[0]).S16(v[1]).S16(v[2]);
  b.U16(unsigned(faces.size()));
  for (const Face& f : faces)
    b.S16(f.a).S16(f.b).S16(f.c).S16(f.color);
  return b;
}

// A header announcing the objects given, with a grey ramp as palette.
inline std::string Scene(const std::vector<std::string>& objects, Header h = Header())
{
  // A count of zero means "use the real number"; a nonzero count is kept, even when it disagrees
  // with the objects given.
  if (h.objects == 0)
    h.objects = unsigned(objects.size());
  std::string bytes = HeaderBytes(h);
  for (const std::string& o : objects)
    bytes += o;
  return bytes;
}

// The object takes 39 bytes: 11 for name and vertex count, 18 for vertices, 2 for the face count
// and 8 for the face.
inline std::string Triangle(const std::string& name, int color = 0)
{
  return Object(name, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}, {{0, 1, 2, color}});
}

inline const readertest::Reader& Cad3dReader()
{
  static readertest::Reader reader("3d2");
  return reader;
}

inline readertest::Traced RunTraced(const std::string& bytes, const std::string& name = "test.3d2")
{
  return Cad3dReader().RunBytesTraced(bytes, name);
}

}  // namespace cad3dtest
