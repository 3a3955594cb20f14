#pragma once

#include "platform/support/SupportDefs.h"

#include <cstddef>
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

  QEVtextBufferedOutput& operator<<(const char* text);
  QEVtextBufferedOutput& operator<<(char c);
  QEVtextBufferedOutput& operator<<(int value);
  QEVtextBufferedOutput& operator<<(unsigned value);
  QEVtextBufferedOutput& operator<<(long value);
  QEVtextBufferedOutput& operator<<(unsigned long value);
  QEVtextBufferedOutput& operator<<(long long value);
  QEVtextBufferedOutput& operator<<(unsigned long long value);
  QEVtextBufferedOutput& operator<<(float value);
  QEVtextBufferedOutput& operator<<(double value);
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
  bool SkipDropped();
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
