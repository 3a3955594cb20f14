// The text form: numbers separated by blanks, "#" comments anywhere.
#include "addons/contract/RecordRoom.h"
#include "addons/goff/LexerGoff.h"
#include "addons/goff/ParserGoff.h"

#include <limits>
#include <string>

namespace {

// A vertex's numbers: at most a position and w, a normal, a colour and
// texture coordinates.
constexpr int32 kMostVertexNumbers = 4 + 3 + goff::kMostColorNumbers + 2;

}  // namespace

// The dimension of nOFF, then the vertex, face and edge counts. The edge
// count is read when the counts' line gives it, and not used.
void ParserGoff::ReadTextHeaderRest()
{
  if (fKeyword.dimension) {
    long dimension;
    LexInt(dimension);
    if (dimension != goff::kDimension) {
      std::string text = "dimension: expected 3, found " + std::to_string(dimension);
      throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
    }
  }
  long vertices, faces;
  LexInt(vertices);
  LexInt(faces);
  if (fLexer->MoreOnLine()) {
    float edges;
    LexFloat(edges);
  }
  CheckCounts(vertices, faces);
}

void ParserGoff::ReadTextVertices()
{
  int32 all = goff::VertexNumbers(fKeyword);
  int32 beforeColor = goff::PositionNumbers(fKeyword) + (fKeyword.normals ? 3 : 0);
  float numbers[kMostVertexNumbers];
  for (long i = 0; i < fVertexCount; i++) {
    if (!fKeyword.colors) {
      LexFloats(numbers, all);
      AddVertex(numbers, 0, false);
      continue;
    }
    LexFloats(numbers, beforeColor);
    int32 colorNumbers;
    bool integers;
    ReadTextVertexColor(numbers + beforeColor, colorNumbers, integers);
    AddVertex(numbers, colorNumbers, integers);
  }
}

// A vertex colour takes four numbers, or three when the vertex's line ends
// after them (and the texture coordinates): many writers leave alpha out.
// Written as integers, one above 1, they count to 255.
void ParserGoff::ReadTextVertexColor(float* numbers, int32& count, bool& integers)
{
  int32 textures = fKeyword.textures ? 2 : 0;
  int32 most = goff::kMostColorNumbers + textures;
  bool integer[goff::kMostColorNumbers + 2];
  int32 read = 0;
  while (read < most && fLexer->MoreOnLine()) {
    LexFloat(numbers[read]);
    integer[read++] = fLexer->GetLiteralType() == QEV_LITERAL_INTEGER;
  }
  count = read == most - 1 ? most - 1 - textures : goff::kMostColorNumbers;
  for (; read < count + textures; read++) {
    LexFloat(numbers[read]);
    integer[read] = fLexer->GetLiteralType() == QEV_LITERAL_INTEGER;
  }
  integers = true;
  for (int32 i = 0; i < count; i++)
    integers = integers && integer[i];
}

// A file that ends where a face would start has fewer faces than its header
// says, as some writers count them: those it has are kept.
void ParserGoff::ReadTextFaces()
{
  Color none;
  for (long face = 0; face < fFaceCount; face++) {
    if (!fLexer->SkipToWord(std::numeric_limits<uint64>::max())) {
      fMissingFaces = fFaceCount - face;
      return;
    }
    long count = ReadTextCount("corner count", goff::kTextNumberBytes);
    fFacePlace = fLexer->GetLineNumber();
    fCorners.resize(size_t(count));
    for (long i = 0; i < count; i++) {
      long index;
      LexInt(index);
      // Checked as read: an index beyond 32 bits must not wrap into the list.
      fCorners[size_t(i)] = index >= 0 && index < fVertexCount ? int32(index) : -1;
    }
    if (!fLexer->MoreOnLine()) {
      AddFace(face, none);
      continue;
    }
    Color color;
    ReadTextFaceColor(color);
    AddFace(face, color);
  }
}

// The rest of the face's line: up to four numbers, any more passed over.
void ParserGoff::ReadTextFaceColor(Color& color)
{
  int32 read = 0;
  do {
    float value;
    LexFloat(value);
    if (read < goff::kMostColorNumbers) {
      color.numbers[read] = value;
      color.integers = color.integers && fLexer->GetLiteralType() == QEV_LITERAL_INTEGER;
    }
    read++;
  } while (fLexer->MoreOnLine());
  color.count = std::min(read, goff::kMostColorNumbers);
}

// A count that sizes what is read next: no more than the rest of the input
// can hold.
long ParserGoff::ReadTextCount(const char* what, int64 recordBytes)
{
  long count;
  LexInt(count);
  RequireRoom(*fLexer, what, count, recordBytes);
  return count;
}
