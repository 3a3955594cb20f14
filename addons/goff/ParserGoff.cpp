/*
 * Builds one object from an OFF file: the keyword settles which numbers a vertex has, the header
 * gives the counts, and all vertices are read before the faces that index them. The text and
 * binary readers both hand their numbers to AddVertex and AddFace, the latter taking its corners
 * from fCorners. MakeObject has to follow the header, since it sizes the lists by the counts and
 * resets what an earlier parse left. Faces that cannot be built are tallied by reason and traced
 * at the end, without failing the parse.
 */
#include "addons/goff/ParserGoff.h"

#include "addons/contract/RecordRoom.h"
#include "addons/goff/LexerGoff.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string>
#include <string_view>

namespace {

const ReaderFrameValues kFrame{.ambientGrey = 0.6f, .traceFlags = 620};

}  // namespace

// A smaller buffer request is raised to 1024. The lexer is also kept under its own type, because
// the readers call methods that only LexerGoff declares.
ParserGoff::ParserGoff(int32 bufferSize) : fLexer(new LexerGoff(std::max<int32>(bufferSize, 1024)))
{
  SetLexer(fLexer);
}

// A file is ours when its first word, after any blank and comment lines,
// is one of the OFF keywords.
int32 ParserGoff::_CheckInput()
{
  return Silently([this] { return ReadKeyword() ? QEV_OK : QEV_ERR_WRONG_FORMAT; });
}

int32 ParserGoff::_Parse()
{
  BeginScene(kFrame);
  // Besides testing the word, this sets fKeyword and leaves the lexer right behind the keyword,
  // where ReadHeader goes on.
  if (!ReadKeyword())
    return QEV_ERR_WRONG_FORMAT;
  ReadHeader();
  MakeObject();
  TraceHeader();
  if (fBinary) {
    ReadBinaryVertices();
    ReadBinaryFaces();
  } else {
    ReadTextVertices();
    ReadTextFaces();
  }
  TraceDropped(fOutside, "a vertex index outside the vertices");
  TraceDropped(fInfinity, "a vertex at infinity (w = 0)");
  TraceDropped(fEmpty, "no vertices");
  if (fMissingFaces > 0)
    Trace() << "the file ends after " << fFaceCount - fMissingFaces << " of its " << fFaceCount
            << " faces" << QEVbufferEol;
  return FinishScene(kFrame);
}

// A file named *.off may leave the keyword out, as Geomview allows: it then
// starts with the counts of plain OFF.
bool ParserGoff::ReadKeyword()
{
  fNoKeyword = false;
  if (!fLexer->SkipToWord(goff::kHeadBytes))
    return false;
  // One character more than the longest keyword, so that whatever is joined to a keyword still
  // shows.
  std::string word = fLexer->PeekWord(goff::kLongestKeyword + 1);
  size_t length = 0;
  if (!goff::ParseKeyword(word, fKeyword, length)) {
    fKeyword = goff::Keyword();
    // Nothing is taken here, so ReadHeader starts at the vertex count.
    fNoKeyword = NamedOff() && fLexer->CountsLineFollows();
    return fNoKeyword;
  }
  // A digit may touch the keyword: in "OFF8 6 12" three characters are skipped and 8 is left as
  // the vertex count. Another character there, as in "OFFx", refuses the file.
  if (length < word.size() && !std::isdigit(static_cast<unsigned char>(word[length])))
    return false;
  fLexer->SkipChars(length);
  return true;
}

bool ParserGoff::NamedOff() const
{
  std::string_view name = fLexer->GetInputName();
  std::string_view suffix = goff::kSuffix;
  // A name that is nothing but the suffix does not count.
  if (name.size() <= suffix.size())
    return false;
  name.remove_prefix(name.size() - suffix.size());
  // Only the name is lowered, so kSuffix itself has to be in lower case.
  for (size_t i = 0; i < suffix.size(); i++)
    if (std::tolower(static_cast<unsigned char>(name[i])) != suffix[i])
      return false;
  return true;
}

// "BINARY" after the keyword makes everything after the header line binary.
void ParserGoff::ReadHeader()
{
  fBinary = false;
  // The word must stand on the keyword's own line. Peeking one character beyond its length keeps a
  // longer word that merely begins with it from matching.
  if (!fNoKeyword && fLexer->MoreOnLine()
      && fLexer->PeekWord(goff::kBinary.size() + 1) == goff::kBinary) {
    fLexer->SkipChars(goff::kBinary.size());
    fLexer->SkipLine();
    fBinary = true;
  }
  if (fBinary)
    ReadBinaryHeaderRest();
  else
    ReadTextHeaderRest();
}

