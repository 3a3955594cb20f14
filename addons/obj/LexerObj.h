#pragma once

#include "qev/QEVtextLexer.h"

// Reads OBJ and MTL files a statement at a time: a keyword and its
// arguments on one line, a line that ends in a backslash joined to the
// next, blank lines and comments passed over. The token is QEV_TOKEN_WORD
// with the statement as the lexeme (without its line feed, carriage return
// and trailing comment), or QEV_TOKEN_END. The line count stays on the
// statement's last line until the next token, so an error names it.
class LexerObj : public QEVtextLexer {
public:
  explicit LexerObj(int32 bufferSize);

  int32 _NextToken() override;

  // Where a statement's text from `from` to `end` ends once a comment and
  // the blanks before it are dropped: the lexer's rule, for code that reads
  // lines apart from it.
  static size_t TrimmedEnd(const char* data, size_t from, size_t end);

  // The line the current statement starts on.
  int32 StatementLine() const { return fStatementLine; }

private:
  void SkipBlankLines();
  // Reads one line onto the lexeme; true when it ended in a line feed.
  bool ReadOneLine();
  // Drops a comment and the blanks at the end of the lexeme from `from` on.
  void TrimLine(size_t from);

  int32 fStatementLine = 0;
};
