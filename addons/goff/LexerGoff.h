#pragma once

#include "qev/QEVtextLexer.h"

#include <string>

// Numbers and "#" comments to the end of the line, with the framework's
// character classes; and what the token scan does not see: whether a line
// goes on, the first word of a file, and the big-endian words of the binary
// form after its header line.
class LexerGoff final : public QEVtextLexer {
public:
  explicit LexerGoff(int32 bufferSize);

  bool SkipComment(int c) override;

  // Skips blanks other than the line feed: true when a number or a word
  // follows on the same line, false at its end, a comment or the input's end.
  bool MoreOnLine();
  // How many words (at most `most`) the rest of the line holds before its
  // end or a comment, none taken.
  int32 WordsOnLine(int32 most);
  // Skips blank lines and comment lines; false at the input's end or once
  // past `limit` bytes from the start.
  bool SkipToWord(uint64 limit);
  // Whether the line from here holds two or three whole numbers and nothing
  // else (a comment aside), none taken: the counts of a file that leaves
  // its keyword out.
  bool CountsLineFollows();
  // Up to `most` characters from here to the next blank or comment, none
  // taken.
  std::string PeekWord(size_t most);
  void SkipChars(size_t count);

  // count big-endian 32-bit words; false, with nothing taken, when the
  // input ends before them. The line count stays where the header left it.
  bool ReadBigWords(uint32* words, int32 count);
};
