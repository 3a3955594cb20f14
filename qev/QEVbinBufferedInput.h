#pragma once

#include "qev/QEVbufferedInput.h"
#include "qev/QEVreadMonitor.h"

#include <cstring>

enum {
  QEV_LITTLE_ENDIAN = 0,
  QEV_BIG_ENDIAN = 1,
};

// Binary reads over an input read in blocks, in the input's byte order. Every
// read is bounds-checked: one past the end raises QEVendOfInput and moves
// nothing.
class QEVbinBufferedInput : public QEVbufferedInput {
public:
  explicit QEVbinBufferedInput(int32 bufferSize);

  // 0 little-endian, 1 big-endian; kept across inputs.
  void SetInputEndianness(int32 endianness) { fBigEndian = endianness != QEV_LITTLE_ENDIAN; }
  int32 GetInputEndianness() const { return fBigEndian ? QEV_BIG_ENDIAN : QEV_LITTLE_ENDIAN; }

  uint64 Position() const { return fPosition; }
  const uint64* PositionPointer() const { return &fPosition; }
  uint64 Remaining() const { return Size() > fPosition ? Size() - fPosition : 0; }
  void Rewind();
  void SetMonitor(QEVreadMonitor* monitor) { fMonitor = monitor; }

  uint8 ReadUInt8(const char* where) { return uint8(ReadRaw<uint8>(where, "an 8-bit integer")); }
  uint16 ReadUInt16(const char* where) { return ReadRaw<uint16>(where, "a 16-bit integer"); }
  uint32 ReadUInt32(const char* where) { return ReadRaw<uint32>(where, "a 32-bit integer"); }
  float ReadFloat(const char* where);
  void ReadBytes(void* buffer, size_t count, const char* where);
  // Through the NUL, at most max bytes; the buffer is always terminated.
  // Returns the bytes consumed.
  int32 ReadString(char* buffer, int32 max, const char* where);
  void SkipBytes(int64 count, const char* where);

protected:
  void _Changed() override { Rewind(); }

private:
  template <typename T>
  T ReadRaw(const char* where, const char* what)
  {
    const unsigned char* p = Take(sizeof(T), where, what);
    T value;
    std::memcpy(&value, p, sizeof(T));
    if constexpr (sizeof(T) > 1) {
      if (fBigEndian != (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__))
        value = Swap(value);
    }
    return value;
  }
  static uint16 Swap(uint16 v) { return __builtin_bswap16(v); }
  static uint32 Swap(uint32 v) { return __builtin_bswap32(v); }

  const unsigned char* Take(uint64 count, const char* where, const char* what)
  {
    if (fMonitor)
      fMonitor->ThrowIfAborted();
    if (count > Remaining())
      ThrowEnd(count, where, what);
    if (fPosition < fBlockOffset || fPosition + count > fBlockEnd)
      Refill(count, where, what);
    const unsigned char* p = fBlock + (fPosition - fBlockOffset);
    fPosition += count;
    if (fPosition >= fNextCheck)
      Checkpoint();
    return p;
  }
  [[noreturn]] void ThrowEnd(uint64 count, const char* where, const char* what) const;
  void Checkpoint();
  // The block holds count bytes from the position, or the input ended.
  void Refill(uint64 count, const char* where, const char* what);

  const unsigned char* fBlock = nullptr;
  uint64 fBlockOffset = 0;
  uint64 fBlockEnd = 0;

  uint64 fPosition = 0;
  uint64 fNextCheck = 0;
  bool fBigEndian = false;
  QEVreadMonitor* fMonitor = nullptr;
};
