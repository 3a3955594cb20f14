/*
 * Walks a trueSpace file from its 32-byte header to the END chunk and gives each known chunk to
 * the reader listed for it. CheckHeader sets fText and the byte order, which decide how chunk
 * headers are read and which table is searched. While a reader runs, fChunk holds its chunk, so
 * counts can be checked against the bytes left in it, and FinishChunk then moves to the chunk's
 * end. Face materials and texture coordinates wait until END, because a face may name a material
 * that comes later in the file.
 */
#include "addons/cob/ParserCob.h"

#include "addons/cob/CobMismatchChunk.h"
#include "addons/contract/RecordRoom.h"

#include <cstdio>
#include <cstring>

namespace {

const ReaderFrameValues kFrame{.sizes = kBinaryReaderSizes, .ambientGrey = 0.4f, .traceFlags = 44};

}  // namespace

// A type without an entry is passed over by its length; that includes ShBx, which is listed for
// text files alone.
const ParserCob::ChunkKind ParserCob::kChunkKinds[] = {
    {COB_GROUP, COB_GROUP_LIMIT, &ParserCob::ReadGroupChunk},
    {COB_UNIT, 256, &ParserCob::ReadUnitChunk},
    {COB_POLYGONS, COB_POLYGONS_LIMIT, &ParserCob::ReadPolyDataChunk},
    {COB_MATERIAL, COB_MATERIAL_LIMIT, &ParserCob::ReadMaterialChunk},
    {COB_CAMERA, 2, &ParserCob::ReadCameraChunk},
    {COB_IMAGE, 2, &ParserCob::ReadCalImageChunk},
    {COB_LIGHT, 5, &ParserCob::ReadLightChunk},
};

// The text form's chunks that build the scene; the others are skipped.
const ParserCob::ChunkKind ParserCob::kTextChunkKinds[] = {
    {COB_POLYGONS, COB_POLYGONS_LIMIT, &ParserCob::ReadTextPolygons},
    {COB_MATERIAL, COB_MATERIAL_LIMIT, &ParserCob::ReadTextMaterial},
    {COB_SHADER, INT16_MAX, &ParserCob::ReadTextShader},
};

// N is deduced from the array, so both tables share one search despite their different sizes. A
// null result tells ReadMainChunk to skip the chunk.
template <size_t N>
const ParserCob::ChunkKind* ParserCob::FindKind(const ChunkKind (&kinds)[N], uint32 type)
{
  for (const ChunkKind& kind : kinds)
    if (kind.type == type)
      return &kind;
  return nullptr;
}

ParserCob::ParserCob(int32 bufferSize) : ReaderParser<QEVbinParser>(bufferSize) {}

int32 ParserCob::_CheckInput()
{
  return CheckHeader();
}

int32 ParserCob::_Parse()
{
  BeginScene(kFrame);
  // The records point at objects and materials of one scene, so those of an earlier parse have to
  // go before this one adds its own.
  fPolygons.clear();
  fMaterials.clear();
  // This has to come before any material of the file: MaterialOf finds the file's material n at
  // index n + 1 of the scene's list.
  fDefaultMaterial = NewMaterial("default material");
  fDefaultMaterial->ambient.Set(0.1f, 0.1f, 0.1f);
  fDefaultMaterial->diffuse.Set(0.4f, 0.4f, 0.4f);
  fDefaultMaterial->specular.Set(0.5f, 0.5f, 0.5f);
  fDefaultMaterial->shininess = 40.0f;
  if (int32 result = CheckHeader())
    return result;
  ReadMainChunk();
  return FinishScene(kFrame);
}

// The header line names the storage kind, binary or text, and the byte
// order of binary chunks.
int32 ParserCob::CheckHeader()
{
  // Refusing short input first keeps the reads below within the 32 bytes they need.
  if (GetInputSize() < COB_HEADER_SIZE)
    return QEV_ERR_WRONG_FORMAT;
  char signature[COB_SIGNATURE_SIZE], version[COB_VERSION_SIZE], kind, order[COB_ORDER_SIZE];
  ReadBytes(signature, sizeof(signature));
  ReadBytes(version, sizeof(version));
  ReadBytes(&kind, 1);
  ReadBytes(order, sizeof(order));
  // The fields above take 9 + 6 + 1 + 2 = 18 bytes; these 14 bring the position to 32, where the
  // first chunk starts.
  SkipBytes(COB_HEADER_REST);
  if (std::memcmp(signature, "Caligari ", COB_SIGNATURE_SIZE) != 0 || (kind != 'B' && kind != 'A'))
    return QEV_ERR_WRONG_FORMAT;
  fText = kind == 'A';
  // Only the first order byte is looked at, and anything other than 'L' is taken as big-endian.
  GetInput()->SetInputEndianness(order[0] == 'L' ? QEV_LITTLE_ENDIAN : QEV_BIG_ENDIAN);
  return 0;
}

