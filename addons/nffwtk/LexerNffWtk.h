#pragma once

#include "qev/QEVtextLexer.h"

// Names, numbers and "//" comments. Carriage returns are blanks, so files
// with Windows line ends read the same; "." is a letter inside names.
class LexerNffWtk : public QEVtextLexer {
public:
  explicit LexerNffWtk(int32 bufferSize);

  bool SkipComment(int c) override;
  void SetLexemes() override;
  void SetCharCodes() override;
};
