#include "addons/3ds/Parser3ds.h"

#include "addons/contract/RecordRoom.h"

#include <cstdio>

namespace {

// The scene starts black and the file's ambient chunk may change it.
const ReaderFrameValues kFrame{.sizes = kBinaryReaderSizes, .setsAmbient = false, .traceFlags = 44};

}  // namespace

Parser3ds::Parser3ds(int32 bufferSize) : ReaderParser<QEVbinParser>(bufferSize)
{
  for (int32 i = 0; i < kChunkNames3dsCount; i++)
    chunkNames.AddItem(QEVlexeme(kChunkNames3ds[i].name, kChunkNames3ds[i].id));
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
}

int32 Parser3ds::_CheckInput()
{
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
  // Too few bytes for a chunk header means another format, so the answer is given before a read
  // can run off the end.
  if (GetInputSize() < CHUNK_HEADER_SIZE)
    return QEV_ERR_WRONG_FORMAT;
  return ReadChunkHeader().id == MAIN_3DS ? 0 : QEV_ERR_WRONG_FORMAT;
}

int32 Parser3ds::_Parse()
{
  SorvaneParser::Reset();
  if (GetInputSize() < CHUNK_HEADER_SIZE)
    return QEV_ERR_WRONG_FORMAT;
  Chunk3ds main = ReadChunkHeader();
  if (main.id != MAIN_3DS)
    return QEV_ERR_WRONG_FORMAT;
  CheckExtent(main, int64(GetInputSize()), "the file");

  BeginScene(kFrame);
  fColourless.clear();
  fCameraRead = false;
  scene->ambientLight.Set(0.0f, 0.0f, 0.0f);
  // Light grey, as other programs draw faces no material list names.
  defaultMaterial = NewMaterial("default material");
  defaultMaterial->SetAmbientAndDiffuse(pSpectra(0.8f, 0.8f, 0.8f));
  defaultMaterial->specular.Set(0.3f, 0.3f, 0.3f);
  defaultMaterial->shininess = 40.0f;

  ReadMainChunk(main);
  ReplaceBlackMaterials();
  return FinishScene(kFrame);
}

// A material without a single colour chunk gets the colours it lacks; one
// the file says is black stays black (its highlights show its shape).
void Parser3ds::ReplaceBlackMaterials()
{
  pSpectra blue(0.3f, 0.4f, 0.6f);
  for (pMaterial* m : fColourless) {
    m->SetAmbientAndDiffuse(blue);
    m->specular.Set(0.6f, 0.6f, 0.6f);
  }
  fColourless.clear();
}

Chunk3ds Parser3ds::ReadChunkHeader()
{
  Chunk3ds chunk;
  // The offset is taken before the reads because the length counts the header too: a chunk at 100
  // with length 20 ends at 120, and its content starts at 106.
  chunk.start = GetPosition();
  ReadInt16(chunk.id);
  ReadInt32(chunk.length);
  return chunk;
}

// A chunk must cover its own header and end inside its parent; only then
// can the walk resume at its declared end whatever its reader made of it.
void Parser3ds::CheckExtent(const Chunk3ds& chunk, int64 limit, const std::string& within) const
{
  if (chunk.length < CHUNK_HEADER_SIZE)
    Fail(chunk, "expected a length of at least 6 bytes, found " + std::to_string(chunk.length));
  if (chunk.End() > limit)
    Fail(chunk, "expected a length within " + within + " (at most "
                    + std::to_string(limit - chunk.start) + " bytes), found "
                    + std::to_string(chunk.length));
}

Chunk3ds Parser3ds::ReadSubChunkHeader(const Chunk3ds& parent)
{
  Chunk3ds chunk = ReadChunkHeader();
  CheckExtent(chunk, parent.End(), Describe(parent));
  return chunk;
}

void Parser3ds::BeginChunk(const char* reader, const Chunk3ds& chunk)
{
  Trace() << reader << ": " << int32(chunk.length) << QEVbufferEol << QEVbufferAdvance;
}

// The mismatch line reports where the reader stopped; the caller's walk then
// resumes at the chunk's declared end.
void Parser3ds::EndChunk(const char* reader, const Chunk3ds& chunk, uint32 count)
{
  Trace() << QEVbufferRetreat;
  // Up to five bytes can be left over, too few for another header. With length 26 and one
  // sub-chunk of 16, count stops at 22 and the line is written.
  if (count != chunk.length)
    Trace() << "*** " << reader << " at offset " << GetPosition() << ", currLen = " << count << ", "
            << chunk.length << QEVbufferEol;
}

