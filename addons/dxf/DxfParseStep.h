#pragma once

#include "qev/QEVexception.h"
#include "qev/QEVparser.h"

// One step of a long loop under the parser's lock. Abort makes the lock
// fail, which ends the parse.
class DxfParseStep {
public:
  explicit DxfParseStep(QEVparser& parser) : fParser(parser)
  {
    if (!fParser.Lock())
      throw QEVabortException();
  }
  ~DxfParseStep() { fParser.Unlock(); }

  DxfParseStep(const DxfParseStep&) = delete;
  DxfParseStep& operator=(const DxfParseStep&) = delete;

private:
  QEVparser& fParser;
};
