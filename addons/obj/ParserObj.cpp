/*
 * Recognises an OBJ file by its first statements, reads it into lists and builds the scene objects
 * once all of it is read. Positions, texture coordinates and normals go to lists for the whole
 * file, while faces, lines and points go to the current group and hold places in those lists. "o",
 * "g" and "s" only change the state that later faces take up. A face or line with a number out of
 * range is dropped with a trace line; a malformed statement throws and ends the load. Clear must
 * run before a new file, as this state lasts between statements.
 */
#include "addons/obj/ParserObj.h"

#include "addons/obj/LexerObj.h"
#include "addons/obj/ObjFormat.h"
#include "addons/obj/ObjStatement.h"
#include "qev/QEVparallel.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <climits>

namespace {

const ReaderFrameValues kFrame{.ambientGrey = 0.6f,
                               .traceFlags = SORVANE_TRACE_LIGHTS | SORVANE_TRACE_MATERIALS
                                             | SORVANE_TRACE_OBJECT_BOUNDS | SORVANE_TRACE_DOTS
                                             | SORVANE_TRACE_LINES | SORVANE_TRACE_VERTICES
                                             | SORVANE_TRACE_FACES};

// The length is tested first because the word has no terminating zero to stop strncasecmp.
bool IsOff(std::string_view word)
{
  return word.size() == 3 && strncasecmp(word.data(), "off", 3) == 0;
}

bool ReadNumbers(ObjStatement& statement, int32 least, int32 most)
{
  float value;
  int32 count = 0;
  while (count < most && statement.LooseFloat(value))
    count++;
  return count >= least && statement.AtEnd();
}

}  // namespace

ParserObj::ParserObj(int32 bufferSize)
{
  SetLexer(new LexerObj(std::max<int32>(bufferSize, 1024)));
}

ParserObj::~ParserObj() = default;

int32 ParserObj::_Reset()
{
  Clear();
  return ReaderParser<QEVtextParser>::_Reset();
}

LexerObj* ParserObj::Lexer() const
{
  return static_cast<LexerObj*>(GetLexer());
}

int32 ParserObj::Line() const
{
  // The first line of the statement being read, not the lexer's line, which stays on a joined
  // statement's last.
  return fLine;
}

QEVtextBufferedOutput& ParserObj::TraceLine(int32 line)
{
  return Trace() << "line " << long(line) << ": ";
}

void ParserObj::Refuse(const char* keyword, const char* expected, ObjStatement& statement)
{
  std::string text =
      std::string(keyword) + ": expected " + expected + ", found " + statement.Found();
  throw QEVparserException(QEV_ERR_MISMATCH_LITERAL, text.c_str());
}

// The head of the file holds statements of the format up to its first that
// is not one, and before it at least one that other text formats do not
// start with ("v" with its coordinates, "vt", "vn", "o", "g", "mtllib",
// "usemtl"): a broken statement after those is an OBJ file's error.
int32 ParserObj::_CheckInput()
{
  return Silently([this] {
    std::string head;
    QEVtextLexer* lexer = GetLexer();
    // CharAt looks ahead without taking the characters, so the parse still starts at the
    // beginning.
    for (size_t i = 0; i < obj::kCheckBytes; i++) {
      int c = lexer->CharAt(i);
      if (c < 0)
        break;
      head += char(c);
    }
    return LooksLikeObj(head) ? QEV_OK : QEV_ERR_WRONG_FORMAT;
  });
}

bool ParserObj::LooksLikeObj(const std::string& head)
{
  size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // A head cut in the middle of a line ends before it.
  size_t end = head.size() < obj::kCheckBytes ? head.size() : head.rfind('\n') + 1;
  // Nothing whole to judge: an empty file, or a full head without one line feed, where rfind gives
  // npos and npos + 1 is 0.
  if (end == 0)
    return false;
  bool decisive = false;
  int32 statements = 0;
  std::string text;
  while (at < end && statements < obj::kCheckStatements) {
    size_t feed = head.find('\n', at);
    size_t stop = feed == std::string::npos || feed > end ? end : feed;
    std::string_view line(head.data() + at, stop - at);
    at = stop + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (!line.empty() && line.back() == '\\') {
      // The text is kept across the continue, so the next line is added to it, with a blank
      // between.
      text.append(line.substr(0, line.size() - 1)).append(" ");
      continue;
    }
    text.append(line);
    size_t first = text.find_first_not_of(" \t\f\v");
    if (first != std::string::npos && text[first] != '#') {
      size_t hash = text.find(" #");
      ObjStatement statement(text.data(), hash == std::string::npos ? text.size() : hash);
      if (!CheckStatement(statement, decisive))
        break;
      statements++;
    }
    text.clear();
  }
  return decisive;
}

