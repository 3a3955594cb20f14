#include "qev/QEVexception.h"

#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>

std::string QEVquoted(const std::string& text)
{
  std::string quoted = "\"";
  size_t shown = 0;
  for (unsigned char c : text) {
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

// "<number> (token 257)" or "'from' (token 261)".
void write_token(QEVtextBufferedOutput& out, const std::string& name, int32 token)
{
  if (name.empty())
    out << "token " << token;
  else if (name[0] == '<')
    out << name.c_str() << " (token " << token << ')';
  else
    out << '\'' << name.c_str() << "' (token " << token << ')';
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

void QEVexception::_Output(QEVtextBufferedOutput& out) const
{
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
  QEVexception::_Output(out);
  out << ": expected ";
  write_token(out, fExpectedName, fExpected);
  out << ", found ";
  write_token(out, fFoundName, fFound);
  if (fHasText && fFoundText != fFoundName) {
    out << ' ';
    write_quoted(out, fFoundText);
  }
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
  QEVexception::_Output(out);
  out << ": expected " << literal_name(fExpectedType) << " (" << fExpectedType << "), found ";
  if (fFoundType != QEV_LITERAL_NONE)
    out << literal_name(fFoundType) << " (" << fFoundType << ") ";
  write_token(out, fFoundName, fFoundToken);
  if (!fFoundText.empty() && fFoundText != fFoundName) {
    out << ' ';
    write_quoted(out, fFoundText);
  }
}

QEVmismatchLength::QEVmismatchLength(const char* where, int64 expected, int64 found)
    : QEVparserException(QEV_ERR_MISMATCH_LENGTH, where), fExpected(expected), fFound(found)
{
}

void QEVmismatchLength::_Output(QEVtextBufferedOutput& out) const
{
  QEVexception::_Output(out);
  out << ": expected length " << fExpected << ", found " << fFound;
}

QEVillegalCharacter::QEVillegalCharacter(const char* where, int character)
    : QEVparserException(QEV_ERR_ILLEGAL_CHARACTER, where), fCharacter(character)
{
}

void QEVillegalCharacter::_Output(QEVtextBufferedOutput& out) const
{
  QEVexception::_Output(out);
  if (fCharacter < 0) {
    out << ": unexpected end of input";
    return;
  }
  char code[8];
  std::snprintf(code, sizeof(code), "0x%02x", unsigned(fCharacter & 255));
  out << ": illegal character ";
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
  QEVexception::_Output(out);
  out << ": unexpected end of input: expected " << fExpected.c_str() << " (" << fNeeded
      << " bytes), found " << fLeft << " bytes";
}

QEVfileException::QEVfileException(int32 code, const char* where, const char* file,
                                   const char* reason)
    : QEVexception(code, where), fFile(text_of(file)), fReason(text_of(reason))
{
}

void QEVfileException::_Output(QEVtextBufferedOutput& out) const
{
  QEVexception::_Output(out);
  out << ": cannot open ";
  write_quoted(out, fFile);
  if (!fReason.empty())
    out << ": " << fReason.c_str();
}

QEVabortException::QEVabortException() : QEVexception(QEV_ERR_ABORTED, "Abort") {}

void QEVabortException::_Output(QEVtextBufferedOutput& out) const
{
  out << "parse aborted";
}
