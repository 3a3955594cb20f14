#pragma once

#include "qev/QEVtextBufferedOutput.h"

// Puts the trace back where it was when made: the line ended and the
// indentation as it was. A parse that fails half-way, or a file whose
// nesting does not close, then leaves the next parse's trace unshifted.
class TraceLevel {
public:
  explicit TraceLevel(QEVtextBufferedOutput& trace)
      : fTrace(trace), fIndentation(trace.GetIndentation())
  {
  }
  ~TraceLevel() { Restore(); }

  void Restore()
  {
    if (!fTrace.AtLineStart())
      fTrace.EndLine();
    fTrace.SetIndentation(fIndentation);
  }

  TraceLevel(const TraceLevel&) = delete;
  TraceLevel& operator=(const TraceLevel&) = delete;

private:
  QEVtextBufferedOutput& fTrace;
  int32 fIndentation;
};