bool ParserObj::CheckStatement(ObjStatement& statement, bool& decisive)
{
  std::string_view keyword = statement.TakeKeyword();
  int64 v, vt, vn;
  int32 corners = 0;
  bool good = false;
  switch (obj::Classify(keyword)) {
    case obj::Keyword::kVertex:
      good = ReadNumbers(statement, 3, 7);
      break;
    case obj::Keyword::kTexCoord:
      good = ReadNumbers(statement, 1, 3);
      break;
    case obj::Keyword::kNormal:
      good = ReadNumbers(statement, 3, 3);
      break;
    case obj::Keyword::kFace:
    case obj::Keyword::kLine:
    case obj::Keyword::kPoint:
      // Neutral File Format files have "f", "l" and "p" lines too.
      while (!statement.AtEnd()) {
        // "f 0.8 0.2 0.1", a colour line of that format, fails at the first word: Integer wants a
        // blank, a slash or the end after the 0.
        if (!statement.Corner(v, vt, vn) || v == 0)
          return false;
        corners++;
      }
      return corners >= 1;
    case obj::Keyword::kSmoothing: {
      std::string_view word = statement.Word();
      ObjStatement number(word.data(), word.size());
      return (IsOff(word) || number.Integer(v)) && statement.AtEnd();
    }
    case obj::Keyword::kObject:
    case obj::Keyword::kGroup:
    case obj::Keyword::kUseMaterial:
    case obj::Keyword::kMaterialLib:
      decisive = true;
      return true;
    case obj::Keyword::kPassedOver:
      return true;
    case obj::Keyword::kUnknown:
      return false;
  }
  decisive = decisive || good;
  return good;
}

void ParserObj::Clear()
{
  fPositions.DelAlloc();
  fTexCoords.DelAlloc();
  fNormals.DelAlloc();
  ReleaseAll(fColors);
  ReleaseAll(fGroups);
  ReleaseAll(fGroupsByName);
  fGroupName = obj::kDefaultGroup;
  // Points into fGroups, released above, so it has to go with it.
  fGroup = nullptr;
  fMaterial = nullptr;
  fSmoothing = kSmooth;
  ReleaseAll(fForward);
  fSkipped.clear();
  fLoose = {};
  fShortFaces = {};
  fNextCharge = 0;
  ReleaseAll(fLibrary);
  fLibrariesRead.clear();
  ReleaseAll(fMaterials);
  ReleaseAll(fColorMaterials);
  fDefault = nullptr;
  ReleaseAll(fSamePosition);
  ReleaseAll(fSameTexCoord);
  ReleaseAll(fSameNormal);
  ReleaseAll(fSlots);
  ReleaseAll(fExtraVertices);
  ReleaseAll(fVertexPositions);
  ReleaseAll(fVertexTexCoords);
}

int32 ParserObj::_Parse()
{
  BeginScene(kFrame);
  Clear();
  fPositions.SetAlloc(1024, 0);
  fTexCoords.SetAlloc(16, 0);
  fNormals.SetAlloc(16, 0);
  // The lists read take the memory first: the budget counts them as well.
  GetMonitor().SetCheckpoint([this](uint64 position) { ChargeRead(position); });
  LexerObj* lexer = Lexer();
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  if (parallel.Parallel(lexer->GetInputSize()))
    ReadInParallel(parallel);
  while (lexer->NextToken() != QEV_TOKEN_END)
    ReadLexedStatement();
  // Faces may name vertices that come later in the file, so they can be judged only now that the
  // lists are complete.
  CheckForwardFaces();
  TraceSkipped();
  ChargeBuild();
  BuildObjects();
  Clear();
  return FinishScene(kFrame);
}

void ParserObj::ReadLexedStatement()
{
  QEVlexemeBuffer* text = Lexer()->GetLexemeBuffer();
  fLine = Lexer()->StatementLine();
  // A view of the lexeme, so nothing of it may be kept past the next token.
  ObjStatement statement(text->Data(), text->Length());
  ReadStatement(statement);
}

