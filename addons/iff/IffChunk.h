#pragma once

#include "platform/support/SupportDefs.h"

// A chunk id: its four characters as they stand in the file, the first one
// in the high byte, so ids compare as numbers.
constexpr uint32 IffId(const char (&text)[5])
{
  return uint32(uint8(text[0])) << 24 | uint32(uint8(text[1])) << 16 | uint32(uint8(text[2])) << 8
         | uint32(uint8(text[3]));
}

// One chunk met by the walk: where its header starts, its id, and its body.
struct IffChunk {
  uint32 id = 0;
  uint32 length = 0;
  int64 offset = 0;  // of the header
  int64 body = 0;    // of the first body byte

  int64 End() const { return body + int64(length); }
};

// The id as text for traces and messages; bytes that are not printable
// ASCII show as '?', so a corrupt id cannot garble a line.
class IffIdText {
public:
  explicit IffIdText(uint32 id)
  {
    for (int i = 0; i < 4; i++) {
      char c = char(id >> (24 - 8 * i));
      fText[i] = c >= 32 && c < 127 ? c : '?';
    }
    fText[4] = '\0';
  }

  const char* c_str() const { return fText; }

private:
  char fText[5];
};
