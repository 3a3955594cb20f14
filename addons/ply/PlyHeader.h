#pragma once

#include "addons/ply/PlyFormat.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ply {

struct Property {
  std::string name;
  bool list = false;
  Scalar countType = Scalar::kUint8;  // lists only
  Scalar type = Scalar::kFloat32;     // the value, or a list's items
  Role role = Role::kSkip;
};

struct Element {
  std::string name;
  uint64 count = 0;
  std::vector<Property> properties;
  int32 line = 0;  // where the header declares it

  bool HasLists() const;
  // The bytes of a record whose lists are empty, in the binary form.
  uint64 MinBinaryBytes() const;
  // The numbers of a record whose lists are empty, in the text form.
  uint64 MinNumbers() const;
  // The property of that role; null when there is none.
  const Property* Find(Role role) const;
};

struct Header {
  Encoding encoding = Encoding::kAscii;
  std::vector<Element> elements;
  std::string textureFile;  // from the first TextureFile comment
  // Lines of no known kind, skipped: their numbers.
  std::vector<int32> skippedLines;
  uint64 bodyOffset = 0;  // the first byte after end_header's line
  int32 bodyLine = 1;     // the line the body starts on
};

// A header line that cannot be read: where and why.
class HeaderError : public std::runtime_error {
public:
  HeaderError(uint64 offset, int32 line, const std::string& text)
      : std::runtime_error(text), offset(offset), line(line)
  {
  }
  uint64 offset;
  int32 line;
};

// Whether the head of a file is a PLY header: the magic line, then, after
// any comments, a format line.
bool LooksLikePly(std::string_view head);

// Reads the header in text (which starts at the file's first byte). Returns
// false when text holds no end_header line yet; raises HeaderError on a
// line it cannot read.
bool ReadHeader(std::string_view text, Header& header);

}  // namespace ply