void ParserObj::ReadStatement(ObjStatement& statement)
{
  std::string_view keyword = statement.TakeKeyword();
  // Only v, vt and vn break out of the switch, as only they read numbers loosely; the rest return
  // here.
  switch (obj::Classify(keyword)) {
    case obj::Keyword::kVertex:
      ReadVertex(statement);
      break;
    case obj::Keyword::kTexCoord:
      ReadTexCoord(statement);
      break;
    case obj::Keyword::kNormal:
      ReadNormal(statement);
      break;
    case obj::Keyword::kFace:
      return ReadFace(statement);
    case obj::Keyword::kLine:
      return ReadPolyline(statement, false);
    case obj::Keyword::kPoint:
      return ReadPolyline(statement, true);
    case obj::Keyword::kObject:
      return ReadGroupName(statement, "o");
    case obj::Keyword::kGroup:
      return ReadGroupName(statement, "g");
    case obj::Keyword::kSmoothing:
      return ReadSmoothing(statement);
    case obj::Keyword::kUseMaterial:
      return ReadUseMaterial(statement);
    case obj::Keyword::kMaterialLib:
      return ReadMaterialLibraries(statement);
    case obj::Keyword::kPassedOver:
      return PassOver(keyword, true);
    case obj::Keyword::kUnknown:
      return PassOver(keyword, false);
  }
  if (!statement.Loose().empty()) {
    // Counts statements, not words, and keeps the line and word of the first.
    if (fLoose.count++ == 0) {
      fLoose.line = Line();
      fLoose.word = statement.Loose();
    }
  }
}

// "x y z", then a weight or a colour or both.
void ParserObj::ReadVertex(ObjStatement& statement)
{
  float v[7];
  int32 count = 0;
  while (count < 7 && statement.LooseFloat(v[count]))
    count++;
  if (count < 3)
    Refuse("v", "a coordinate", statement);
  // After three coordinates, a fourth number is a weight, three more a colour, four a weight and a
  // colour; five in all fit none of these.
  if (!statement.AtEnd() || count == 5)
    Refuse("v", "3, 4, 6 or 7 numbers", statement);
  StoreVertex(v, count);
}

void ParserObj::StoreVertex(const float* v, int32 count)
{
  fPositions.AddItem(pPoint3(v[0], v[1], v[2]));
  if (count < 6) {
    // A red of -1 marks a vertex without colour; the clamp below keeps real colours from 0 to 1.
    // The list stays empty until a vertex has a colour.
    if (!fColors.empty())
      fColors.push_back(pSpectra(-1, 0, 0));
    return;
  }
  // The first colour fills the list up for the vertices before it: if it comes with the third,
  // CountItems() is 3, so two markers go in and the colour follows as the third.
  if (fColors.empty())
    fColors.assign(size_t(fPositions.CountItems() - 1), pSpectra(-1, 0, 0));
  // The colour is the last three numbers: from v[3] on for 6, from v[4] on for 7, past the weight.
  const float* c = v + count - 3;
  fColors.push_back(pSpectra(std::clamp(c[0], 0.0f, 1.0f), std::clamp(c[1], 0.0f, 1.0f),
                             std::clamp(c[2], 0.0f, 1.0f)));
}

void ParserObj::ReadTexCoord(ObjStatement& statement)
{
  float t[3] = {0, 0, 0};
  int32 count = 0;
  while (count < 3 && statement.LooseFloat(t[count]))
    count++;
  if (count == 0)
    Refuse("vt", "a coordinate", statement);
  if (!statement.AtEnd())
    Refuse("vt", "at most 3 numbers", statement);
  fTexCoords.AddItem(pPoint3(t[0], t[1], t[2]));
}

void ParserObj::ReadNormal(ObjStatement& statement)
{
  float n[3];
  for (float& value : n)
    if (!statement.LooseFloat(value))
      Refuse("vn", "a number", statement);
  if (!statement.AtEnd())
    Refuse("vn", "3 numbers", statement);
  fNormals.AddItem(pPoint3(n[0], n[1], n[2]));
}

// Turns a number of the file into a place in a list. 1 gives 0, and negative numbers count back
// from the newest item: -1 with 10 items gives 9. A number above the count is accepted, since the
// item may still follow; the caller must mark such a face as forward. 0, or a negative number
// reaching before the first item, is traced and gives false.
bool ParserObj::Resolve(int64 number, int32 count, const char* what, int32& place)
{
  int64 at = number > 0 ? number - 1 : count + number;
  if (number != 0 && at >= 0 && at < INT32_MAX) {
    place = int32(at);
    return true;
  }
  TraceLine(Line()) << "face dropped: " << what << ' ' << long(number) << " is not in 1.."
                    << long(count) << QEVbufferEol;
  return false;
}

void ParserObj::ReadFace(ObjStatement& statement)
{
  ReadFaceFrom([&](int64& v, int64& vt, int64& vn) {
    if (statement.AtEnd())
      return false;
    if (!statement.Corner(v, vt, vn))
      Refuse("f", "a corner (v, v/vt, v//vn or v/vt/vn)", statement);
    return true;
  });
}

