#include "addons/obj/LexerObj.h"

#include <cstring>

namespace {

bool IsBlank(int c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

LexerObj::LexerObj(int32 bufferSize) : QEVtextLexer(bufferSize, new QEVlexemeBuffer(256, true))
{
  SetDefaultScan(false);
}

int32 LexerObj::_NextToken()
{
  SkipBlankLines();
  if (AtEnd())
    return QEV_TOKEN_END;
  fStatementLine = GetLineNumber();
  QEVlexemeBuffer* lexeme = GetLexemeBuffer();
  for (;;) {
    size_t from = lexeme->Length();
    bool fed = ReadOneLine();
    TrimLine(from);
    size_t length = lexeme->Length();
    if (fed && length > from && lexeme->Data()[length - 1] == '\\') {
      // Joined to the next line by a blank.
      lexeme->Truncate(length - 1);
      lexeme->Append(' ');
      continue;
    }
    // Back before the line feed: the count stays on this line.
    if (fed)
      SetMark({uint64(GetPosition()) - 1, GetLineNumber() - 1});
    break;
  }
  SetWordLiteral();
  return QEV_TOKEN_WORD;
}

// Blank lines and whole-line comments; a byte order mark at the start.
void LexerObj::SkipBlankLines()
{
  if (GetPosition() == 0 && CurrentChar() == 0xEF && CharAt(1) == 0xBB && CharAt(2) == 0xBF) {
    Skip();
    Skip();
    Skip();
  }
  for (;;) {
    int c = CurrentChar();
    if (IsBlank(c)) {
      Skip();
    } else if (c == '#') {
      SkipLine();
    } else {
      return;
    }
  }
}

bool LexerObj::ReadOneLine()
{
  uint64 start = uint64(GetPosition());
  uint64 length = uint64(ReadLine());
  return uint64(GetPosition()) > start + length;
}

// A comment starts with "#" at the start of a word: "tex#1.png" is a name.
size_t LexerObj::TrimmedEnd(const char* data, size_t from, size_t end)
{
  size_t length = end;
  size_t at = from;
  while (at < length) {
    const void* mark = std::memchr(data + at, '#', length - at);
    if (mark == nullptr)
      break;
    size_t hash = size_t(static_cast<const char*>(mark) - data);
    if (hash == from || data[hash - 1] == ' ' || data[hash - 1] == '\t') {
      length = hash;
      break;
    }
    at = hash + 1;
  }
  while (length > from && IsBlank(uint8(data[length - 1])))
    length--;
  return length;
}

void LexerObj::TrimLine(size_t from)
{
  QEVlexemeBuffer* lexeme = GetLexemeBuffer();
  lexeme->Truncate(TrimmedEnd(lexeme->Data(), from, lexeme->Length()));
}
