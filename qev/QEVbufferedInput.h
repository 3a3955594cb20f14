#pragma once

#include "platform/storage/Entry.h"
#include "platform/support/SupportDefs.h"

#include <string>

// A whole input file: mapped while its format is checked, read into memory
// by Load before it is parsed. bufferSize (rounded up to
// a power of two of at least 4096) is the stride of the read checks.
class QEVbufferedInput {
public:
  explicit QEVbufferedInput(int32 bufferSize);
  virtual ~QEVbufferedInput();

  // B_OK, or the failure with a text in GetOpenError().
  status_t Open(const entry_ref& ref);
  void Close();
  bool IsOpen() const { return fOpen; }
  // Replaces the map by a copy of the file; B_OK or the failure with a text.
  status_t Load();

  const unsigned char* Data() const { return fData; }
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
  void Unmap();

  const unsigned char* fData = nullptr;
  uint64 fSize = 0;
  uint64 fMapSize = 0;  // non-zero while fData is a map of the file behind fFd
  int fFd = -1;
  uint64 fStride;
  bool fOpen = false;
  entry_ref fRef;
  std::string fName;
  std::string fPath;
  std::string fError;
};
