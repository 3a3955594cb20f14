#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// The same height field written in each format that has a writer, for loads
// timed against assimp. A file is made of tiles: grids of 100 x 100 vertices
// whose corners are shared by their quads' two triangles (19,602 triangles
// each). A format's writer registers itself (COMPARE_WRITER): the ones of
// bench/compare/ and those a reader's declaration names (COMPARE_WRITER of
// velurn_add_reader) are compiled into compare-gen. A reader whose files come
// in several forms (binary and text, with and without normals) registers a
// writer per form (COMPARE_FORM), each timed as a row of its own.
namespace comparefiles {

inline constexpr size_t kTileSide = 100;
inline constexpr size_t kTileTriangles = 2 * (kTileSide - 1) * (kTileSide - 1);

// A format's files, by name.
typedef std::map<std::string, std::string> Files;

struct Writer {
  const char* file;  // the main file's name, the one to open
  bool assimpReads;  // whether assimp has an importer for it
  Files (*make)(size_t tiles);
};

// Registers the writer of the form <form> of the files of the reader
// <format>-reader; false when that form has one already.
bool AddWriter(const char* format, const char* form, const Writer& writer);
// The writer of a form, or null.
const Writer* FindWriter(std::string_view form);
// The forms of a reader's files, in the order their writers registered.
std::vector<std::string> FormsOf(std::string_view format);

// Vertex v of tile t, in whole units with a gentle height.
struct Vertex {
  float x, y, z;
};

Vertex At(size_t tile, size_t v);

// The two triangles of every quad of a tile, as tile-local vertex numbers.
void ForEachTriangle(const std::function<void(size_t, size_t, size_t)>& emit);

// Short decimal text, as modellers write it.
class Text {
public:
  Text& operator<<(const char* s)
  {
    fData += s;
    return *this;
  }
  Text& operator<<(const std::string& s)
  {
    fData += s;
    return *this;
  }
  Text& operator<<(size_t n)
  {
    fData += std::to_string(n);
    return *this;
  }
  Text& Num(float v)
  {
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", double(v));
    fData += buffer;
    return *this;
  }
  Text& Point(const Vertex& p)
  {
    Num(p.x) << " ";
    Num(p.y) << " ";
    return Num(p.z);
  }
  std::string& Data() { return fData; }

private:
  std::string fData;
};

class Bytes {
public:
  explicit Bytes(bool bigEndian) : fBig(bigEndian) {}
  Bytes& U8(uint32_t v)
  {
    fData.push_back(char(v & 0xFF));
    return *this;
  }
  Bytes& U16(uint32_t v) { return Int(v, 2); }
  Bytes& U32(uint32_t v) { return Int(v, 4); }
  Bytes& F32(float v)
  {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return U32(bits);
  }
  Bytes& Raw(const std::string& s)
  {
    fData += s;
    return *this;
  }
  // A text padded or cut to n bytes.
  Bytes& Fixed(const std::string& s, size_t n)
  {
    std::string field = s.substr(0, n);
    field.resize(n, '\0');
    return Raw(field);
  }
  size_t Size() const { return fData.size(); }
  void Patch32(size_t at, uint32_t v)
  {
    for (int i = 0; i < 4; i++) {
      int shift = fBig ? 8 * (3 - i) : 8 * i;
      fData[at + size_t(i)] = char((v >> shift) & 0xFF);
    }
  }
  std::string& Data() { return fData; }

private:
  Bytes& Int(uint32_t v, int n)
  {
    for (int i = 0; i < n; i++)
      U8(fBig ? v >> (8 * (n - 1 - i)) : v >> (8 * i));
    return *this;
  }
  bool fBig;
  std::string fData;
};

}  // namespace comparefiles

#define COMPARE_WRITER_JOIN_(a, b) a##b
#define COMPARE_WRITER_JOIN(a, b) COMPARE_WRITER_JOIN_(a, b)
// COMPARE_FORM("fmt", "form", "grid.ext", assimpReads, make) at namespace
// scope; make may be a lambda (the commas of its body are its own). A form's
// name is its row in the table: seven characters at most.
#define COMPARE_FORM(format, form, file, assimpReads, ...)               \
  static const bool COMPARE_WRITER_JOIN(kCompareWriterAdded, __LINE__) = \
      ::comparefiles::AddWriter(format, form,                            \
                                ::comparefiles::Writer{file, assimpReads, __VA_ARGS__})
// The one form of a format, named after it.
#define COMPARE_WRITER(format, file, assimpReads, ...) \
  COMPARE_FORM(format, format, file, assimpReads, __VA_ARGS__)
