#include "addons/stl/ParserStl.h"

#include "addons/stl/ParserStlText.h"
#include "addons/stl/StlColors.h"
#include "addons/stl/StlFormat.h"
#include "addons/stl/StlJoin.h"

#include <sys/mman.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const ReaderFrameValues kFrame{
    .sizes = kBinaryReaderSizes, .ambientGrey = 0.6f, .traceFlags = 1068};

// Facets read and joined at once: a block of a few megabytes.
const uint32 kBlockFacets = 65536;

// Has the kernel map the pages of a large block about to be filled at
// once: faster than a fault at each page. A hint only, with no effect on
// kernels that do not know it; the block's content is not touched.
void Prefault(void* start, size_t bytes)
{
  const uintptr_t page = 4096;
  uintptr_t from = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
  if (to > from)
    madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

static_assert(sizeof(pPoint3) == 3 * sizeof(float), "corners are copied as floats");

// n little-endian floats from the file.
void CopyFloats(float* to, const unsigned char* from, size_t n)
{
  std::memcpy(to, from, n * sizeof(float));
  if constexpr (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__) {
    for (size_t i = 0; i < n; i++) {
      uint32 bits;
      std::memcpy(&bits, &to[i], sizeof(bits));
      bits = __builtin_bswap32(bits);
      std::memcpy(&to[i], &bits, sizeof(bits));
    }
  }
}

// The header as text for the trace: up to its first NUL, bytes that are
// not printable ASCII (a Magics colour among them) shown as dots.
std::string HeaderText(const unsigned char* header)
{
  std::string text;
  for (int32 i = 0; i < stl::kHeaderSize && header[i] != 0; i++)
    text += header[i] < 32 || header[i] >= 127 ? '.' : char(header[i]);
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

int ByteLevel(float c)
{
  return int(c * 255.0f + 0.5f);
}

}  // namespace

ParserStl::ParserStl(int32 bufferSize)
    : ReaderParser<QEVbinParser>(bufferSize),
      fText(std::make_unique<ParserStlText>(bufferSize, this))
{
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
}

ParserStl::~ParserStl() = default;

void ParserStl::Abort()
{
  QEVparser::Abort();
  fText->Abort();
}

int32 ParserStl::_CheckInput()
{
  return ReadForm() == StlForm::kNone ? QEV_ERR_WRONG_FORMAT : QEV_OK;
}

int32 ParserStl::_Parse()
{
  SorvaneParser::Reset();
  StlForm form = ReadForm();
  if (form == StlForm::kNone)
    return QEV_ERR_WRONG_FORMAT;
  BeginScene(kFrame);
  fDefault = nullptr;
  fColorMaterials.clear();
  fColorsUsed = 0;
  fCounts = StlFacetCounts();
  if (form == StlForm::kAscii) {
    int32 result = ReadAscii();
    if (result != QEV_OK)
      return result;
  } else {
    ReadBinary();
  }
  return FinishScene(kFrame);
}

// The head of the file, then back to its start.
StlForm ParserStl::ReadForm()
{
  unsigned char head[stl::kCheckBytes];
  uint64 size = GetInputSize();
  size_t length = size_t(std::min<uint64>(size, sizeof(head)));
  ReadBytes(head, length);
  GetInput()->Rewind();
  return DetectStlForm(head, length, size);
}

// A count the file has no room for fails where the first facet it cannot
// hold starts; bytes after the last facet are left.
void ParserStl::ReadBinary()
{
  unsigned char header[stl::kHeaderSize];
  ReadBytes(header, sizeof(header));
  uint32 count;
  ReadInt32(count);
  StlColors colors(header);
  TraceHeader(header, count, colors);
  uint64 left = GetInput()->Remaining();
  uint64 whole = left / uint64(stl::kFacetSize);
  if (count > whole) {
    SkipBytes(int64(whole * uint64(stl::kFacetSize)));
    std::string what = "facet " + std::to_string(whole + 1) + " of " + std::to_string(count);
    throw QEVendOfInput("ReadFacets", what.c_str(), uint64(stl::kFacetSize),
                        left - whole * uint64(stl::kFacetSize));
  }
  ReadFacets(count, colors);
  uint64 trailing = left - uint64(count) * uint64(stl::kFacetSize);
  if (trailing > 0)
    Trace() << "*** " << trailing << " bytes after the last facet ignored" << QEVbufferEol;
  TraceFacetCounts(Trace(), fCounts);
  TraceColors(colors);
}

// Each block is read and its facets decoded and checked, then the kept
// facets' corners are joined and their faces made.
void ParserStl::ReadFacets(uint32 count, const StlColors& colors)
{
  pObject* object = nullptr;
  size_t blockFacets = std::min(count, kBlockFacets);
  fBlock.resize(blockFacets * size_t(stl::kFacetSize));
  fCorners.resize(3 * blockFacets);
  fIndices.resize(3 * blockFacets);
  fMaterials.resize(blockFacets);
  StlJoin join;
  for (uint32 done = 0; done < count;) {
    uint32 n = std::min(count - done, kBlockFacets);
    ReadBytes(fBlock.data(), size_t(n) * size_t(stl::kFacetSize));
    size_t kept = 0;
    for (uint32 i = 0; i < n; i++) {
      const unsigned char* p = fBlock.data() + size_t(i) * size_t(stl::kFacetSize);
      float normal[3];
      pPoint3* corners = &fCorners[3 * kept];
      CopyFloats(normal, p, 3);
      CopyFloats(&corners[0].x, p + 12, 9);
      if (!KeepFacet(normal, corners, 3, fCounts))
        continue;
      int32 key = colors.Key(uint16(p[48] | p[49] << 8));
      fMaterials[kept++] = key < 0 ? DefaultMaterial(&colors) : ColorMaterial(colors, key);
    }
    done += n;
    if (kept == 0)
      continue;
    if (object == nullptr) {
      object = NewFacetsObject(count);
      join.Start(object->vertices, object->vertices->Capacity());
    }
    join.Join(fCorners.data(), 3 * kept, fIndices.data());
    pFacesArray& faces = object->faces;
    const int32* index = fIndices.data();
    for (size_t f = 0; f < kept; f++, index += 3)
      faces.AddItem(pFace(fMaterials[f], index[0], index[1], index[2]));
  }
  std::vector<unsigned char>().swap(fBlock);
  std::vector<pPoint3>().swap(fCorners);
  std::vector<int32>().swap(fIndices);
  std::vector<pMaterial*>().swap(fMaterials);
  if (object == nullptr && count > 0)
    Trace() << "*** no facet to draw: no object" << QEVbufferEol;
}

// The lists are made for all the facets at once, and their pages mapped,
// when the load's memory budget has room for them; otherwise they grow as
// they fill, and the budget ends the load once the scene outgrows it.
pObject* ParserStl::NewFacetsObject(uint32 count)
{
  // Closed meshes have about half as many vertices as facets.
  uint64 vertices = uint64(count) / 2 + 8;
  uint64 bytes = uint64(count) * sizeof(pFace) + vertices * sizeof(pPoint3);
  if (count > uint32(INT32_MAX) || bytes > SorvaneParser::LoadLimit())
    return NewObject(InputName(), 1024, 0, 1024, 0);
  pObject* object = NewObject(InputName(), long(vertices), 0, long(count), 0);
  Prefault(object->faces[0], size_t(count) * sizeof(pFace));
  Prefault(&(*object->vertices)[0], size_t(vertices) * sizeof(pPoint3));
  return object;
}

void ParserStl::TraceHeader(const unsigned char* header, uint32 count, const StlColors& colors)
{
  Trace() << "binary, header '" << HeaderText(header).c_str() << "'" << QEVbufferEol;
  Trace() << count << " facets" << QEVbufferEol;
  if (!colors.IsMagics())
    return;
  Trace() << "Magics colours, part colour ";
  SorvaneParser::Output(Trace(), colors.PartDiffuse());
  if (colors.HasPartMaterial()) {
    Trace() << ", specular ";
    SorvaneParser::Output(Trace(), colors.PartSpecular());
    Trace() << ", ambient ";
    SorvaneParser::Output(Trace(), colors.PartAmbient());
  }
  Trace() << QEVbufferEol;
}

void ParserStl::TraceColors(const StlColors& colors)
{
  if (fColorsUsed > 0)
    Trace() << fColorsUsed << " facet colours ("
            << (colors.IsMagics() ? "Magics" : "VisCAM and SolidView") << ")" << QEVbufferEol;
}

// The text parser shares the scene and the outputs; its error line, if
// any, is already written when it returns.
int32 ParserStl::ReadAscii()
{
  fText->Share(scene, DefaultMaterial(nullptr));
  fText->SetAppliInterface(GetAppliInterface());
  int32 result = fText->SetInput(GetLexer()->GetInputRef(), GetInputOption());
  if (result == QEV_OK) {
    // An abort asked before the text parser took its input reaches it too.
    if (IsAborted())
      fText->Abort();
    result = fText->Parse();
  }
  fText->Terminate();
  fText->Share(nullptr, nullptr);
  GetErrorOutput()->SetHeader(GetInputName(), nullptr, GetInput()->PositionPointer());
  // Memory ran out or the budget was passed: what was built goes at once.
  if (result == QEV_ERR_NO_MEMORY)
    SorvaneParser::Reset();
  return result;
}

// The part's colour when the header gives one.
pMaterial* ParserStl::DefaultMaterial(const StlColors* colors)
{
  if (fDefault != nullptr)
    return fDefault;
  fDefault = NewMaterial("default material");
  if (colors != nullptr && colors->HasPartColor()) {
    fDefault->diffuse = colors->PartDiffuse();
    if (colors->HasPartMaterial()) {
      fDefault->specular = colors->PartSpecular();
      fDefault->ambient = colors->PartAmbient();
    }
  }
  return fDefault;
}

pMaterial* ParserStl::ColorMaterial(const StlColors& colors, int32 key)
{
  if (fColorMaterials.empty())
    fColorMaterials.assign(size_t(stl::kColorMask) + 1, nullptr);
  pMaterial*& material = fColorMaterials[size_t(key)];
  if (material == nullptr) {
    pSpectra c = colors.Color(key);
    char name[32];
    std::snprintf(name, sizeof(name), "colour #%02x%02x%02x", ByteLevel(c.r), ByteLevel(c.g),
                  ByteLevel(c.b));
    material = NewMaterial(name, c);
    fColorsUsed++;
  }
  return material;
}
