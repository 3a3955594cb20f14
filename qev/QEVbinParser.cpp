/*
 * Starts the parser with a binary lexer and keeps a typed pointer for its reads.
 */
#include "qev/QEVbinParser.h"

QEVbinParser::QEVbinParser(int32 bufferSize)
{
  SetLexer(new QEVbinLexer(bufferSize));
}

QEVbinParser::~QEVbinParser() = default;

void QEVbinParser::SetLexer(QEVbinLexer* lexer)
{
  fBinLexer = lexer;
  SetLexerBase(lexer);
}