void Parser3ds::SkipChunk(const Chunk3ds& chunk)
{
  // The header has already been read, so the skip covers the rest. CheckExtent has made sure that
  // the length is at least 6, which keeps this from going negative.
  SkipBytes(int64(chunk.length) - CHUNK_HEADER_SIZE);
  Trace() << "skip chunk " << chunk.id << ' ';
  if (const char* name = ChunkName(chunk.id))
    Trace() << name << ' ';
  Trace() << int32(chunk.length) << " bytes" << QEVbufferEol;
}

void Parser3ds::SeekTo(int64 offset)
{
  int64 position = GetPosition();
  // A reader may have read beyond its chunk's declared end. Going back from 120 to 110 means
  // rewinding to the start and skipping 110 bytes.
  if (offset < position) {
    GetInput()->Rewind();
    position = 0;
  }
  SkipBytes(offset - position);
}

// A name runs through its NUL, which must come before the chunk ends.
std::string Parser3ds::ReadName(const Chunk3ds& chunk, uint32& count)
{
  // The bytes left in the chunk bound the loop, so a missing NUL cannot carry the read into the
  // next chunk.
  int64 left = chunk.End() - GetPosition();
  std::string name;
  for (int64 i = 0; i < left; i++) {
    uint8 c;
    ReadInt8(c);
    if (c == 0) {
      // The NUL counts as well: "box" adds 4.
      count += uint32(name.size() + 1);
      return name;
    }
    name += char(c);
  }
  Fail(chunk, "expected a NUL-terminated name within its last " + std::to_string(left)
                  + " bytes, found none");
}

pPoint3 Parser3ds::ReadPoint()
{
  pPoint3 p;
  ReadFloat(p.x);
  ReadFloat(p.y);
  ReadFloat(p.z);
  return p;
}

void Parser3ds::CheckRecords(const Chunk3ds& chunk, uint32 count, uint32 size, const char* what)
{
  // Room is measured from the current position, so any fields ahead of the records must be read
  // before this call.
  RecordRoom room(chunk.End() - GetPosition(), size);
  if (!room.Holds(count))
    Fail(chunk, room.Refusal(what, count));
}

const char* Parser3ds::ChunkName(uint16 id) const
{
  return chunkNames.GetName(id);
}

std::string Parser3ds::Describe(const Chunk3ds& chunk) const
{
  char id[16];
  // The id is padded to four hex digits, as in 0x4D4D for the main chunk.
  std::snprintf(id, sizeof(id), "0x%04X", unsigned(chunk.id));
  std::string text = "chunk ";
  if (const char* name = ChunkName(chunk.id))
    text += std::string(name) + " (" + id + ")";
  else
    text += id;
  return text + " at offset " + std::to_string(chunk.start);
}

void Parser3ds::Fail(const Chunk3ds& chunk, const std::string& what) const
{
  std::string where = Describe(chunk) + ": " + what;
  throw QEVparserException(QEV_ERR_MISMATCH_LENGTH, where.c_str());
}

void Parser3ds::ReadMainChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadMainChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case EDIT3DS: ReadEditChunk(sub); return true;
      case KEYF3DS: ReadKeyfChunk(sub); return true;
      // Returning false tells ReadSubChunks to skip the chunk and trace it.
      default: return false;
    }
    // clang-format on
  });
  EndChunk("ReadMainChunk", chunk, count);
}

void Parser3ds::ReadEditChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadEditChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case EDIT_BACKGR: ReadColorChunk(sub, scene->background); return true;
      // The solid background is in use: walked over, as it holds nothing.
      case EDIT_UNKNOWN02: scene->backgroundGiven = true; return false;
      case EDIT_AMBIENT: ReadColorChunk(sub, scene->ambientLight); return true;
      case EDIT_OBJECT: ReadObjectChunk(sub); return true;
      case EDIT_MATERIAL: ReadEditMaterialChunk(sub); return true;
      default: return false;
    }
    // clang-format on
  });
  EndChunk("ReadEditChunk", chunk, count);
}

void Parser3ds::ReadKeyfChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadKeyfChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  // No sub-chunk is taken, so keyframe data is traced and skipped and adds nothing to the scene.
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadKeyfChunk", chunk, count);
}
