#pragma once

// PLY files for the tests: a header from its lines, then a body of text or
// of bytes in either order.

#include "addons/contract/testing/Bytes.h"
#include "addons/ply/PlyFormat.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace plytest {

// "ply", the format line, the given lines and end_header.
inline std::string Header(const std::string& format, std::initializer_list<std::string> lines)
{
  std::string text = "ply\nformat " + format + " 1.0\n";
  for (const std::string& line : lines)
    text += line + "\n";
  return text + "end_header\n";
}

// One value of the type in the byte writer's order.
inline readertest::Bytes& Put(readertest::Bytes& b, ply::Scalar type, double v)
{
  switch (type) {
    case ply::Scalar::kFloat32:
      return b.F32(float(v));
    case ply::Scalar::kFloat64: {
      uint64_t bits;
      std::memcpy(&bits, &v, sizeof(bits));
      return b.Int(bits, 8);
    }
    default:
      return b.Int(uint64_t(int64_t(v)), ply::SizeOf(type));
  }
}

// The three encodings, for tests that run in each.
struct Form {
  const char* format;
  bool text;
  readertest::ByteOrder order;
};

inline constexpr Form kForms[] = {
    {"ascii", true, readertest::ByteOrder::kLittleEndian},
    {"binary_little_endian", false, readertest::ByteOrder::kLittleEndian},
    {"binary_big_endian", false, readertest::ByteOrder::kBigEndian},
};

// A body written value by value in one of the forms: numbers separated by
// blanks, a record a line, or the bytes.
class Body {
public:
  explicit Body(const Form& form) : fForm(form), fBytes(form.order) {}

  Body& Value(ply::Scalar type, double v)
  {
    if (fForm.text) {
      char number[40];
      std::snprintf(number, sizeof(number), "%.9g", v);
      if (!fText.empty() && fText.back() != '\n')
        fText += ' ';
      fText += number;
    } else {
      Put(fBytes, type, v);
    }
    return *this;
  }
  Body& Values(ply::Scalar type, std::initializer_list<double> values)
  {
    for (double v : values)
      Value(type, v);
    return *this;
  }
  // Ends a record (a line of the text form).
  Body& End()
  {
    if (fForm.text)
      fText += '\n';
    return *this;
  }
  std::string str() const { return fForm.text ? fText : fBytes.str(); }

private:
  Form fForm;
  std::string fText;
  readertest::Bytes fBytes;
};

}  // namespace plytest
