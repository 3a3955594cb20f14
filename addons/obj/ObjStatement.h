#pragma once

#include "platform/support/SupportDefs.h"

#include <string>
#include <string_view>

// One statement of an OBJ or MTL file (a keyword and its arguments, on one
// line), read from the front. Numbers are read without the locale: plain
// decimals at once, the rest by the framework's conversion.
class ObjStatement {
public:
  ObjStatement(const char* text, size_t length) : fAt(text), fEnd(text + length) {}

  // The first word; the cursor moves past it.
  std::string_view TakeKeyword() { return Word(); }
  bool AtEnd()
  {
    SkipBlanks();
    return fAt >= fEnd;
  }
  // A number that ends at a blank or at the end of the text, within the
  // range of a float; false, with nothing taken, when there is none.
  bool Float(float& value) { return Number(value, false); }
  // The same, also taking a number followed by other characters in its word
  // ("1.#IND", "3.1+e2", as some writers leave them) for what it starts
  // with: Loose() then tells the first such word.
  bool LooseFloat(float& value) { return Number(value, true); }
  std::string_view Loose() const { return fLoose; }
  // An integer that ends at a blank, a slash or the end of the text.
  bool Integer(int64& value);
  // A corner "v", "v/vt", "v//vn" or "v/vt/vn"; numbers of 0 stand for
  // none, and so does a number left out after its slash ("1/", "1/2/").
  bool Corner(int64& v, int64& vt, int64& vn);
  // Takes c when it is the next character (no blanks skipped).
  bool Take(char c)
  {
    if (fAt < fEnd && *fAt == c) {
      fAt++;
      return true;
    }
    return false;
  }
  // Whether a blank or the end of the text comes next.
  bool AtWordEnd() const { return EndsHere(fAt); }
  // The next word (empty at the end).
  std::string_view Word();
  // The text left, without the blanks around it.
  std::string_view Rest();
  bool NextIsNumber();
  // What stands at the cursor, for a message: the next word quoted, or "the
  // end of the line".
  std::string Found();

private:
  bool Number(float& value, bool loose);
  void SkipBlanks()
  {
    while (fAt < fEnd && (*fAt == ' ' || *fAt == '\t'))
      fAt++;
  }
  bool EndsHere(const char* p) const { return p >= fEnd || *p == ' ' || *p == '\t'; }

  const char* fAt;
  const char* fEnd;
  std::string_view fLoose;
};
