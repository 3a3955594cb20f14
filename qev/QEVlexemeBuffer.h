#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>
#include <cstring>

// The text of the token being read. An extensible buffer grows as needed; a
// fixed one raises QEVmismatchLength when a lexeme does not fit.
class QEVlexemeBuffer {
public:
  explicit QEVlexemeBuffer(int32 size = 128, bool extensible = true);
  ~QEVlexemeBuffer();

  void Reset() { fLength = 0; }
  void Append(char c)
  {
    if (fLength + 1 >= fCapacity)
      Grow(1);
    fBuffer[fLength++] = c;
  }
  void Append(const char* text, size_t length)
  {
    if (fLength + length >= fCapacity)
      Grow(length);
    // Lexemes are short: a plain loop beats a call to memcpy.
    char* to = fBuffer + fLength;
    for (size_t i = 0; i < length; i++)
      to[i] = text[i];
    fLength += length;
  }
  // Appends length (at most kShortCopy) characters from text, which has
  // kShortCopy readable: one fixed-size copy while the room allows.
  static constexpr size_t kShortCopy = 32;
  void AppendShort(const char* text, size_t length)
  {
    if (fLength + kShortCopy >= fCapacity) {
      Append(text, length);
      return;
    }
    std::memcpy(fBuffer + fLength, text, kShortCopy);
    fLength += length;
  }
  void Truncate(size_t length);

  size_t Length() const { return fLength; }
  const char* Data() const { return fBuffer; }
  // NUL-terminated text.
  const char* String()
  {
    fBuffer[fLength] = '\0';
    return fBuffer;
  }
  // A new[]'d copy; the buffer is emptied.
  char* Detach();
  bool IsExtensible() const { return fExtensible; }

  QEVlexemeBuffer(const QEVlexemeBuffer&) = delete;
  QEVlexemeBuffer& operator=(const QEVlexemeBuffer&) = delete;

private:
  void Grow(size_t extra);

  char* fBuffer;
  size_t fLength;
  size_t fCapacity;
  bool fExtensible;
};
