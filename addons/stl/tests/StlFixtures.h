#pragma once

// STL files built in the tests: binary ones facet by facet with the byte
// writer, ASCII ones as text.

#include "addons/contract/testing/Bytes.h"
#include "addons/contract/testing/ReaderHarness.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace stltest {

using Vec = std::array<float, 3>;

struct Facet {
  Vec normal;
  Vec a, b, c;
  uint16_t attribute = 0;
};

// A unit triangle in z = 0 turned counter-clockwise seen from +z, moved by
// (dx, dy), with the normal that agrees.
inline Facet Triangle(float dx = 0, float dy = 0, uint16_t attribute = 0)
{
  return Facet{{0, 0, 1}, {dx, dy, 0}, {dx + 1, dy, 0}, {dx, dy + 1, 0}, attribute};
}

// The 12 facets of the unit cube, wound counter-clockwise seen from outside.
inline std::vector<Facet> Cube()
{
  auto quad = [](Vec n, Vec a, Vec b, Vec c, Vec d) {
    return std::vector<Facet>{{n, a, b, c}, {n, a, c, d}};
  };
  std::vector<Facet> facets;
  for (auto side : {quad({0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}),
                    quad({0, 0, 1}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}),
                    quad({0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}),
                    quad({0, 1, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}),
                    quad({-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}),
                    quad({1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1})})
    facets.insert(facets.end(), side.begin(), side.end());
  return facets;
}

inline void PutFacet(readertest::Bytes& out, const Facet& f)
{
  for (const Vec& v : {f.normal, f.a, f.b, f.c})
    out.Floats({v[0], v[1], v[2]});
  out.U16(f.attribute);
}

// An 80-byte header (the text padded with blanks), the count, the facets.
inline std::string Binary(const std::vector<Facet>& facets, const std::string& header = "test",
                          int64_t count = -1)
{
  readertest::LittleEndianBytes out;
  std::string field = header;
  field.resize(80, ' ');
  out.Text(field);
  out.U32(uint32_t(count < 0 ? int64_t(facets.size()) : count));
  for (const Facet& f : facets)
    PutFacet(out, f);
  return out.str();
}

// A Magics header: "COLOR=" and the part's colour, then optionally
// ",MATERIAL=" and its diffuse, specular and ambient colours.
inline std::string MagicsHeader(std::array<uint8_t, 4> color,
                                const std::vector<std::array<uint8_t, 4>>& material = {})
{
  std::string h = "Magics COLOR=";
  h.append(color.begin(), color.end());
  if (!material.empty()) {
    h += ",MATERIAL=";
    for (const auto& c : material)
      h.append(c.begin(), c.end());
  }
  return h;
}

inline uint16_t VisCam(unsigned r, unsigned g, unsigned b)
{
  return uint16_t(0x8000 | r << 10 | g << 5 | b);
}

inline std::string AsciiFacet(const Facet& f)
{
  auto v = [](const Vec& p) {
    return std::to_string(p[0]) + " " + std::to_string(p[1]) + " " + std::to_string(p[2]);
  };
  return "  facet normal " + v(f.normal) + "\n    outer loop\n      vertex " + v(f.a)
         + "\n      vertex " + v(f.b) + "\n      vertex " + v(f.c) + "\n    endloop\n  endfacet\n";
}

inline std::string AsciiSolid(const std::string& name, const std::vector<Facet>& facets)
{
  std::string text = "solid " + name + "\n";
  for (const Facet& f : facets)
    text += AsciiFacet(f);
  return text + "endsolid " + name + "\n";
}

inline readertest::Reader& StlReader()
{
  static readertest::Reader reader("stl");
  return reader;
}

inline int64_t Faces(const pScene& scene)
{
  int64_t faces = 0;
  for (int32 i = 0; i < scene.objects.CountItems(); i++)
    faces += scene.objects[i]->faces.CountItems();
  return faces;
}

}  // namespace stltest
