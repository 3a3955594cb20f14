/*
 * Carries the expected and found type and version of a refused chunk from ParserCob::Match to its
 * catcher, and prints both.
 */
#include "addons/cob/CobMismatchChunk.h"

#include "addons/cob/CobFormat.h"

CobMismatchChunk::CobMismatchChunk(uint32 expectedType, int32 expectedMajor, int32 expectedMinor,
                                   uint32 foundType, int32 foundMajor, int32 foundMinor)
    : QEVparserException(COB_ERR_MISMATCH_CHUNK, "ParserCob::Match"),
      fExpectedType(expectedType),
      fExpectedMajor(expectedMajor),
      fExpectedMinor(expectedMinor),
      fFoundType(foundType),
      fFoundMajor(foundMajor),
      fFoundMinor(foundMinor)
{
}

CobMismatchChunk::~CobMismatchChunk() = default;

void CobMismatchChunk::_Output(QEVtextBufferedOutput& out) const
{
  QEVexception::_Output(out);
  // The expected versions are limits, not exact values: Match takes a major of at least the first
  // and a minor of at most the second.
  out << ": mismatch chunk, expected ('";
  WriteCobType(out, fExpectedType);
  out << "', " << fExpectedMajor << ", " << fExpectedMinor << ") got ";
  WriteCobType(out, fFoundType);
  out << "', " << fFoundMajor << ", " << fFoundMinor << ")" << QEVbufferEol << QEVbufferFlush;
}
