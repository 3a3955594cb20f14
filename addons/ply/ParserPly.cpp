#include "addons/ply/ParserPly.h"

#include "addons/contract/RecordRoom.h"
#include "addons/ply/PlyInput.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

const ReaderFrameValues kFrame{.ambientGrey = 0.6f, .traceFlags = 620};

// The first header read; a longer header is read again in larger steps.
const uint64 kFirstHeaderRead = 64 * 1024;

// Pages that will all be written: made in one call instead of a fault each
// (a hint; kernels before 5.14 ignore it).
void Prefault(const void* block, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
  const uintptr_t page = 4096;
  uintptr_t from = (uintptr_t(block) + page - 1) & ~(page - 1);
  uintptr_t to = (uintptr_t(block) + bytes) & ~(page - 1);
  if (to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace

ParserPly::ParserPly(int32 bufferSize)
    : ReaderParser<QEVbinParser>(std::max<int32>(bufferSize, 1024))
{
}

int32 ParserPly::_CheckInput()
{
  std::string head(size_t(std::min(GetInputSize(), ply::kCheckBytes)), '\0');
  ReadBytes(head.data(), head.size());
  return ply::LooksLikePly(head) ? QEV_OK : QEV_ERR_WRONG_FORMAT;
}

int32 ParserPly::_Parse()
{
  SorvaneParser::Reset();
  ReadHeader();
  FindElements();
  CheckCounts();
  BeginScene(kFrame);
  // What a failed parse may have left.
  fColorMaterials.clear();
  fVertexColors.clear();
  fCornerTexture.clear();
  fDefault = nullptr;
  fDropped = 0;
  SetupObject();
  GetInput()->Rewind();
  SkipBytes(int64(fHeader.bodyOffset));
  PlyInput in(*this, fHeader.bodyLine);
  ReadBody(in);
  fVertexColors = std::vector<uint32>();
  if (!fCornerTexture.empty())
    SplitCorners();
  fCornerTexture = std::vector<CornerTexture>();
  if (fDropped > 0)
    Trace() << std::to_string(fDropped).c_str() << " faces of fewer than 3 corners dropped"
            << QEVbufferEol;
  if (fPointCloud)
    MakeDots();
  return FinishScene(kFrame);
}

// The header is read from the start of the file until its end_header line,
// in steps, so that a short file costs one small read.
void ParserPly::ReadHeader()
{
  uint64 size = GetInputSize();
  std::string text;
  uint64 want = std::min(size, kFirstHeaderRead);
  for (;;) {
    size_t have = text.size();
    text.resize(size_t(want));
    ReadBytes(text.data() + have, text.size() - have);
    try {
      if (ply::ReadHeader(text, fHeader))
        break;
    } catch (const ply::HeaderError& e) {
      FailAt(e.offset, QEV_ERR_MISMATCH_TOKEN, e.what());
    }
    if (want == size)
      FailAt(size, QEV_ERR_END_OF_INPUT, "the file ends before the header's end_header line");
    if (want >= ply::kMaxHeaderBytes)
      FailAt(want, QEV_ERR_MISMATCH_LENGTH,
             "no end_header line in the first " + std::to_string(want) + " bytes");
    want = std::min({size, want * 4, ply::kMaxHeaderBytes});
  }
  for (int32 line : fHeader.skippedLines)
    Trace() << "line " << line << ": header line of no known kind skipped" << QEVbufferEol;
}

// Points the input at offset, so the error line names it, and fails there.
void ParserPly::FailAt(uint64 offset, int32 code, const std::string& text)
{
  GetInput()->Rewind();
  SkipBytes(int64(std::min(offset, GetInputSize())));
  throw QEVparserException(code, text.c_str());
}

// The first element of each name is the one read; a face element without
// an index list holds no faces.
void ParserPly::FindElements()
{
  fVertices = fFaces = nullptr;
  for (const ply::Element& e : fHeader.elements) {
    if (fVertices == nullptr && e.name == ply::kVertexElement)
      fVertices = &e;
    else if (fFaces == nullptr && e.name == ply::kFaceElement && e.Find(ply::Role::kIndices))
      fFaces = &e;
  }
  if (fVertices == nullptr)
    FailAt(fHeader.bodyOffset, QEV_ERR_MISMATCH_TOKEN, "the header declares no vertex element");
  for (ply::Role role : {ply::Role::kX, ply::Role::kY, ply::Role::kZ}) {
    if (fVertices->Find(role) == nullptr) {
      const char* names = "xyz";
      std::string text = "line " + std::to_string(fVertices->line)
                         + ": the vertex element has no property '"
                         + names[int(role) - int(ply::Role::kX)] + "'";
      FailAt(fHeader.bodyOffset, QEV_ERR_MISMATCH_TOKEN, text);
    }
  }
  fPointCloud = fFaces == nullptr || fFaces->count == 0;
}

// Every element's records need some bytes: together they may not need more
// than the body holds. Nothing is sized from a count before this.
void ParserPly::CheckCounts()
{
  uint64 size = GetInputSize();
  uint64 left = size > fHeader.bodyOffset ? size - fHeader.bodyOffset : 0;
  bool text = fHeader.encoding == ply::Encoding::kAscii;
  // A last number needs no blank after it.
  uint64 room = text ? left + 1 : left;
  for (const ply::Element& e : fHeader.elements) {
    uint64 bytes = text ? e.MinNumbers() * ply::kAsciiNumberBytes : e.MinBinaryBytes();
    RecordRoom fits(int64(std::min<uint64>(room, std::numeric_limits<int64>::max())), int64(bytes));
    if (!fits.Holds(int64(std::min<uint64>(e.count, std::numeric_limits<int64>::max())))) {
      std::string what = "'" + e.name + "' records";
      FailAt(fHeader.bodyOffset, QEV_ERR_BAD_VALUE,
             "line " + std::to_string(e.line) + ": " + fits.Refusal(what.c_str(), int64(e.count)));
    }
    room -= e.count * bytes;
  }
  for (const ply::Element* e : {fVertices, fFaces})
    if (e != nullptr && e->count > uint64(std::numeric_limits<int32>::max()))
      FailAt(
          fHeader.bodyOffset, QEV_ERR_BAD_VALUE,
          "line " + std::to_string(e->line) + ": more than 2147483647 '" + e->name + "' records");
}

// The lists are sized from the checked counts. Faces of fewer than three
// corners are dropped, so a face kept needs at least its count and three
// indices: the face list is sized from what the body can hold of those.
void ParserPly::SetupObject()
{
  int32 vertices = int32(fVertices->count);
  int32 faces = 0;
  if (!fPointCloud) {
    const ply::Property* list = fFaces->Find(ply::Role::kIndices);
    uint64 useful = fHeader.encoding == ply::Encoding::kAscii
                        ? 4 * ply::kAsciiNumberBytes
                        : ply::SizeOf(list->countType) + 3 * ply::SizeOf(list->type);
    uint64 left = GetInputSize() - fHeader.bodyOffset;
    faces = int32(std::min<uint64>(fFaces->count, left / useful + 1));
  }
  fObject = NewObject(scene->name, fPointCloud ? 0 : vertices, 0, faces, 0);
  if (faces > 0)
    Prefault(fObject->faces[0], size_t(faces) * sizeof(pFace));
  if (fPointCloud)
    fObject->linePoints.Assign(vertices, pPoint3(0, 0, 0));
  else
    fObject->vertices->Assign(vertices, pPoint3(0, 0, 0));
  if (fPointCloud)
    return;
  const ply::Element& v = *fVertices;
  if (v.Find(ply::Role::kNx) && v.Find(ply::Role::kNy) && v.Find(ply::Role::kNz)) {
    fObject->normals->Assign(vertices, pVector3(0, 0, 0));
    fObject->givenNormals = true;
  }
  if (v.Find(ply::Role::kS) && v.Find(ply::Role::kT))
    fObject->texPoints.Assign(vertices, pTexPoint(0, 0, 0, 1));
  bool faceColors = fFaces->Find(ply::Role::kRed) != nullptr;
  if (!faceColors && v.Find(ply::Role::kRed))
    fVertexColors.assign(size_t(vertices), 0xFFFFFFFFu);
}

void ParserPly::MakeDots()
{
  int32 n = fObject->linePoints.CountItems();
  fObject->dots.Assign(n, 0);
  int32* dots = fObject->dots.Items();
  for (int32 i = 0; i < n; i++)
    dots[i] = i;
}

// Faces that waited for their vertices' colours take the first corner's.
void ParserPly::ColourFaces()
{
  if (fVertexColors.empty())
    return;
  pFacesArray& faces = fObject->faces;
  for (int32 i = 0; i < faces.CountItems(); i++) {
    pFace* face = faces[i];
    face->material = MaterialFor(fVertexColors[size_t((*face)[0])]);
  }
}

pMaterial* ParserPly::DefaultMaterial()
{
  if (fDefault == nullptr) {
    fDefault = NewMaterial("default material");
    if (!fHeader.textureFile.empty())
      fDefault->SetTextureName(fHeader.textureFile.c_str());
  }
  return fDefault;
}

// One material per colour, named after it; a colour of no alpha is opaque.
pMaterial* ParserPly::MaterialFor(uint32 rgba)
{
  auto [entry, added] = fColorMaterials.try_emplace(rgba, nullptr);
  if (!added)
    return entry->second;
  uint32 r = rgba >> 24, g = (rgba >> 16) & 255, b = (rgba >> 8) & 255, a = rgba & 255;
  char name[32];
  if (a == 255)
    std::snprintf(name, sizeof(name), "color #%02x%02x%02x", r, g, b);
  else
    std::snprintf(name, sizeof(name), "color #%02x%02x%02x%02x", r, g, b, a);
  pMaterial* m = NewMaterial(name, pSpectra(float(r) / 255, float(g) / 255, float(b) / 255));
  m->opacity = float(a) / 255;
  if (!fHeader.textureFile.empty())
    m->SetTextureName(fHeader.textureFile.c_str());
  entry->second = m;
  return m;
}