void ParserCob::ReadMainChunk()
{
  Trace() << "ReadMainChunk" << QEVbufferEol << QEVbufferAdvance;
  // The loop is left at END or by an exception; running out of file before END is an error, not a
  // normal finish.
  for (;;) {
    CobChunkHeader header = fText ? ReadTextChunkHeader() : ReadChunkHeader();
    if (header.type == COB_END) {
      Match(header, COB_END, 0, 1);
      break;
    }
    const ChunkKind* kind =
        fText ? FindKind(kTextChunkKinds, header.type) : FindKind(kChunkKinds, header.type);
    if (kind == nullptr) {
      SkipChunk(header);
      continue;
    }
    // Must be set before the reader runs, since BytesLeft and CheckRecords measure against fChunk.
    fChunk = header;
    (this->*kind->read)(header);
    FinishChunk(header);
  }
  // Materials come first: ApplyTextureCoordinates picks out textured faces by the material set
  // here.
  ResolveFaceMaterials();
  for (PolygonsRecord& record : fPolygons)
    ApplyTextureCoordinates(record);
  Trace() << QEVbufferRetreat;
}

CobChunkHeader ParserCob::ReadChunkHeader()
{
  CobChunkHeader header;
  header.offset = GetPosition();
  int64 left = int64(GetInputSize()) - header.offset;
  if (left < COB_CHUNK_HEADER_SIZE) {
    std::string where = "ReadMainChunk: expected a 20-byte chunk header up to the END chunk, found "
                        + std::to_string(left) + " bytes left in the file";
    throw QEVparserException(QEV_ERR_END_OF_INPUT, where.c_str());
  }
  ReadBytes(&header.type, 4);
  // The bytes were read in file order; make the first one least significant.
  const uint8* b = reinterpret_cast<const uint8*>(&header.type);
  // Shifting gives the same value on a machine of either byte order, so it matches CobType: "PolH"
  // becomes 0x486C6F50. The fields below are numbers and follow the byte order set by CheckHeader.
  header.type = uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24;
  ReadInt16(header.major);
  ReadInt16(header.minor);
  ReadInt32(header.chunkId);
  ReadInt32(header.parentId);
  ReadInt32(header.length);
  header.dataStart = GetPosition();
  CheckLength(header);
  return header;
}

void ParserCob::CheckLength(const CobChunkHeader& header)
{
  // Expects the position to be at the start of the data. With 48 bytes left in the file, a length
  // of 48 passes and 49 fails; a negative one is refused before anything skips by it.
  if (header.length < 0 || header.length > int64(GetInputSize()) - GetPosition())
    Fail(header, "expected a length within the "
                     + std::to_string(int64(GetInputSize()) - GetPosition())
                     + " bytes left in the file, found " + std::to_string(header.length));
}

void ParserCob::TraceChunkHeader(const CobChunkHeader& header)
{
  Trace() << "('";
  WriteCobType(Trace(), header.type);
  Trace() << "', " << header.major << ", " << header.minor << ", chunkId=" << uint32(header.chunkId)
          << ", parentId=" << uint32(header.parentId) << ", length=" << header.length << ")"
          << QEVbufferEol << QEVbufferFlush;
}

void ParserCob::Match(const CobChunkHeader& header, uint32 type, int32 majorLimit, int32 minorLimit)
{
  if (header.type != type || header.major < majorLimit || header.minor > minorLimit)
    throw CobMismatchChunk(type, majorLimit, minorLimit, header.type, header.major, header.minor);
  Trace() << "match ";
  TraceChunkHeader(header);
}

void ParserCob::SkipChunk(const CobChunkHeader& header)
{
  Trace() << "skip ";
  TraceChunkHeader(header);
  SkipBytes(header.length);
}

// Newer chunk versions carry more than the readers know: the rest is
// skipped. A reader that went past the end misread the chunk.
void ParserCob::FinishChunk(const CobChunkHeader& header)
{
  // Negative when the reader went too far: 108 bytes read from a length of 100 give -8, and the
  // message gets its 108 back as 100 - (-8).
  int64 left = header.DataEnd() - GetPosition();
  if (left < 0)
    Fail(header, "expected its data within its length of " + std::to_string(header.length)
                     + " bytes, found " + std::to_string(header.length - left) + " bytes read");
  if (left == 0)
    return;
  Trace() << "skip " << left << " bytes left unread" << QEVbufferEol;
  SkipBytes(left);
}

