/*
 * Collects text in a growing buffer, indents it line by line and hands finished lines to stdio, or
 * keeps them when used as a string builder. The stream operators end up in Write, which splits
 * text at line feeds and stores the pieces through Append and Reserve. Flush passes the buffer
 * through QEVprintable on its way out. fAtLineStart carries the line state from one write to the
 * next, so a line may be put together from many calls.
 */
#include "qev/QEVtextBufferedOutput.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int32 kIndentWidth = 2;

template <typename T>
void write_integer(QEVtextBufferedOutput& out, T value)
{
  // The longest 64-bit values take 20 characters, sign included, and to_chars adds no NUL.
  char text[24];
  auto result = std::to_chars(text, text + sizeof(text), value);
  out.Write(text, size_t(result.ptr - text));
}

// "%g" without the locale: six significant digits, shortest form.
void write_real(QEVtextBufferedOutput& out, double value)
{
  char text[32];
  auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 6);
  out.Write(text, size_t(result.ptr - text));
}

}  // namespace

QEVtextBufferedOutput::QEVtextBufferedOutput(int32 bufferSize, uint32 outputs, int32 indentation)
    : fLength(0),
      fCapacity(size_t(std::max<int32>(bufferSize, 16))),
      fOutputs(outputs),
      fIndentation(std::max<int32>(indentation, 0)),
      fSilent(false),
      fAtLineStart(true)
{
  fBuffer = new char[fCapacity];
  fBuffer[0] = '\0';
}

QEVtextBufferedOutput::~QEVtextBufferedOutput()
{
  Flush();
  delete[] fBuffer;
}

QEVtextBufferedOutput& QEVtextBufferedOutput::WriteText(const char* text)
{
  if (text == nullptr)
    text = "(null)";
  Write(text, std::strlen(text));
  return *this;
}

QEVtextBufferedOutput& QEVtextBufferedOutput::WriteNumber(long long value)
{
  write_integer(*this, value);
  return *this;
}

QEVtextBufferedOutput& QEVtextBufferedOutput::WriteNumber(unsigned long long value)
{
  write_integer(*this, value);
  return *this;
}

// Floats go through here too: "%g" of a float widened to double is the same.
QEVtextBufferedOutput& QEVtextBufferedOutput::WriteNumber(double value)
{
  write_real(*this, value);
  return *this;
}

void QEVtextBufferedOutput::Write(const char* text, size_t length)
{
  // Dropped text still updates the line state, so that indentation is right once output is
  // switched on again.
  if (Dropping()) {
    if (length > 0)
      fAtLineStart = text[length - 1] == '\n';
    return;
  }
  // Indentation is added just before the first text of a line, so empty lines get none: at level
  // 1, "a\n\nb" is stored as "  a\n\n  b".
  while (length > 0) {
    const char* newline = static_cast<const char*>(std::memchr(text, '\n', length));
    size_t part = newline ? size_t(newline - text) : length;
    if (part > 0) {
      if (fAtLineStart)
        Indent();
      Append(text, part);
      fAtLineStart = false;
    }
    if (newline == nullptr)
      return;
    Append("\n", 1);
    fAtLineStart = true;
    // A string builder has to keep its lines; other outputs pass each one on as soon as it ends.
    if (fOutputs != QEV_OUTPUT_KEEP)
      Flush();
    text += part + 1;
    length -= part + 1;
  }
}

void QEVtextBufferedOutput::EndLine()
{
  Write("\n", 1);
}

void QEVtextBufferedOutput::Advance()
{
  fIndentation++;
}

void QEVtextBufferedOutput::Retreat()
{
  if (fIndentation > 0)
    fIndentation--;
}

void QEVtextBufferedOutput::SetIndentation(int32 level)
{
  fIndentation = std::max<int32>(level, 0);
}

void QEVtextBufferedOutput::Indent()
{
  static const char spaces[] = "                                ";
  size_t width = size_t(fIndentation) * kIndentWidth;
  while (width > 0) {
    // sizeof counts the closing NUL, hence the minus one; wider indentation takes several rounds.
    size_t part = std::min(width, sizeof(spaces) - 1);
    Append(spaces, part);
    width -= part;
  }
}

