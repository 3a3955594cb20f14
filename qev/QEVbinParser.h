#pragma once

#include "qev/QEVbinLexer.h"
#include "qev/QEVparser.h"

// A parser of binary inputs. Reads are bounds-checked and in the input's
// byte order (GetInput()->SetInputEndianness); a read past the end raises
// QEVendOfInput naming the offset, what was read and what was left.
class QEVbinParser : public QEVparser {
public:
  explicit QEVbinParser(int32 bufferSize = 1024);
  ~QEVbinParser() override;

  // Takes ownership; the parser starts with a lexer of its own.
  void SetLexer(QEVbinLexer* lexer);
  QEVbinLexer* GetLexer() const { return fBinLexer; }
  QEVbinBufferedInput* GetInput() const { return fBinLexer->GetInput(); }

  void ReadInt8(int8& v) { v = int8(GetInput()->ReadUInt8("ReadInt8")); }
  void ReadInt8(uint8& v) { v = GetInput()->ReadUInt8("ReadInt8"); }
  void ReadInt16(int16& v) { v = int16(GetInput()->ReadUInt16("ReadInt16")); }
  void ReadInt16(uint16& v) { v = GetInput()->ReadUInt16("ReadInt16"); }
  void ReadInt32(int32& v) { v = int32(GetInput()->ReadUInt32("ReadInt32")); }
  void ReadInt32(uint32& v) { v = GetInput()->ReadUInt32("ReadInt32"); }
  void ReadFloat(float& v) { v = GetInput()->ReadFloat("ReadFloat"); }
  // Raw bytes in file order.
  void ReadBytes(void* buffer, size_t count) { GetInput()->ReadBytes(buffer, count, "ReadBytes"); }
  // Through the NUL, never more than max bytes; always NUL-terminated.
  // Returns the bytes consumed.
  int32 ReadString(char* buffer, int32 max)
  {
    return GetInput()->ReadString(buffer, max, "ReadString");
  }
  void SkipBytes(int64 count) { GetInput()->SkipBytes(count, "SkipBytes"); }

  int64 GetPosition() const { return fBinLexer->GetPosition(); }
  uint64 GetInputSize() const { return fBinLexer->GetInputSize(); }
  const char* GetInputName() const { return fBinLexer->GetInputName(); }

private:
  QEVbinLexer* fBinLexer = nullptr;
};
