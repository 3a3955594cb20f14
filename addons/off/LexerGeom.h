#pragma once

#include "qev/QEVtextLexer.h"

// The lexer of geometry and colours files: numbers between blanks, nothing else.
class LexerGeom : public QEVtextLexer {
public:
  LexerGeom(int32 bufferSize, QEVlexemeBuffer* lexemes);

  void SetCharCodes() override;
};