void QEVtextBufferedOutput::Append(const char* text, size_t length)
{
  if (Dropping())
    return;
  Reserve(length);
  std::memcpy(fBuffer + fLength, text, length);
  fLength += length;
}

// Keeps fLength below fCapacity, which leaves String room for its NUL. With 250 characters held
// and a capacity of 256, 6 more would fill the buffer exactly, so it grows to 512.
void QEVtextBufferedOutput::Reserve(size_t extra)
{
  if (fLength + extra < fCapacity)
    return;
  size_t capacity = std::max(fCapacity * 2, fLength + extra + 1);
  // Allocated before the old buffer is freed: if new throws, the text held so far is intact.
  char* buffer = new char[capacity];
  std::memcpy(buffer, fBuffer, fLength);
  delete[] fBuffer;
  fBuffer = buffer;
  fCapacity = capacity;
}

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 text whole. An escape byte, 0x1b, becomes
// the four characters \x1b, and these with the NUL fill the five of the local array.
std::string QEVprintable(const char* text, size_t length, bool blankLineEnds)
{
  std::string out;
  out.reserve(length);
  for (size_t i = 0; i < length; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\t' || c == '\r') {
      out += blankLineEnds || c == '\r' ? ' ' : char(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[5];
      std::snprintf(escape, sizeof(escape), "\\x%02x", c);
      out += escape;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string QEVprintable(const char* name)
{
  return name != nullptr ? QEVprintable(name, std::strlen(name), true) : std::string();
}

// Names and strings quoted from a file reach the terminal through here: a
// control character among them could drive it, so it is shown escaped.
void QEVtextBufferedOutput::Flush()
{
  if (fOutputs == QEV_OUTPUT_KEEP)
    return;
  if (fLength > 0) {
    std::string text = QEVprintable(fBuffer, fLength, false);
    if (fOutputs & QEV_OUTPUT_SCREEN)
      std::fwrite(text.data(), 1, text.size(), stdout);
    if (fOutputs & QEV_OUTPUT_ERROR)
      std::fwrite(text.data(), 1, text.size(), stderr);
    fLength = 0;
  }
}

// Text buffered for the old outputs is flushed to them before the switch. A string builder's text
// is not flushed: it goes to the new outputs later, or is dropped when they discard.
void QEVtextBufferedOutput::SetOutputs(uint32 outputs)
{
  Flush();
  if (outputs & QEV_OUTPUT_DISCARD)
    fLength = 0;
  fOutputs = outputs;
}

// The pointer is into the live buffer: a later write may change the text or free the buffer by
// growing it.
const char* QEVtextBufferedOutput::String()
{
  fBuffer[fLength] = '\0';
  return fBuffer;
}

// Copies rather than giving up fBuffer, so the output stays usable. The indentation level is kept.
char* QEVtextBufferedOutput::Detach()
{
  char* text = new char[fLength + 1];
  std::memcpy(text, fBuffer, fLength);
  text[fLength] = '\0';
  fLength = 0;
  fAtLineStart = true;
  return text;
}

QEVtextBufferedOutput& QEVbufferEol(QEVtextBufferedOutput& out)
{
  out.EndLine();
  return out;
}

QEVtextBufferedOutput& QEVbufferAdvance(QEVtextBufferedOutput& out)
{
  out.Advance();
  return out;
}

QEVtextBufferedOutput& QEVbufferRetreat(QEVtextBufferedOutput& out)
{
  out.Retreat();
  return out;
}

// Flush only hands text to stdio, which may hold back standard output, so that stream is flushed
// as well.
QEVtextBufferedOutput& QEVbufferFlush(QEVtextBufferedOutput& out)
{
  out.Flush();
  if (out.GetOutputs() & QEV_OUTPUT_SCREEN)
    std::fflush(stdout);
  return out;
}
