/*
 * Reads numbers, byte runs and strings from an input of which one block is held at a time. Reads
 * pass through Take, which calls Refill when the block lacks the bytes and Checkpoint when the
 * position reaches the next check. The block's pointer and bounds are cached copies of the base
 * class's, so they are fetched again whenever the block may have changed.
 */
#include "qev/QEVbinBufferedInput.h"

#include "qev/QEVexception.h"

#include <algorithm>
#include <limits>

namespace {

const uint64 kReadPart = 64 * 1024;

}  // namespace

QEVbinBufferedInput::QEVbinBufferedInput(int32 bufferSize) : QEVbufferedInput(bufferSize) {}

void QEVbinBufferedInput::Rewind()
{
  fBlock = Block();
  fBlockOffset = BlockOffset();
  fBlockEnd = BlockEnd();
  fPosition = 0;
  fNextCheck = std::min(Stride(), Size());
}

float QEVbinBufferedInput::ReadFloat(const char* where)
{
  // Read as an integer so that the byte order is corrected before the bits are copied into the
  // float.
  uint32 bits = ReadRaw<uint32>(where, "a 32-bit float");
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

void QEVbinBufferedInput::ReadBytes(void* buffer, size_t count, const char* where)
{
  // Tested for the whole count first, so a read that is too long throws before anything is copied.
  if (count > Remaining())
    ThrowEnd(count, where, "bytes");
  // Block by block: a large read needs no block of its size.
  auto* out = static_cast<unsigned char*>(buffer);
  while (count > 0) {
    // For example, 150000 bytes are taken as 65536, 65536 and 18928.
    size_t part = size_t(std::min<uint64>(count, kReadPart));
    std::memcpy(out, Take(part, where, "bytes"), part);
    out += part;
    count -= part;
  }
}

int32 QEVbinBufferedInput::ReadString(char* buffer, int32 max, const char* where)
{
  if (max < 1)
    throw QEVmismatchLength(where, 1, max);
  uint64 window = std::min<uint64>(uint64(max), Remaining());
  if (window > 0 && (fPosition < fBlockOffset || fPosition + window > fBlockEnd))
    Refill(window, where, "a string");
  window = std::min<uint64>(window, Remaining());
  const unsigned char* start = fBlock + (fPosition - fBlockOffset);
  const void* nul = window > 0 ? std::memchr(start, '\0', window) : nullptr;
  // The input ended inside the string, so at least one byte more than the window was needed.
  if (nul == nullptr && window < uint64(max))
    ThrowEnd(window + 1, where, "a NUL-terminated string");
  // With max 8, "abc" and its NUL consume 4 bytes. If 8 bytes hold no NUL, all 8 are consumed but
  // only 7 kept, the last place going to the terminator.
  uint64 count = nul ? uint64(static_cast<const unsigned char*>(nul) - start) + 1 : uint64(max);
  const unsigned char* p = Take(count, where, "a string");
  size_t kept = std::min<size_t>(size_t(count), size_t(max) - 1);
  std::memcpy(buffer, p, kept);
  buffer[kept] = '\0';
  return int32(count);
}

void QEVbinBufferedInput::SkipBytes(int64 count, const char* where)
{
  // Must come before the cast to unsigned, which would turn a negative count into a huge one.
  if (count < 0)
    throw QEVmismatchLength(where, 0, count);
  if (fMonitor)
    fMonitor->ThrowIfAborted();
  if (uint64(count) > Remaining())
    ThrowEnd(uint64(count), where, "bytes to skip");
  // Only the position moves; a block is loaded when a later read needs it.
  fPosition += uint64(count);
  if (fPosition >= fNextCheck)
    Checkpoint();
}

void QEVbinBufferedInput::Refill(uint64 count, const char* where, const char* what)
{
  uint64 held = Fill(fPosition, count);
  fBlock = Block();
  fBlockOffset = BlockOffset();
  fBlockEnd = BlockEnd();
  // The file was cut short since it was opened.
  if (held < count)
    ThrowEnd(count, where, what);
}

void QEVbinBufferedInput::ThrowEnd(uint64 count, const char* where, const char* what) const
{
  throw QEVendOfInput(where, what, count, Remaining());
}

void QEVbinBufferedInput::Checkpoint()
{
  // Without a monitor the next check moves to the largest uint64, so reads stop calling this until
  // Rewind sets it again.
  fNextCheck =
      fMonitor ? fMonitor->Check(fPosition, Size(), Stride()) : std::numeric_limits<uint64>::max();
}