// The counts size the lists: together they may not promise more than the
// rest of the input can hold.
void ParserGoff::CheckCounts(long vertices, long faces)
{
  int32 numbers = goff::VertexNumbers(fKeyword);
  // The least a vertex can take. A text colour may leave out alpha, hence one number less: with
  // positions and colours only, 7 - 1 = 6 numbers of 2 bytes make 12, against 7 * 4 = 28 in
  // binary.
  int64 vertexBytes =
      fBinary ? numbers * goff::kWordBytes : (numbers - fKeyword.colors) * goff::kTextNumberBytes;
  int64 faceBytes = fBinary ? goff::kBinaryFaceBytes : goff::kTextFaceBytes;
  RequireRoom(*fLexer, "vertex count", vertices, vertexBytes);
  // Corners are held as int32, so the counts must stay within that type.
  const long most = std::numeric_limits<int32>::max() - 1;
  if (vertices > most || faces > most)
    throw QEVparserException(QEV_ERR_BAD_VALUE, "vertex or face count: more than a list can hold");
  // Faces get only what the vertices leave: with 1000 bytes to go and 50 vertices of at least 6
  // bytes, 700 remain for them.
  RecordRoom room(int64(fLexer->GetInputSize()) - fLexer->GetPosition() - vertices * vertexBytes,
                  faceBytes);
  if (!room.Holds(faces)) {
    std::string text = "face count: expected 0 to " + std::to_string(room.most) + " (what the "
                       + std::to_string(room.left) + " bytes after the vertices can hold), found "
                       + std::to_string(faces);
    throw QEVparserException(QEV_ERR_BAD_VALUE, text.c_str());
  }
  fVertexCount = vertices;
  fFaceCount = faces;
}

void ParserGoff::MakeObject()
{
  fObject = NewObject(scene->name, fVertexCount, 0, fFaceCount, 0);
  if (fKeyword.normals) {
    fObject->normals->SetAlloc(fVertexCount, 0);
    fObject->givenNormals = true;
  }
  if (fKeyword.textures)
    fObject->texPoints.SetAlloc(fVertexCount, 0);
  fDefault = NewMaterial("default material");
  fCorners.clear();
  fVertexColors.clear();
  if (fKeyword.colors)
    fVertexColors.reserve(size_t(fVertexCount));
  fKept.clear();
  if (fKeyword.homogeneous)
    fKept.reserve(size_t(fVertexCount));
  fLinePoints.clear();
  fColors.clear();
  // MaterialOfKey trusts a remembered pointer when its key matches, so one from an earlier parse
  // must not survive. The keys can stay, as a null pointer keeps them from being compared.
  fLastMaterials[0] = fLastMaterials[1] = nullptr;
  fColorMap.clear();
  fOutside = fInfinity = fEmpty = Dropped();
  fMissingFaces = 0;
}

void ParserGoff::TraceHeader()
{
  std::string keyword = std::string(fKeyword.textures ? "ST" : "") + (fKeyword.colors ? "C" : "")
                        + (fKeyword.normals ? "N" : "") + (fKeyword.homogeneous ? "4" : "")
                        + (fKeyword.dimension ? "n" : "") + "OFF";
  Trace() << keyword.c_str()
          << (fBinary      ? " BINARY"
              : fNoKeyword ? " (no keyword)"
                           : "")
          << ": " << fVertexCount << " vertices, " << fFaceCount << " faces" << QEVbufferEol;
}

void ParserGoff::TraceDropped(const Dropped& dropped, const char* why)
{
  if (dropped.count == 0)
    return;
  // The place is a byte offset or a line number, as the reader in use stored it in fFacePlace.
  Trace() << dropped.count << (dropped.count == 1 ? " face" : " faces") << " dropped, " << why
          << " (the first: face " << dropped.face << (fBinary ? ", offset " : ", line ")
          << dropped.place << ')' << QEVbufferEol;
}

