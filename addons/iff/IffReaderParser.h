#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/iff/IffWalker.h"

#include <cstddef>

// The frame of a reader of one IFF form: big-endian input, a format check
// that the file is that form, and a parse that reads the form into a scene
// between the parse frame's two ends.
class IffReaderParser : public ReaderParser<QEVbinParser> {
public:
  IffReaderParser(int32 bufferSize, uint32 formId, const ReaderFrameValues& frame);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

  // The reader's own part: the form's chunks into the scene begun.
  virtual void ReadMainChunk(const IffChunk& form) = 0;

  // Hands each sub-chunk of `chunk` to the reader of the table entry with
  // its id (entries of `id` and member `read`), or skips it.
  template <class Parser, class Kind, size_t N>
  void WalkChunks(Parser* parser, const IffChunk& chunk, const Kind (&kinds)[N])
  {
    fWalker.Walk(chunk, IffWalker::kLength32, [&](const IffChunk& sub) {
      for (const Kind& kind : kinds) {
        if (kind.id == sub.id) {
          (parser->*kind.read)(sub);
          return;
        }
      }
      SkipChunk(sub);
    });
  }
  void SkipChunk(const IffChunk& chunk) { fWalker.Skip(chunk, Trace()); }

  IffWalker fWalker;

private:
  uint32 fFormId;
  const ReaderFrameValues& fFrame;
};
