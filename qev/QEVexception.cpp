/*
 * Turns framework errors into messages a user can read. Constructors only copy the facts of a
 * failure, with null texts stored as empty; nothing is worded until _Output is called. The _Output
 * overrides, the abort's aside, start with WritePlace, which drops names of code from the place,
 * and then say what was expected and what was found. Found text and file names go through
 * QEVquoted, so that they stay short and on one line.
 */
#include "qev/QEVexception.h"

#include "qev/QEVtextBufferedOutput.h"

#include <cctype>
#include <cstdio>

std::string QEVquoted(const std::string& text)
{
  std::string quoted = "\"";
  size_t shown = 0;
  for (unsigned char c : text) {
    // The limit counts bytes of the input, not of the result: an escape such as \x1b counts once
    // though it adds four characters. A text of exactly 40 bytes stays whole; the 41st brings the
    // dots.
    if (shown++ == kQEVmaxQuoted) {
      quoted += "...";
      break;
    }
    if (c < 32 || c == 127 || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02x", c);
      quoted += escaped;
    } else {
      quoted += char(c);
    }
  }
  return quoted + '"';
}

namespace {

// A lexeme or file text on one line: control bytes escaped, long text cut.
void write_quoted(QEVtextBufferedOutput& out, const std::string& text)
{
  out << QEVquoted(text).c_str();
}

// A lexeme in words, as a user reads it: "a number", "'from'", "the end of
// the input"; never the lexer's token numbers.
void write_token(QEVtextBufferedOutput& out, const std::string& name)
{
  // The empty name must be caught first, as name[0] and back() below need at least one character.
  if (name.empty() || name == "<unknown>")
    out << "something else";
  else if (name == "<number>")
    out << "a number";
  else if (name == "<integer>")
    out << "an integer";
  else if (name == "<word>")
    out << "a word";
  else if (name == "<end of input>")
    out << "the end of input";
  else if (name[0] == '<' && name.back() == '>')
    out << name.substr(1, name.size() - 2).c_str();
  else
    out << '\'' << name.c_str() << '\'';
}

// What was found: its text when it has one of its own, else its kind.
void write_found(QEVtextBufferedOutput& out, const std::string& name, const std::string& text,
                 bool hasText)
{
  if (hasText && !text.empty() && text != name) {
    // QEVquoted puts a quote at both ends, even around a cut text, so replacing the first and last
    // character is enough to match the single quotes of write_token.
    std::string quoted = QEVquoted(text);
    quoted.front() = '\'';
    quoted.back() = '\'';
    out << quoted.c_str();
  } else {
    write_token(out, name);
  }
}

const char* literal_name(int32 type)
{
  switch (type) {
    case QEV_LITERAL_INTEGER:
      return "an integer";
    case QEV_LITERAL_FLOAT:
      return "a number";
    case QEV_LITERAL_WORD:
      return "a word";
    default:
      return "no literal";
  }
}

std::string text_of(const char* text)
{
  return text ? text : "";
}

}  // namespace

QEVexception::QEVexception(int32 code, const char* where) : fCode(code), fWhere(text_of(where)) {}

QEVexception::~QEVexception() = default;

namespace {

// "ParserDxf::Match" names code, not a place in the file: a user is never
// shown it.
bool is_code_name(const std::string& where)
{
  // Needs "::" with something before it and otherwise only letters, digits, underscores and
  // colons: ParserDxf::Match passes, while a.dxf::x fails on the dot.
  size_t colons = where.find("::");
  if (colons == std::string::npos || colons == 0)
    return false;
  for (char c : where) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ':')
      return false;
  }
  return true;
}

// The place as a user reads it: without a leading name of code.
std::string shown_place(const std::string& where)
{
  if (is_code_name(where))
    return std::string();
  // In "ParserDxf::Match: bad group" the first ": " is at 16, so the text from 18 on, "bad group",
  // remains. In "group 10: bad" the part before it has no "::", and the whole text is kept.
  size_t colon = where.find(": ");
  if (colon != std::string::npos && is_code_name(where.substr(0, colon)))
    return where.substr(colon + 2);
  return where;
}

}  // namespace

void QEVexception::WritePlace(QEVtextBufferedOutput& out) const
{
  // A place that was only a name of code comes back empty, and then the separator goes too.
  std::string place = shown_place(fWhere);
  if (!place.empty())
    out << place.c_str() << ": ";
}