// Numbers in file order: the position (and w), the normal, the colour
// (colorNumbers of them) and the texture coordinates, as the keyword has
// them.
void ParserGoff::AddVertex(const float* numbers, int32 colorNumbers)
{
  const float* n = numbers;
  pPoint3 p(n[0], n[1], n[2]);
  n += 3;
  if (fKeyword.homogeneous) {
    float w = *n++;
    if (w == 0.0f) {
      // Returning here also skips the normal, colour and texture point, so those lists stay in
      // step with the vertices. Three vertices with w of 1, 0 and 2 leave 0, -1, 1 in fKept.
      fKept.push_back(-1);
      return;
    }
    // Must come before AddItem: the count now is the index the vertex is about to get.
    fKept.push_back(fObject->vertices->CountItems());
    // (2, 4, 6) with w = 2 becomes (1, 2, 3).
    if (w != 1.0f)
      p = pPoint3(p.x / w, p.y / w, p.z / w);
  }
  fObject->vertices->AddItem(p);
  if (fKeyword.normals) {
    fObject->normals->AddItem(pVector3(n[0], n[1], n[2]));
    n += 3;
  }
  if (fKeyword.colors) {
    Color color;
    std::copy(n, n + colorNumbers, color.numbers);
    color.count = colorNumbers;
    fVertexColors.push_back(PackColor(color));
    // Moves by the numbers actually given, three or four, so that the texture coordinates are
    // found right behind them.
    n += colorNumbers;
  }
  if (fKeyword.textures)
    fObject->texPoints.AddItem(pTexPoint(n[0], n[1], 0.0f, 1.0f));
}

// Corners outside the vertices were read as -1.
void ParserGoff::AddFace(int64 face, const Color& color)
{
  int32 count = int32(fCorners.size());
  int32* corners = fCorners.data();
  // All corners are checked before fKept is indexed with them, as -1 would reach outside it.
  for (int32 i = 0; i < count; i++) {
    if (corners[i] < 0) {
      Drop(fOutside, face);
      return;
    }
  }
  if (fKeyword.homogeneous) {
    for (int32 i = 0; i < count; i++) {
      // Rewrites fCorners in place from the file's numbering to the object's. MaterialOfVertices
      // relies on this, because fVertexColors has no entry for a vertex at infinity.
      corners[i] = fKept[size_t(corners[i])];
      if (corners[i] < 0) {
        Drop(fInfinity, face);
        return;
      }
    }
  }
  switch (count) {
    case 0:
      Drop(fEmpty, face);
      return;
    // Dots and lines return before a material is chosen, so a colour given with them has no
    // effect.
    case 1:
      AddDot(corners[0]);
      return;
    case 2:
      AddLine(corners[0], corners[1]);
      return;
  }
  // MaterialOf returns null for two numbers or an unusable map index; such a face is then treated
  // like one without a colour.
  pMaterial* material = color.count > 0 ? MaterialOf(color) : nullptr;
  if (material == nullptr)
    material = fKeyword.colors ? MaterialOfVertices() : fDefault;
  if (count == 3)
    fObject->faces.AddItem(pFace(material, corners[0], corners[1], corners[2]));
  else
    fObject->faces.AddItem(pFace(material, count, corners));
}

void ParserGoff::Drop(Dropped& dropped, int64 face)
{
  // Only the first drop for a reason records its face and place; later ones just raise the count.
  if (dropped.count++ == 0) {
    dropped.face = face;
    dropped.place = fFacePlace;
  }
}

void ParserGoff::AddDot(int32 vertex)
{
  // The header does not tell how many faces are dots, so the list is set up when the first one
  // comes.
  if (!fObject->dots.IsAllocated())
    fObject->dots.SetAlloc(16, 0);
  fObject->dots.AddItem(LinePointOf(vertex));
}

void ParserGoff::AddLine(int32 first, int32 second)
{
  if (!fObject->lines.IsAllocated())
    fObject->lines.SetAlloc(16, 0);
  // Taken in its own statement because C++ leaves the order of argument evaluation open, and each
  // call may append a point. This way the first end is numbered first.
  int32 a = LinePointOf(first);
  fObject->lines.AddItem(pSegment(a, LinePointOf(second)));
}

// Dots and lines index a point list of their own: each vertex they use is
// copied there once.
int32 ParserGoff::LinePointOf(int32 vertex)
{
  // Sized on first use, which works because no vertex is added once faces are being read.
  if (fLinePoints.empty())
    fLinePoints.assign(size_t(fObject->vertices->CountItems()), -1);
  if (!fObject->linePoints.IsAllocated())
    fObject->linePoints.SetAlloc(16, 0);
  // The reference lets the new index be stored in place; only linePoints grows below, not
  // fLinePoints. After a line from vertex 5 to 7 takes points 0 and 1, a dot at 5 gets point 0
  // again.
  int32& point = fLinePoints[size_t(vertex)];
  if (point < 0) {
    point = fObject->linePoints.CountItems();
    fObject->linePoints.AddItem((*fObject->vertices)[vertex]);
  }
  return point;
}
