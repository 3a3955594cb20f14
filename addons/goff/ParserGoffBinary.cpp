// The binary form, as Geomview writes it: after the header line, big-endian
// 32-bit integers and floats. The counts, then each vertex's floats, then
// each face: its corner count, its corners, its colour's number count (0 to
// 4) and those numbers as floats.
#include "addons/contract/RecordRoom.h"
#include "addons/goff/LexerGoff.h"
#include "addons/goff/ParserGoff.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr int32 kMostVertexNumbers = 4 + 3 + goff::kMostColorNumbers + 2;
// Corners are read this many at a time, so the window stays small.
constexpr int32 kCornerRun = 256;

float FloatOf(uint32 word)
{
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

}  // namespace

void ParserGoff::ReadBinaryHeaderRest()
{
  fNextCheck = 0;
  if (fKeyword.dimension) {
    int32 dimension = ReadWord("the dimension");
    if (dimension != goff::kDimension) {
      std::string text = "offset " + std::to_string(fLexer->GetPosition() - goff::kWordBytes)
                         + ": dimension: expected 3, found " + std::to_string(dimension);
      throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
    }
  }
  uint32 counts[3];
  ReadWords(counts, 3, "the vertex, face and edge counts");
  CheckCounts(int32(counts[0]), int32(counts[1]));
}

void ParserGoff::ReadBinaryVertices()
{
  int32 all = goff::VertexNumbers(fKeyword);
  uint32 words[kMostVertexNumbers];
  float numbers[kMostVertexNumbers];
  for (long i = 0; i < fVertexCount; i++) {
    CheckBinaryRead();
    ReadWords(words, all, "a vertex");
    for (int32 k = 0; k < all; k++)
      numbers[k] = FloatOf(words[k]);
    AddVertex(numbers, fKeyword.colors ? goff::kMostColorNumbers : 0);
  }
}

// As in the text form, faces missing at the very end are let go.
void ParserGoff::ReadBinaryFaces()
{
  for (long face = 0; face < fFaceCount; face++) {
    CheckBinaryRead();
    fFacePlace = fLexer->GetPosition();
    if (uint64(fFacePlace) >= fLexer->GetInputSize()) {
      fMissingFaces = fFaceCount - face;
      return;
    }
    int32 count = ReadWord("a face's corner count");
    int64 left = int64(fLexer->GetInputSize()) - fLexer->GetPosition();
    if (count < 0 || int64(count) * goff::kWordBytes > left) {
      RecordRoom room(left, goff::kWordBytes);
      std::string text = "offset " + std::to_string(fFacePlace) + ": face " + std::to_string(face)
                         + ": corner count: " + room.Refusal("corners", count);
      throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
    }
    // The colour's number count rides in behind the corners.
    fCorners.resize(size_t(count) + 1);
    uint32* corners = reinterpret_cast<uint32*>(fCorners.data());
    for (int32 at = 0; at <= count; at += kCornerRun)
      ReadWords(corners + at, std::min(kCornerRun, count + 1 - at),
                "a face's corners and colour count");
    int32 numbers = fCorners[size_t(count)];
    fCorners.resize(size_t(count));
    for (int32& corner : fCorners)
      corner = corner >= 0 && corner < fVertexCount ? corner : -1;
    if (numbers < 0 || numbers > goff::kMostColorNumbers) {
      std::string text = "offset " + std::to_string(fLexer->GetPosition() - goff::kWordBytes)
                         + ": face " + std::to_string(face)
                         + ": colour count: expected 0 to 4, found " + std::to_string(numbers);
      throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
    }
    Color color;
    uint32 words[goff::kMostColorNumbers];
    ReadWords(words, numbers, "a face's colour");
    color.count = numbers;
    for (int32 k = 0; k < numbers; k++)
      color.numbers[k] = FloatOf(words[k]);
    AddFace(face, color);
  }
}

void ParserGoff::ReadWords(uint32* words, int32 count, const char* what)
{
  if (fLexer->ReadBigWords(words, count))
    return;
  int64 position = fLexer->GetPosition();
  std::string where = "offset " + std::to_string(position);
  throw QEVendOfInput(where.c_str(), what, uint64(count) * goff::kWordBytes,
                      uint64(int64(fLexer->GetInputSize()) - position));
}

int32 ParserGoff::ReadWord(const char* what)
{
  uint32 word;
  ReadWords(&word, 1, what);
  return int32(word);
}

// The token scan reports progress and charges the scene as it reads; the
// binary reads do it here.
void ParserGoff::CheckBinaryRead()
{
  uint64 position = uint64(fLexer->GetPosition());
  if (position < fNextCheck)
    return;
  fNextCheck =
      GetMonitor().Check(position, fLexer->GetInputSize(), fLexer->GetBufferedInput()->Stride());
}