std::string QEVwithoutCodeName(const std::string& message)
{
  return shown_place(message);
}

void QEVexception::_Output(QEVtextBufferedOutput& out) const
{
  // The place is the whole message here, with any name of code still in it; QEVparser::Report
  // takes that off.
  if (fWhere.empty())
    out << "error " << fCode;
  else
    out << fWhere.c_str();
}

QEVmismatchToken::QEVmismatchToken(const char* where, int32 expected, const char* expectedName,
                                   int32 found, const char* foundName, const char* foundText)
    : QEVparserException(QEV_ERR_MISMATCH_TOKEN, where),
      fExpected(expected),
      fFound(found),
      fExpectedName(text_of(expectedName)),
      fFoundName(text_of(foundName)),
      fFoundText(text_of(foundText)),
      fHasText(foundText != nullptr)
{
}

void QEVmismatchToken::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  out << "expected ";
  write_token(out, fExpectedName);
  out << ", found ";
  write_found(out, fFoundName, fFoundText, fHasText);
}

QEVmismatchLiteral::QEVmismatchLiteral(const char* where, int32 expectedType, int32 foundToken,
                                       const char* foundName, int32 foundType,
                                       const char* foundText)
    : QEVparserException(QEV_ERR_MISMATCH_LITERAL, where),
      fExpectedType(expectedType),
      fFoundToken(foundToken),
      fFoundType(foundType),
      fFoundName(text_of(foundName)),
      fFoundText(text_of(foundText))
{
}

void QEVmismatchLiteral::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  out << "expected " << literal_name(fExpectedType) << ", found ";
  // The most telling fact wins: the text itself, then its type, then the token's name. The empty
  // name passed to write_found differs from the text, so the text is always the part shown.
  if (!fFoundText.empty())
    write_found(out, "", fFoundText, true);
  else if (fFoundType != QEV_LITERAL_NONE)
    out << literal_name(fFoundType);
  else
    write_token(out, fFoundName);
}

QEVmismatchLength::QEVmismatchLength(const char* where, int64 expected, int64 found)
    : QEVparserException(QEV_ERR_MISMATCH_LENGTH, where), fExpected(expected), fFound(found)
{
}

void QEVmismatchLength::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  out << "expected length " << fExpected << ", found " << fFound;
}

QEVillegalCharacter::QEVillegalCharacter(const char* where, int character)
    : QEVparserException(QEV_ERR_ILLEGAL_CHARACTER, where), fCharacter(character)
{
}

void QEVillegalCharacter::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  // Must come before the mask below, which would turn -1 into 0xff.
  if (fCharacter < 0) {
    out << "unexpected end of input";
    return;
  }
  char code[8];
  std::snprintf(code, sizeof(code), "0x%02x", unsigned(fCharacter & 255));
  out << "illegal character ";
  // Only visible ASCII is shown as itself: 64 gives '@' (0x40), while a space gives just 0x20.
  if (fCharacter > 32 && fCharacter < 127)
    out << '\'' << char(fCharacter) << "' (" << code << ')';
  else
    out << code;
}

QEVendOfInput::QEVendOfInput(const char* where, const char* expected, uint64 needed, uint64 left)
    : QEVparserException(QEV_ERR_END_OF_INPUT, where),
      fExpected(text_of(expected)),
      fNeeded(needed),
      fLeft(left)
{
}

void QEVendOfInput::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  out << "unexpected end of input: expected " << fExpected.c_str() << " (" << fNeeded
      << " bytes), found " << fLeft << " bytes";
}

QEVfileException::QEVfileException(int32 code, const char* where, const char* file,
                                   const char* reason)
    : QEVexception(code, where), fFile(text_of(file)), fReason(text_of(reason))
{
}

void QEVfileException::_Output(QEVtextBufferedOutput& out) const
{
  WritePlace(out);
  out << "cannot open ";
  write_quoted(out, fFile);
  if (!fReason.empty())
    out << ": " << fReason.c_str();
}

QEVabortException::QEVabortException() : QEVexception(QEV_ERR_ABORTED, "Abort") {}

void QEVabortException::_Output(QEVtextBufferedOutput& out) const
{
  // No place is written, so the "Abort" passed to the base is seen only through GetWhere.
  out << "parse aborted";
}
