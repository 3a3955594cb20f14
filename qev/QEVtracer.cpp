/*
 * Stores an input's name and borrowed pointers to its line and offset, and writes them as a
 * message prefix. The pointers are read at each WriteHeader, so the prefix follows the reading.
 */
#include "qev/QEVtracer.h"

QEVtracer::QEVtracer(int32 bufferSize, uint32 outputs) : QEVtextBufferedOutput(bufferSize, outputs)
{
}

QEVtracer::~QEVtracer() = default;

void QEVtracer::SetHeader(const char* name, const int32* line, const uint64* offset)
{
  fName = name ? name : "";
  fLine = line;
  fOffset = offset;
}

bool QEVtracer::HeaderUses(const void* source) const
{
  // Unset pointers are null and would otherwise match a null source.
  return source != nullptr && (source == fLine || source == fOffset);
}

void QEVtracer::WriteHeader(QEVtextBufferedOutput& out) const
{
  if (!fName.empty()) {
    out << fName.c_str();
    if (fLine)
      out << ':' << *fLine;
    out << ": ";
  } else if (fLine) {
    out << "line " << *fLine << ": ";
  }
  if (fOffset)
    out << "offset " << *fOffset << ": ";
}
