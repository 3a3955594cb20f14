#pragma once

#include "platform/storage/Entry.h"
#include "platform/support/SupportDefs.h"

#include <string>

// An input file read in blocks with ordinary reads as the lexer goes: never
// mapped (a file cut short under a map kills the process with SIGBUS) and
// never copied whole, so that memory follows the block, not the file.
// Any offset can be read again, so a lexer may go back to a mark. A file
// that shrinks while it is read simply ends earlier.
// bufferSize (rounded up to a power of two of at least 4096) is the stride
// of the read checks and the first block; blocks grow to at least 128 KB.
class QEVbufferedInput {
public:
  explicit QEVbufferedInput(int32 bufferSize);
  virtual ~QEVbufferedInput();

  // B_OK, or the failure with a text in GetOpenError().
  status_t Open(const entry_ref& ref);
  void Close();
  bool IsOpen() const { return fOpen; }
  // Before a parse: forgets the block read by the check and takes the
  // file's size again, so the parse reads the file as it is now.
  void Restart();

  // Makes the block hold the bytes from offset on: at least want of them,
  // unless the file ends before. Returns how many the block holds from
  // offset. Raises QEVfileException when the file cannot be read.
  uint64 Fill(uint64 offset, uint64 want);
  const unsigned char* Block() const { return fBlock; }
  uint64 BlockOffset() const { return fBlockOffset; }
  uint64 BlockEnd() const { return fBlockOffset + fBlockLength; }

  // The file's size as opened, or where it was found to end.
  uint64 Size() const { return fSize; }
  uint64 Stride() const { return fStride; }

  // Leaf name of the input ("" when none), its path, its ref.
  const char* GetName() const { return fName.c_str(); }
  const char* GetPath() const { return fPath.c_str(); }
  const entry_ref& GetRef() const { return fRef; }
  const char* GetOpenError() const { return fError.c_str(); }

  QEVbufferedInput(const QEVbufferedInput&) = delete;
  QEVbufferedInput& operator=(const QEVbufferedInput&) = delete;

protected:
  // The input was opened or closed.
  virtual void _Changed() {}

private:
  status_t Fail(status_t status, const char* reason);
  void Reserve(uint64 capacity);

  unsigned char* fBlock = nullptr;
  uint64 fCapacity = 0;
  uint64 fBlockOffset = 0;
  uint64 fBlockLength = 0;
  uint64 fSize = 0;
  int fFd = -1;
  uint64 fStride;
  uint64 fBlockSize;
  uint64 fNextBlock;
  bool fOpen = false;
  entry_ref fRef;
  std::string fName;
  std::string fPath;
  std::string fError;
};
