#pragma once

#include "qev/QEVtextLexer.h"

// One-letter commands, numbers (a minus sign always starts one) and "#"
// comments; the framework's character classes.
class LexerNff : public QEVtextLexer {
public:
  explicit LexerNff(int32 bufferSize);

  bool SkipComment(int c) override;
  void SetLexemes() override;
};
