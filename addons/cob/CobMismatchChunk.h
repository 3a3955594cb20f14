#pragma once

#include "qev/QEVexception.h"

enum { COB_ERR_MISMATCH_CHUNK = QEV_ERR_READER_FIRST + 5 };

// A chunk of a handled type whose type or version is not the one its
// reader takes.
class CobMismatchChunk : public QEVparserException {
public:
  CobMismatchChunk(uint32 expectedType, int32 expectedMajor, int32 expectedMinor, uint32 foundType,
                   int32 foundMajor, int32 foundMinor);
  ~CobMismatchChunk() override;

  void _Output(QEVtextBufferedOutput& out) const override;

  uint32 GetExpectedType() const { return fExpectedType; }
  uint32 GetFoundType() const { return fFoundType; }
  int32 GetFoundMinor() const { return fFoundMinor; }

private:
  uint32 fExpectedType;
  int32 fExpectedMajor;
  int32 fExpectedMinor;
  uint32 fFoundType;
  int32 fFoundMajor;
  int32 fFoundMinor;
};
