#pragma once

// Bytes of trueSpace files in either byte order, so that each test shows the
// bytes that matter.

#include "addons/contract/testing/Bytes.h"

#include <climits>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace bytescob {

struct Face {
  uint8_t flags;
  int16_t material;
  std::vector<int32_t> corners;
};

// A face whose corners name a vertex and a texture vertex each.
struct TexturedFace {
  int16_t material;
  std::vector<std::pair<int32_t, int32_t>> corners;
};

class Writer {
public:
  explicit Writer(bool bigEndian = false) : fBig(bigEndian) {}

  std::string I8(int8_t v) const { return Bytes().U8(uint8_t(v)); }
  std::string I16(int16_t v) const { return Bytes().S16(v); }
  std::string I32(int32_t v) const { return Bytes().S32(v); }
  std::string Floats(std::initializer_list<float> values) const { return Bytes().Floats(values); }

  // The 32-byte header line; kind 'B' is binary.
  std::string Header(char kind = 'B') const
  {
    std::string line = std::string("Caligari V00.01") + kind + (fBig ? "HL" : "LH");
    return line + std::string(13, ' ') + "\n";
  }

  static constexpr int32_t kDataLength = INT32_MIN;

  // A chunk declaring the given length (by default its data's).
  std::string Chunk(const char* type, int16_t minor, int32_t id, int32_t parent,
                    const std::string& data, int32_t length = kDataLength) const
  {
    return std::string(type, 4) + I16(0) + I16(minor) + I32(id) + I32(parent)
           + I32(length == kDataLength ? int32_t(data.size()) : length) + data;
  }
  std::string End(int16_t minor = 1) const { return Chunk("END ", minor, 99, 0, ""); }

  std::string Name(const std::string& text, int16_t duplicate = 0) const
  {
    return I16(duplicate) + I16(int16_t(text.size())) + text;
  }
  std::string Axes() const { return Floats({0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}); }
  std::string Position(float dx = 0, float dy = 0, float dz = 0, float scale = 1) const
  {
    return Floats({scale, 0, 0, dx, 0, scale, 0, dy, 0, 0, scale, dz});
  }

  // A PolH body: name, axes, position, vertices, no map vertices, faces.
  std::string PolygonsData(const std::string& name,
                           std::initializer_list<std::initializer_list<float>> points,
                           const std::vector<Face>& faces, const std::string& position = "") const
  {
    std::string data = Name(name) + Axes() + (position.empty() ? Position() : position);
    data += I32(int32_t(points.size()));
    for (auto p : points)
      data += Floats(p);
    data += I32(0) + I32(int32_t(faces.size()));
    for (const Face& f : faces) {
      data += std::string(1, char(f.flags)) + I16(int16_t(f.corners.size()));
      if (!(f.flags & 8))
        data += I16(f.material);
      for (int32_t v : f.corners)
        data += I32(v) + I32(0);
    }
    return data;
  }

  // A PolH body with texture vertices (u, v) that the corners name.
  std::string TexturedPolygonsData(const std::string& name,
                                   const std::vector<std::vector<float>>& points,
                                   const std::vector<std::pair<float, float>>& mapVertices,
                                   const std::vector<TexturedFace>& faces) const
  {
    std::string data = Name(name) + Axes() + Position() + I32(int32_t(points.size()));
    for (const auto& p : points)
      data += Floats({p[0], p[1], p[2]});
    data += I32(int32_t(mapVertices.size()));
    for (const auto& [u, v] : mapVertices)
      data += Floats({u, v});
    data += I32(int32_t(faces.size()));
    for (const TexturedFace& f : faces) {
      data += std::string(1, '\0') + I16(int16_t(f.corners.size())) + I16(f.material);
      for (const auto& [vertex, texture] : f.corners)
        data += I32(vertex) + I32(texture);
    }
    return data;
  }

  // A Mat1 texture extension: flags, file, offset and repeats (u, v).
  std::string Texture(const std::string& file, float offsetU = 0, float offsetV = 0,
                      float repeatU = 1, float repeatV = 1) const
  {
    return "t:" + I8(2) + ShortString(file) + Floats({offsetU, offsetV, repeatU, repeatV});
  }

  // A Mat1 body: index, codes, angle, colour, opacity and coefficients.
  std::string MaterialData(int16_t index, float r, float g, float b, float opacity = 1,
                           float ambient = 0.1f) const
  {
    return I16(index) + "pf" + std::string(1, char(30))
           + Floats({r, g, b, opacity, ambient, 0.5f, 0.2f, 1.0f});
  }
  std::string ShortString(const std::string& text) const
  {
    return I16(int16_t(text.size())) + text;
  }

private:
  // Fresh bytes in this file's order.
  readertest::Bytes Bytes() const
  {
    return readertest::Bytes(fBig ? readertest::ByteOrder::kBigEndian
                                  : readertest::ByteOrder::kLittleEndian);
  }

  bool fBig;
};

// Three vertices and one triangle of material index 0.
inline std::vector<Face> OneTriangle(int16_t material = 0)
{
  return {{0, material, {0, 1, 2}}};
}

}  // namespace bytescob