// Adds one face to the current group from the corners that next hands over until it returns false.
// The corners go straight onto the group's lists; a face that is dropped is cut off again by
// resizing to first.
template <class NextCorner>
void ParserObj::ReadFaceFrom(NextCorner next)
{
  Group& group = CurrentGroup();
  size_t first = group.positions.size();
  uint32 corners = 0;
  bool drop = false;
  bool forward = false;
  int32 positions = fPositions.CountItems();
  int32 texCoords = fTexCoords.CountItems();
  int32 normals = fNormals.CountItems();
  int64 v, vt, vn;
  while (next(v, vt, vn)) {
    int32 p = 0, t = -1, n = -1;
    // The || stops at the first failure, so a face is traced as dropped once at most. The corners
    // left are still read, which finds a malformed one.
    drop = drop || !Resolve(v, positions, "vertex", p)
           || (vt != 0 && !Resolve(vt, texCoords, "texture coordinate", t))
           || (vn != 0 && !Resolve(vn, normals, "normal", n));
    forward = forward || p >= positions || t >= texCoords || n >= normals;
    group.positions.push_back(p);
    // The lists of texture coordinates and normals start with the first
    // corner that has one.
    if (t >= 0 || !group.texCoords.empty()) {
      // The list is kept in step with positions, -1 meaning none. If the fifth corner of the group
      // is the first with a texture coordinate, four -1 go in ahead of it.
      group.texCoords.resize(group.positions.size() - 1, -1);
      group.texCoords.push_back(t);
    }
    if (n >= 0 || !group.normals.empty()) {
      group.normals.resize(group.positions.size() - 1, -1);
      group.normals.push_back(n);
    }
    corners++;
  }
  // Exporters write edges as faces of two corners: they are lines.
  if (!drop && corners < 3) {
    // One corner becomes a point, two a line. The vertices are copied before the resize below
    // takes them off the group.
    Polyline polyline{uint32(group.polylineVertices.size()), corners, Line(), corners == 1};
    group.polylineVertices.insert(group.polylineVertices.end(), group.positions.begin() + first,
                                  group.positions.end());
    group.polylines.push_back(polyline);
    if (fShortFaces.count++ == 0)
      fShortFaces.line = Line();
    drop = true;
  }
  if (drop) {
    group.positions.resize(first);
    // A list not yet begun is shorter than first; without the min, resize would make it longer.
    group.texCoords.resize(std::min(group.texCoords.size(), first));
    group.normals.resize(std::min(group.normals.size(), first));
    return;
  }
  uint32 face = uint32(group.faces.size());
  const Run* last = group.runs.empty() ? nullptr : &group.runs.back();
  // A run holds the faces from its first up to the next run's, so one is added only when the
  // material or smoothing changes.
  if (last == nullptr || last->material != fMaterial || last->smoothing != fSmoothing)
    group.runs.push_back({face, fMaterial, fSmoothing});
  group.faces.push_back(corners);
  group.kept++;
  // The group's address stays good as fGroups grows, because the groups are held by unique_ptr.
  if (forward)
    fForward.push_back({&group, face, first, Line()});
}

// ReadFaceFrom is defined in this source file, so its use with ConvertedCorners from another one
// needs this instantiation to link.
template void ParserObj::ReadFaceFrom(ParserObj::ConvertedCorners next);

// "l" and "p": corners "v" or "v/vt"; the vertices are checked when the
// objects are built.
void ParserObj::ReadPolyline(ObjStatement& statement, bool points)
{
  const char* keyword = points ? "p" : "l";
  Group& group = CurrentGroup();
  Polyline polyline{uint32(group.polylineVertices.size()), 0, Line(), points};
  while (!statement.AtEnd()) {
    int64 v, vt, vn;
    if (!statement.Corner(v, vt, vn) || vn != 0)
      Refuse(keyword, "a vertex (v or v/vt)", statement);
    int32 place;
    // The same counting as in Resolve, with its own trace line; a vertex further on in the file is
    // let through here too.
    int64 at = v > 0 ? v - 1 : fPositions.CountItems() + v;
    if (v == 0 || at < 0 || at >= INT32_MAX) {
      TraceLine(Line()) << (points ? "points" : "line") << " dropped: vertex " << long(v)
                        << " is not in 1.." << long(fPositions.CountItems()) << QEVbufferEol;
      group.polylineVertices.resize(polyline.first);
      return;
    }
    place = int32(at);
    group.polylineVertices.push_back(place);
    polyline.count++;
  }
  if (polyline.count < (points ? 1u : 2u)) {
    TraceLine(Line()) << (points ? "points" : "line") << " of " << long(polyline.count)
                      << " vertices dropped" << QEVbufferEol;
    group.polylineVertices.resize(polyline.first);
    return;
  }
  group.polylines.push_back(polyline);
}

