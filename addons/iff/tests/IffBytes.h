#pragma once

// IFF fixtures: big-endian bytes with the LightWave name form, and the
// chunk forms, so that each case shows the bytes that matter.

#include "addons/contract/testing/Bytes.h"

#include <string>

namespace ifftest {

class Bytes : public readertest::BigEndianBytes {
public:
  // A NUL-terminated name padded to an even length (LightWave names).
  Bytes& Name(const std::string& s)
  {
    Text(s).U8(0);
    if ((s.size() + 1) % 2 != 0)
      U8(0);
    return *this;
  }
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
