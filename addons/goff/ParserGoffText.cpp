// The text form: numbers separated by blanks, "#" comments anywhere.
#include "addons/contract/RecordRoom.h"
#include "addons/goff/LexerGoff.h"
#include "addons/goff/ParserGoff.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace {

// A vertex's numbers: at most a position and w, a normal, a colour and
// texture coordinates.
constexpr int32 kMostVertexNumbers = 4 + 3 + goff::kMostColorNumbers + 2;
// Up to this many vertices, indices read as floats are exact.
constexpr long kExactFloatIndices = long(1) << 24;
constexpr int32 kCornerRun = 64;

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
      AddVertex(numbers, 0);
      continue;
    }
    LexFloats(numbers, beforeColor + 3);
    AddVertex(numbers, ReadTextVertexColor(numbers + beforeColor + 3));
  }
}

// A vertex colour takes four numbers, or three when the vertex's line ends
// after them (and the texture coordinates): many writers leave alpha out.
// Reads what follows the colour's first three; returns how many it has.
int32 ParserGoff::ReadTextVertexColor(float* rest)
{
  int32 count = goff::kMostColorNumbers;
  if (!fKeyword.textures) {
    if (!fLexer->MoreOnLine())
      count = 3;
  } else {
    if (fLexer->WordsOnLine(3) == 2)
      count = 3;
  }
  LexFloats(rest, count - 3 + (fKeyword.textures ? 2 : 0));
  return count;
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
    // A count of one digit, most faces', is read with the corners in one run.
    int c = fLexer->CurrentChar();
    int32 count;
    if (c >= '1' && c <= '9' && fLexer->GetCharCode(fLexer->CharAt(1)) == QEV_CLASS_BLANK
        && fVertexCount <= kExactFloatIndices) {
      count = c - '0';
      float values[10];
      LexFloats(values, count + 1);
      fFacePlace = fLexer->GetLineNumber();
      fCorners.resize(size_t(count));
      StoreCorners(values + 1, count);
    } else {
      count = ReadTextCornerCount();
      fFacePlace = fLexer->GetLineNumber();
      ReadTextCorners(count);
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

// Indices read as floats, the fast way, name a vertex exactly while the
// vertices are fewer than 2^24: a larger index, rounded, names none either.
// Checked as read: an index beyond 32 bits must not wrap into the list.
void ParserGoff::ReadTextCorners(int32 count)
{
  fCorners.resize(size_t(count));
  int32* corners = fCorners.data();
  if (fVertexCount > kExactFloatIndices) {
    for (int32 i = 0; i < count; i++) {
      long index;
      LexInt(index);
      corners[i] = index >= 0 && index < fVertexCount ? int32(index) : -1;
    }
    return;
  }
  float values[kCornerRun];
  for (int32 at = 0; at < count; at += kCornerRun) {
    int32 run = std::min(kCornerRun, count - at);
    LexFloats(values, run);
    StoreCorners(values, run, at);
  }
}

void ParserGoff::StoreCorners(const float* values, int32 count, int32 at)
{
  int32* corners = fCorners.data() + at;
  for (int32 i = 0; i < count; i++) {
    float v = values[i];
    int32 index = v >= 0.0f && v < float(kExactFloatIndices) ? int32(v) : -1;
    if (index >= 0 && float(index) != v)
      NotAnIndex(v);
    corners[i] = index < fVertexCount ? index : -1;
  }
}

void ParserGoff::NotAnIndex(float value)
{
  char text[80];
  std::snprintf(text, sizeof text, "corner: expected a vertex index, found %g", double(value));
  throw QEVparserException(QEV_ERR_MISMATCH_LITERAL, text);
}

// The rest of the face's line: up to four numbers, any more passed over.
void ParserGoff::ReadTextFaceColor(Color& color)
{
  int32 read = 0;
  do {
    float value;
    LexFloat(value);
    if (read < goff::kMostColorNumbers)
      color.numbers[read] = value;
    read++;
  } while (fLexer->MoreOnLine());
  color.count = std::min(read, goff::kMostColorNumbers);
}

// The count sizes what is read next: no more corners than the rest of the
// input can hold.
int32 ParserGoff::ReadTextCornerCount()
{
  static_assert(goff::kTextNumberBytes == 2);
  long count;
  LexInt(count);
  int64 left = int64(fLexer->GetInputSize()) - fLexer->GetPosition();
  if (count < 0 || count > left / 2)
    RequireRoom(*fLexer, "corner count", count, goff::kTextNumberBytes);
  if (count > std::numeric_limits<int32>::max())
    throw QEVparserException(QEV_ERR_BAD_VALUE, "corner count: more than a face can hold");
  return int32(count);
}