std::string ParserObj::TakeName(ObjStatement& statement, const char* keyword)
{
  std::string_view name = statement.Rest();
  for (char c : name)
    if (uint8(c) < 0x20 && c != '\t')
      throw QEVillegalCharacter(keyword, uint8(c));
  return std::string(name);
}

// Later faces, lines and points go to the object of that name, made when
// the first of them comes.
void ParserObj::ReadGroupName(ObjStatement& statement, const char* keyword)
{
  std::string name = TakeName(statement, keyword);
  fGroupName = name.empty() ? obj::kDefaultGroup : name;
  // Makes CurrentGroup look the new name up rather than return the group it remembers.
  fGroup = nullptr;
}

ParserObj::Group& ParserObj::CurrentGroup()
{
  if (fGroup != nullptr)
    return *fGroup;
  // A name that comes back finds its earlier group: "g a", "g b", "g a" with faces after each make
  // two groups.
  auto [at, added] = fGroupsByName.try_emplace(fGroupName, nullptr);
  if (added) {
    fGroups.push_back(std::make_unique<Group>());
    fGroups.back()->name = fGroupName;
    at->second = fGroups.back().get();
  }
  fGroup = at->second;
  return *fGroup;
}

void ParserObj::ReadSmoothing(ObjStatement& statement)
{
  std::string_view word = statement.Word();
  ObjStatement number(word.data(), word.size());
  int64 group;
  if (IsOff(word)) {
    fSmoothing = kFlat;
  } else if (number.Integer(group) && group >= 0) {
    // Group 0 means off. Larger numbers are capped at INT32_MAX, so groups beyond it count as one.
    fSmoothing = group == 0 ? kFlat : int32(std::min<int64>(group, INT32_MAX));
  } else {
    // A fresh view of the word: the statement's cursor is already past it and would quote what
    // follows.
    ObjStatement at(word.data(), word.size());
    Refuse("s", "a smoothing group number or off", at);
  }
  if (!statement.AtEnd())
    Refuse("s", "the end of the line", statement);
}

// Statements the reader has no use for: one trace line per keyword, once
// the file is read. A keyword must still be a word.
void ParserObj::PassOver(std::string_view keyword, bool known)
{
  // The uint8 cast is needed since isalpha and isalnum are undefined for negative characters.
  bool word = !keyword.empty() && (std::isalpha(uint8(keyword[0])) || keyword[0] == '_');
  for (char c : keyword)
    word = word && (std::isalnum(uint8(c)) || c == '_' || c == '.' || c == '-');
  if (!word) {
    ObjStatement at(keyword.data(), keyword.size());
    std::string text = "expected a statement, found " + at.Found();
    throw QEVparserException(QEV_ERR_MISMATCH_TOKEN, text.c_str());
  }
  // "?" cannot start a keyword that passed the test above, so it tells unknown keywords from known
  // ones in one map. Skipped{0, Line()} is used only when the key is new, which keeps the line of
  // the first.
  auto [at, added] = fSkipped.try_emplace(std::string(known ? "" : "?") + std::string(keyword),
                                          Skipped{0, Line()});
  at->second.count++;
}

void ParserObj::TraceSkipped()
{
  if (fLoose.count > 0)
    TraceLine(fLoose.line) << "'" << fLoose.word.c_str() << "' read as the number it starts with ("
                           << long(fLoose.count)
                           << (fLoose.count > 1 ? " statements)" : " statement)") << QEVbufferEol;
  if (fShortFaces.count > 0)
    TraceLine(fShortFaces.line) << "faces of fewer than 3 corners read as lines and points ("
                                << long(fShortFaces.count)
                                << (fShortFaces.count > 1 ? " faces)" : " face)") << QEVbufferEol;
  std::vector<std::pair<const std::string*, const Skipped*>> skipped;
  for (const auto& [key, statements] : fSkipped)
    skipped.push_back({&key, &statements});
  // Sorted by first line, so that the trace follows the file and not the map.
  std::sort(skipped.begin(), skipped.end(),
            [](const auto& a, const auto& b) { return a.second->line < b.second->line; });
  for (const auto& [key, statements] : skipped) {
    bool unknown = (*key)[0] == '?';
    TraceLine(statements->line) << (unknown ? "unknown statement '" : "'")
                                << (key->c_str() + (unknown ? 1 : 0)) << "' passed over ("
                                << long(statements->count)
                                << (statements->count > 1 ? " statements)" : " statement)")
                                << QEVbufferEol;
  }
}
