#pragma once

// Big-endian byte writers for the binary readers' test fixtures, with the
// IFF chunk forms, so that each case shows the bytes that matter.

#include <cstdint>
#include <cstring>
#include <string>

namespace ifftest {

class Bytes {
public:
  Bytes() = default;
  explicit Bytes(const std::string& raw) : fBytes(raw) {}

  Bytes& U8(unsigned v)
  {
    fBytes += char(v & 0xFF);
    return *this;
  }
  Bytes& U16(unsigned v) { return U8(v >> 8).U8(v); }
  Bytes& S16(int v) { return U16(unsigned(uint16_t(int16_t(v)))); }
  Bytes& U32(uint32_t v) { return U16(v >> 16).U16(v); }
  Bytes& S32(int32_t v) { return U32(uint32_t(v)); }
  Bytes& F32(float v)
  {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return U32(bits);
  }
  // Characters as they are, no terminator.
  Bytes& Text(const std::string& s)
  {
    fBytes += s;
    return *this;
  }
  // A NUL-terminated name padded to an even length (LightWave names).
  Bytes& Name(const std::string& s)
  {
    fBytes += s;
    fBytes += '\0';
    if ((s.size() + 1) % 2 != 0)
      fBytes += '\0';
    return *this;
  }
  // s in a field of n bytes, NUL-padded (cut when longer).
  Bytes& Fixed(const std::string& s, size_t n)
  {
    std::string field = s.substr(0, n);
    field.resize(n, '\0');
    fBytes += field;
    return *this;
  }
  Bytes& Append(const std::string& raw)
  {
    fBytes += raw;
    return *this;
  }

  operator const std::string&() const { return fBytes; }
  const std::string& str() const { return fBytes; }
  size_t size() const { return fBytes.size(); }

private:
  std::string fBytes;
};

// id, 32-bit length, body, pad byte when the length is odd.
inline std::string Chunk(const std::string& id, const std::string& body)
{
  Bytes b;
  b.Text(id).U32(uint32_t(body.size())).Text(body);
  if (body.size() % 2 != 0)
    b.U8(0);
  return b;
}

// id, 16-bit length, body, pad (LightWave SURF sub-chunks).
inline std::string SubChunk(const std::string& id, const std::string& body)
{
  Bytes b;
  b.Text(id).U16(unsigned(body.size())).Text(body);
  if (body.size() % 2 != 0)
    b.U8(0);
  return b;
}

// "FORM", the length, the type, the chunks.
inline std::string Form(const std::string& type, const std::string& chunks)
{
  return Bytes().Text("FORM").U32(uint32_t(chunks.size() + 4)).Text(type).Text(chunks);
}

}  // namespace ifftest
