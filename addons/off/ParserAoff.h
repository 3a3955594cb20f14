#pragma once

#include "addons/contract/ReaderFrame.h"

// Reads an object's header file. The geometry and colours files it names lie
// beside it; each is read by a parser of its own into this parser's scene.
class ParserAoff : public ReaderParser<QEVtextParser> {
public:
  explicit ParserAoff(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;

private:
  typedef void (ParserAoff::*Command)();
  struct CommandEntry {
    int32 token;
    Command read;
  };
  static const CommandEntry kCommands[];

  // A geometry or colours file that could not be read: the header parse
  // fails with its code, its message already written by its own parser.
  struct SubFileFailed {
    int32 code;
  };

  void ReadCommand();
  void ParseGeometry();
  void ParseColors();
  void ParseVertexOrder();
  void SetDefaultColor();
  entry_ref ResolveSibling(const char* name, const char* where);
  template <class SubParser>
  void RunSubParser(const entry_ref& ref);

  bool fClockwise = false;
};
