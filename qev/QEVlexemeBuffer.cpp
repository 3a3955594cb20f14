/*
 * Collects a token's characters by length; the NUL is written only by String and Detach. The
 * capacity includes one byte for it, so String can terminate a full buffer.
 */
#include "qev/QEVlexemeBuffer.h"

#include "qev/QEVexception.h"

#include <algorithm>
#include <cstring>

QEVlexemeBuffer::QEVlexemeBuffer(int32 size, bool extensible)
    : fLength(0), fCapacity(size_t(std::max<int32>(size, 1)) + 1), fExtensible(extensible)
{
  fBuffer = new char[fCapacity];
  fBuffer[0] = '\0';
}

QEVlexemeBuffer::~QEVlexemeBuffer()
{
  delete[] fBuffer;
}

void QEVlexemeBuffer::Truncate(size_t length)
{
  fLength = std::min(fLength, length);
}

char* QEVlexemeBuffer::Detach()
{
  char* text = new char[fLength + 1];
  std::memcpy(text, fBuffer, fLength);
  text[fLength] = '\0';
  fLength = 0;
  return text;
}

void QEVlexemeBuffer::Grow(size_t extra)
{
  // A fixed buffer of size 8 throws on the ninth character: expected 8, found 9.
  if (!fExtensible)
    throw QEVmismatchLength("QEVlexemeBuffer", int64(fCapacity - 1), int64(fLength + extra));
  size_t capacity = std::max(fCapacity * 2, fLength + extra + 1);
  char* buffer = new char[capacity];
  std::memcpy(buffer, fBuffer, fLength);
  delete[] fBuffer;
  fBuffer = buffer;
  fCapacity = capacity;
}
