#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>
#include <cstring>
#include <string>

// Where a text output goes. KEEP (no output) makes it a string builder.
enum : uint32 {
  QEV_OUTPUT_KEEP = 0,
  QEV_OUTPUT_SCREEN = 1,   // standard output
  QEV_OUTPUT_ERROR = 2,    // standard error
  QEV_OUTPUT_DISCARD = 4,  // dropped
};

// Text stream used for traces and messages. Text forms: integers in decimal,
// float and double as "%g", two spaces per indentation level (applied to the
// lines started after the change), lines end with "\n". Screen and error
// outputs hand each finished line to stdio, so they interleave in order with
// printf on the same stream.
class QEVtextBufferedOutput {
public:
  typedef QEVtextBufferedOutput& (*Manipulator)(QEVtextBufferedOutput&);

  explicit QEVtextBufferedOutput(int32 bufferSize = 256, uint32 outputs = QEV_OUTPUT_DISCARD,
                                 int32 indentation = 0);
  virtual ~QEVtextBufferedOutput();

  // Text that is dropped anyway is not formatted, and with these inline
  // tests a silent trace costs its caller next to nothing. Dropped text
  // still moves the line state, as written text would.
  QEVtextBufferedOutput& operator<<(const char* text)
  {
    if (!Dropping())
      return WriteText(text);
    if (text == nullptr || *text != '\0')
      fAtLineStart = text != nullptr && text[std::strlen(text) - 1] == '\n';
    return *this;
  }
  QEVtextBufferedOutput& operator<<(char c)
  {
    if (!Dropping())
      Write(&c, 1);
    else
      fAtLineStart = c == '\n';
    return *this;
  }
  QEVtextBufferedOutput& operator<<(int value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<long long>(value));
  }
  QEVtextBufferedOutput& operator<<(unsigned value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<unsigned long long>(value));
  }
  QEVtextBufferedOutput& operator<<(long value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<long long>(value));
  }
  QEVtextBufferedOutput& operator<<(unsigned long value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<unsigned long long>(value));
  }
  QEVtextBufferedOutput& operator<<(long long value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<long long>(value));
  }
  QEVtextBufferedOutput& operator<<(unsigned long long value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<unsigned long long>(value));
  }
  QEVtextBufferedOutput& operator<<(float value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<double>(value));
  }
  QEVtextBufferedOutput& operator<<(double value)
  {
    return SkipsText() ? *this : WriteNumber(static_cast<double>(value));
  }
  QEVtextBufferedOutput& operator<<(Manipulator manipulator) { return manipulator(*this); }

  void Write(const char* text, size_t length);
  void EndLine();
  void Advance();
  void Retreat();
  // Hands buffered text to the output (nothing for a string builder).
  void Flush();

  uint32 GetOutputs() const { return fOutputs; }
  void SetOutputs(uint32 outputs);
  void SetScreenOutput() { SetOutputs(QEV_OUTPUT_SCREEN); }
  void SetNoOutput() { SetOutputs(QEV_OUTPUT_DISCARD); }
  // Silent: text is dropped until the state is restored; outputs are kept.
  bool IsSilent() const { return fSilent; }
  // True when text is dropped (silent or discarding): a writer of text that
  // ends no line may then skip its work, which leaves the line begun, as its
  // dropped text would have.
  bool SkipsText()
  {
    if (!Dropping())
      return false;
    fAtLineStart = false;
    return true;
  }
  void SetSilent(bool silent) { fSilent = silent; }

  int32 GetIndentation() const { return fIndentation; }
  void SetIndentation(int32 level);
  bool AtLineStart() const { return fAtLineStart; }

  // String builder: the text so far (NUL-terminated) and its length.
  const char* String();
  size_t Length() const { return fLength; }
  // Hands over the text (new[]'d, the caller deletes it) and starts empty.
  char* Detach();

  QEVtextBufferedOutput(const QEVtextBufferedOutput&) = delete;
  QEVtextBufferedOutput& operator=(const QEVtextBufferedOutput&) = delete;

private:
  bool Dropping() const { return fSilent || (fOutputs & QEV_OUTPUT_DISCARD) != 0; }
  QEVtextBufferedOutput& WriteText(const char* text);
  QEVtextBufferedOutput& WriteNumber(long long value);
  QEVtextBufferedOutput& WriteNumber(unsigned long long value);
  QEVtextBufferedOutput& WriteNumber(double value);
  void Append(const char* text, size_t length);
  void Reserve(size_t extra);
  void Indent();

  char* fBuffer;
  size_t fLength;
  size_t fCapacity;
  uint32 fOutputs;
  int32 fIndentation;
  bool fSilent;
  bool fAtLineStart;
};

// The text with control characters shown as \xNN (tabs and line feeds kept,
// or turned into blanks with blankLineEnds; returns always become blanks).
std::string QEVprintable(const char* text, size_t length, bool blankLineEnds);
// A name for a one-line message (NULL gives "").
std::string QEVprintable(const char* name);

QEVtextBufferedOutput& QEVbufferEol(QEVtextBufferedOutput& out);
QEVtextBufferedOutput& QEVbufferAdvance(QEVtextBufferedOutput& out);
QEVtextBufferedOutput& QEVbufferRetreat(QEVtextBufferedOutput& out);
QEVtextBufferedOutput& QEVbufferFlush(QEVtextBufferedOutput& out);
