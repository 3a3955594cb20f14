#pragma once

#include "addons/contract/testing/Bytes.h"
#include "addons/contract/testing/ReaderHarness.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace gofftest {

inline const readertest::Reader& Goff()
{
  static const readertest::Reader reader("goff");
  return reader;
}

// The binary form: the header line, then big-endian words.
class BinaryOff {
public:
  explicit BinaryOff(const std::string& keyword = "OFF") { fBytes.Text(keyword + " BINARY\n"); }

  BinaryOff& Counts(int32_t vertices, int32_t faces, int32_t edges = 0)
  {
    fBytes.S32(vertices).S32(faces).S32(edges);
    return *this;
  }
  BinaryOff& Word(int32_t v)
  {
    fBytes.S32(v);
    return *this;
  }
  BinaryOff& Floats(std::initializer_list<float> values)
  {
    fBytes.Floats(values);
    return *this;
  }
  // A face: its corners, then its colour's numbers.
  BinaryOff& Face(std::initializer_list<int32_t> corners, std::initializer_list<float> colour = {})
  {
    fBytes.S32(int32_t(corners.size()));
    for (int32_t c : corners)
      fBytes.S32(c);
    fBytes.S32(int32_t(colour.size())).Floats(colour);
    return *this;
  }

  const std::string& str() const { return fBytes.str(); }

private:
  readertest::BigEndianBytes fBytes;
};

// The unit triangle's vertices, as text.
inline const std::string kTriangle = "0 0 0\n1 0 0\n0 1 0\n";

}  // namespace gofftest
