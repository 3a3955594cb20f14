#pragma once

#include "qev/QEVtextParser.h"

// The format of the test add-on: the keyword "velurn_test", then numbers
// and words; "fail" raises a framework mismatch, "chunk" an exception of
// the add-on's own. Its data is the sum of the
// numbers (a double).
class ParserTest : public QEVtextParser {
public:
  explicit ParserTest(int32 bufferSize);
  ~ParserTest() override;

protected:
  int32 _Reset() override;
  int32 _CheckInput() override;
  int32 _Parse() override;
};
