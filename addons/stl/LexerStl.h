#pragma once

#include "qev/QEVtextLexer.h"

// The ASCII form's keywords, in small letters or capitals, numbers and
// names; the framework's character classes.
class LexerStl : public QEVtextLexer {
public:
  explicit LexerStl(int32 bufferSize);

  void SetLexemes() override;
};
