/*
 * Hands a newly allocated binary input to the base lexer, which deletes it.
 */
#include "qev/QEVbinLexer.h"

QEVbinLexer::QEVbinLexer(int32 bufferSize) : QEVlexer(new QEVbinBufferedInput(bufferSize)) {}
