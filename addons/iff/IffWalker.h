#pragma once

#include "addons/iff/IffChunk.h"
#include "qev/QEVbinParser.h"
#include "qev/QEVtextBufferedOutput.h"

#include <string>

// The chunk walk shared by the IFF readers (LightWave, Imagine): a FORM
// header, then chunks of an id, a big-endian length and a body, padded to an
// even length. Every chunk is checked to lie inside its parent before its
// reader runs, and the walk continues from the chunk's declared end, so a
// reader that reads less than a chunk holds cannot put the walk out of step.
class IffWalker {
public:
  // Chunk headers with a 32-bit length (8 bytes) or a 16-bit one (6 bytes).
  enum LengthSize { kLength32 = 4, kLength16 = 2 };
  // Deeper nesting than any of our formats has: a corrupt file, not a model.
  static const int32 kMaxDepth = 8;

  explicit IffWalker(QEVbinParser& parser) : fParser(parser) {}

  // True when the input starts with "FORM", a length and the form type.
  bool IsForm(uint32 type);
  // Reads that header; false when it is not one of this type. The form's
  // length must lie inside the file and hold the type.
  bool ReadForm(uint32 type, IffChunk& form);

  // Runs handle(chunk) for each chunk from the current position to the end
  // of parent, headers of the given length size.
  template <class Handler>
  void Walk(const IffChunk& parent, LengthSize size, Handler&& handle)
  {
    Nesting nesting(*this, parent);
    while (fParser.GetPosition() < parent.End()) {
      IffChunk chunk = ReadHeader(parent, size);
      handle(chunk);
      Close(chunk, parent);
    }
  }

  // Skips the body of a chunk no reader handles, with the trace line
  // "skip chunk <id> <length> bytes".
  void Skip(const IffChunk& chunk, QEVtextBufferedOutput& trace);

  // Body bytes of chunk after the current position.
  int64 Left(const IffChunk& chunk) const { return chunk.End() - fParser.GetPosition(); }
  // Fails unless chunk holds `bytes` more bytes for `what` (counts from the
  // file are checked this way before anything is sized from them).
  void Require(const IffChunk& chunk, int64 bytes, const char* what) const
  {
    if (Left(chunk) < bytes)
      FailRequire(chunk, bytes, what);
  }
  // A NUL-terminated name padded to an even length, which must end inside
  // `within`; returns the bytes consumed.
  int32 ReadName(const IffChunk& within, std::string& name);
  // "chunk PNTS at offset 12", for messages.
  static std::string Place(const IffChunk& chunk);

private:
  class Nesting {
  public:
    Nesting(IffWalker& walker, const IffChunk& parent);
    ~Nesting() { fWalker.fDepth--; }

  private:
    IffWalker& fWalker;
  };

  [[noreturn]] void FailRequire(const IffChunk& chunk, int64 bytes, const char* what) const;
  IffChunk ReadHeader(const IffChunk& parent, LengthSize size);
  void Close(const IffChunk& chunk, const IffChunk& parent);

  QEVbinParser& fParser;
  int32 fDepth = 0;
};
