/*
 * Reads a FORM header and steps through nested chunks, bounding them by their declared lengths.
 * For each chunk, Walk runs ReadHeader, the handler and then Close, which leaves the parser where
 * the next header starts. The parser's position and fDepth are the state these steps share.
 * Lengths that do not fit are thrown as IffMismatchChunk, while input of another form only gives
 * false.
 */
#include "addons/iff/IffWalker.h"

#include "addons/iff/IffMismatchChunk.h"

namespace {

const uint32 kForm = IffId("FORM");
const int64 kFormHeader = 12;

std::string Number(int64 n)
{
  return std::to_string(n);
}

}  // namespace

std::string IffWalker::Place(const IffChunk& chunk)
{
  return std::string("chunk ") + IffIdText(chunk.id).c_str() + " at offset " + Number(chunk.offset);
}

bool IffWalker::IsForm(uint32 type)
{
  // Input under 12 bytes is turned down before any read, so it gives a plain false.
  if (fParser.GetInputSize() < uint64(kFormHeader))
    return false;
  uint32 id, length, formType;
  fParser.ReadInt32(id);
  fParser.ReadInt32(length);
  fParser.ReadInt32(formType);
  return id == kForm && formType == type;
}

bool IffWalker::ReadForm(uint32 type, IffChunk& form)
{
  if (fParser.GetInputSize() < uint64(kFormHeader))
    return false;
  fParser.ReadInt32(form.id);
  fParser.ReadInt32(form.length);
  uint32 formType;
  fParser.ReadInt32(formType);
  if (form.id != kForm || formType != type)
    return false;
  form.offset = 0;
  // The body starts right after id and length, so the 4-byte form type counts towards length and
  // the first chunk header is at offset 12.
  form.body = 8;
  if (form.length < 4)
    throw IffMismatchChunk(
        Place(form), "length " + Number(form.length) + " cannot hold the form type (4 bytes)");
  if (uint64(form.End()) > fParser.GetInputSize())
    throw IffMismatchChunk(Place(form), "length " + Number(form.length)
                                            + " runs past the end of the file ("
                                            + Number(int64(fParser.GetInputSize())) + " bytes)");
  return true;
}

void IffWalker::Skip(const IffChunk& chunk, QEVtextBufferedOutput& trace)
{
  // Skips the full length from the current position, so call it before reading any of the body;
  // otherwise Close finds an overrun.
  fParser.SkipBytes(chunk.length);
  trace << "skip chunk " << IffIdText(chunk.id).c_str() << ' ' << chunk.length << " bytes"
        << QEVbufferEol;
}

void IffWalker::FailRequire(const IffChunk& chunk, int64 bytes, const char* what) const
{
  throw IffMismatchChunk(what, "needs " + Number(bytes) + " bytes, " + Number(Left(chunk))
                                   + " left in " + Place(chunk));
}

int32 IffWalker::ReadName(const IffChunk& within, std::string& name)
{
  int64 start = fParser.GetPosition();
  name.clear();
  for (;;) {
    if (Left(within) < 1)
      throw IffMismatchChunk("name at offset " + Number(start),
                             "no terminating NUL before the end of " + Place(within));
    uint8 c;
    fParser.ReadBytes(&c, 1);
    if (c == 0)
      break;
    name += char(c);
  }
  // "ab" with its NUL takes 3 bytes, so a pad is skipped and 4 returned. With nothing left in the
  // chunk, the pad counts as omitted.
  if (((fParser.GetPosition() - start) & 1) != 0 && Left(within) > 0)
    fParser.SkipBytes(1);
  return int32(fParser.GetPosition() - start);
}

IffWalker::Nesting::Nesting(IffWalker& walker, const IffChunk& parent) : fWalker(walker)
{
  if (fWalker.fDepth >= kMaxDepth)
    throw IffMismatchChunk(Place(parent), "chunks nested deeper than " + Number(kMaxDepth));
  // Must follow the throw: a constructor that throws gets no destructor call, so nothing would
  // undo the increment.
  fWalker.fDepth++;
}

IffChunk IffWalker::ReadHeader(const IffChunk& parent, LengthSize size)
{
  IffChunk chunk;
  chunk.offset = fParser.GetPosition();
  // The LengthSize values are byte counts: 4 + 4 = 8 or 4 + 2 = 6.
  int64 header = 4 + int64(size);
  int64 left = parent.End() - chunk.offset;
  if (left < header)
    throw IffMismatchChunk(
        "chunk header at offset " + Number(chunk.offset),
        "needs " + Number(header) + " bytes, " + Number(left) + " left in " + Place(parent));
  fParser.ReadInt32(chunk.id);
  if (size == kLength32) {
    fParser.ReadInt32(chunk.length);
  } else {
    uint16 length;
    fParser.ReadInt16(length);
    chunk.length = length;
  }
  chunk.body = chunk.offset + header;
  if (chunk.End() > parent.End())
    throw IffMismatchChunk(Place(chunk), "length " + Number(chunk.length) + " runs past the end of "
                                             + Place(parent) + ", which ends at offset "
                                             + Number(parent.End()));
  return chunk;
}

void IffWalker::Close(const IffChunk& chunk, const IffChunk& parent)
{
  int64 position = fParser.GetPosition();
  // A handler that reads the pad byte itself also ends past End() and fails here.
  if (position > chunk.End())
    throw IffMismatchChunk(Place(chunk), "its reader needed " + Number(position - chunk.body)
                                             + " bytes, the chunk holds " + Number(chunk.length));
  if (position < chunk.End())
    fParser.SkipBytes(chunk.End() - position);
  // A writer may leave out the pad of the last chunk of its parent.
  if ((chunk.length & 1) != 0 && chunk.End() < parent.End())
    fParser.SkipBytes(1);
}
