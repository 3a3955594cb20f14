#pragma once

#include "platform/support/SupportDefs.h"

#include <string>
#include <string_view>
#include <utility>

// Reads the data of one chunk of a trueSpace text file: words and numbers
// between blanks, where the commas of "r,g,b" and the brackets and comma of
// a "<vertex,texture>" corner separate like blanks. A failure names the
// chunk (where), the word expected and the one found.
class CobTextScanner {
public:
  CobTextScanner(std::string_view text, std::string where) : fText(text), fWhere(std::move(where))
  {
  }

  // The next word must be this one.
  void Expect(std::string_view word);
  // Whether the next word is this one, without taking it.
  bool Peek(std::string_view word);
  std::string_view Word();
  float Float();
  int64 Int();
  size_t Size() const { return fText.size(); }
  // The rest of the current line, blanks around it removed.
  std::string_view RestOfLine();

private:
  void SkipSeparators();
  [[noreturn]] void Fail(const std::string& expected, std::string_view found) const;

  std::string_view fText;
  std::string fWhere;
  size_t fPos = 0;
};
