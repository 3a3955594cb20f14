#pragma once

#include "addons/contract/ReaderFrame.h"

#include <string>

// A reader for the viewer's tests whose parse lasts until the test lets it
// end: a file starting with "velurn_slow" is read until a file of the same
// name plus ".go" appears beside it, reporting progress meanwhile; then it
// gives one red triangle. An abort ends it at once.
class ParserSlow : public ReaderParser<QEVtextParser> {
public:
  explicit ParserSlow(int32 bufferSize);

  int32 SetInput(entry_ref ref, unsigned char option) override;

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  void WaitForGate();

  std::string gate;
};
