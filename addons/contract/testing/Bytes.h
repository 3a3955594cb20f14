#pragma once

// The bytes of a binary fixture, written field by field in the byte order
// of its format, so that each test shows the bytes that matter. The formats'
// own writers (chunks, names, headers) build on this one.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace readertest {

enum class ByteOrder { kLittleEndian, kBigEndian };

class Bytes {
public:
  explicit Bytes(ByteOrder order) : fOrder(order) {}

  // The low `size` bytes of v.
  Bytes& Int(uint64_t v, int size)
  {
    size_t at = fBytes.size();
    fBytes.resize(at + size_t(size));
    Put(at, v, size);
    return *this;
  }
  Bytes& U8(unsigned v) { return Int(v, 1); }
  Bytes& U16(unsigned v) { return Int(v, 2); }
  Bytes& S16(int v) { return Int(uint16_t(int16_t(v)), 2); }
  Bytes& U32(uint32_t v) { return Int(v, 4); }
  Bytes& S32(int32_t v) { return Int(uint32_t(v), 4); }
  Bytes& F32(float v)
  {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return U32(bits);
  }
  Bytes& Floats(std::initializer_list<float> values)
  {
    for (float v : values)
      F32(v);
    return *this;
  }
  // Characters as they are, no terminator.
  Bytes& Text(const std::string& s)
  {
    fBytes += s;
    return *this;
  }
  // s in a field of n bytes, NUL-padded (cut when longer).
  Bytes& Fixed(const std::string& s, size_t n)
  {
    std::string field = s.substr(0, n);
    field.resize(n, '\0');
    return Text(field);
  }
  // Rewrites the four bytes at `at`: a length known once its chunk is written.
  void PatchU32(size_t at, uint32_t v) { Put(at, v, 4); }

  operator const std::string&() const { return fBytes; }
  const std::string& str() const { return fBytes; }
  size_t size() const { return fBytes.size(); }

private:
  void Put(size_t at, uint64_t v, int size)
  {
    for (int i = 0; i < size; i++) {
      int shift = 8 * (fOrder == ByteOrder::kBigEndian ? size - 1 - i : i);
      fBytes[at + size_t(i)] = char((v >> shift) & 0xFF);
    }
  }

  ByteOrder fOrder;
  std::string fBytes;
};

struct BigEndianBytes : Bytes {
  BigEndianBytes() : Bytes(ByteOrder::kBigEndian) {}
};

struct LittleEndianBytes : Bytes {
  LittleEndianBytes() : Bytes(ByteOrder::kLittleEndian) {}
};

}  // namespace readertest
