#pragma once

#include "qev/QEVtextLexer.h"

// The header file's lexer: keywords and words, where "." and "-" are letters
// so that "counter-clockwise" and file names with dots and dashes are one word.
class LexerAoff : public QEVtextLexer {
public:
  LexerAoff(int32 bufferSize, QEVlexemeBuffer* lexemes);

  void SetLexemes() override;
  void SetCharCodes() override;
};