// Callers ask this before they allocate or loop, so a damaged count cannot claim more records than
// the rest of the chunk has bytes for. With 30 bytes left there is room for two 12-byte vertices,
// not three.
void ParserCob::CheckRecords(int64 count, int64 size, const char* what)
{
  if (count < 0)
    Fail(fChunk, std::string("expected a count of ") + what + " of 0 or more, found "
                     + std::to_string(count));
  RecordRoom room(BytesLeft(), size);
  if (!room.Holds(count))
    Fail(fChunk, room.Refusal(what, count));
}

std::string ParserCob::Describe(const CobChunkHeader& header) const
{
  char type[5];
  for (int i = 0; i < 4; i++) {
    char c = char((header.type >> (8 * i)) & 0xFF);
    type[i] = c >= 32 && c < 127 ? c : '?';
  }
  type[4] = '\0';
  return std::string("chunk '") + type + "' (id " + std::to_string(header.chunkId) + ") at offset "
         + std::to_string(header.offset);
}

void ParserCob::Fail(const CobChunkHeader& header, const std::string& what) const
{
  std::string where = Describe(header) + ": " + what;
  throw QEVparserException(QEV_ERR_MISMATCH_LENGTH, where.c_str());
}

// A name: duplicate count, length, characters; read as "characters,count".
std::string ParserCob::ReadCobName()
{
  int16 duplicate;
  ReadInt16(duplicate);
  std::string name = ReadShortString();
  // Sixteen characters hold any int16, the longest being "-32768". A count of 2 with the name Cube
  // gives "Cube,2".
  char count[16];
  std::snprintf(count, sizeof(count), "%d", int(duplicate));
  return name + "," + count;
}

std::string ParserCob::ReadShortString()
{
  int16 length;
  ReadInt16(length);
  // Also refuses a negative length, which would turn into a huge size in the cast below.
  CheckRecords(length, 1, "characters");
  std::string text(size_t(length), '\0');
  if (length > 0)
    ReadBytes(text.data(), size_t(length));
  return text;
}

pPoint3 ParserCob::ReadPoint()
{
  pPoint3 p;
  ReadFloat(p.x);
  ReadFloat(p.y);
  ReadFloat(p.z);
  return p;
}

bool ParserCob::ReadTag(char tag[2])
{
  // Too few bytes is the normal end of a chunk without further extensions, so it is reported by
  // the result and not by an exception; tag is then left unset.
  if (BytesLeft() < 2)
    return false;
  ReadBytes(tag, 2);
  return true;
}

void ParserCob::ParseLocalAxis(pMatrix4& m)
{
  Trace() << "ParseLocalAxis" << QEVbufferEol << QEVbufferAdvance;
  // The declarations are evaluated left to right, which matches the file: centre first, then the
  // three axes.
  pPoint3 c = ReadPoint(), x = ReadPoint(), y = ReadPoint(), z = ReadPoint();
  // The axes become columns, with the centre as the fourth: an x axis of (1, 2, 3) puts 1, 2 and 3
  // at the start of the three rows.
  m.SetX(pVector4(x.x, y.x, z.x, c.x));
  m.SetY(pVector4(x.y, y.y, z.y, c.y));
  m.SetZ(pVector4(x.z, y.z, z.z, c.z));
  m.SetW(pVector4(0.0f, 0.0f, 0.0f, 1.0f));
  Trace() << QEVbufferRetreat;
}

void ParserCob::ParsePosition(pMatrix4& m)
{
  Trace() << "ParsePosition" << QEVbufferEol << QEVbufferAdvance;
  // The file stores twelve floats, row by row; the fourth row is not in it and is filled in as 0,
  // 0, 0, 1.
  pVector4 rows[3];
  for (pVector4& row : rows) {
    ReadFloat(row.x);
    ReadFloat(row.y);
    ReadFloat(row.z);
    ReadFloat(row.w);
  }
  m.SetX(rows[0]);
  m.SetY(rows[1]);
  m.SetZ(rows[2]);
  m.SetW(pVector4(0.0f, 0.0f, 0.0f, 1.0f));
  SorvaneParser::Output(Trace(), m);
  Trace() << QEVbufferRetreat;
}
