// Large OBJ files on several threads: the vertex and face lines, the bulk
// of such files, are converted into arrays a range of lines per thread,
// then read in file order as the serial loop would. Any other statement,
// and any the conversion does not take cleanly, is read again by the lexer
// in its turn, so the scene, the trace and every error are the serial ones.
#include "addons/obj/LexerObj.h"
#include "addons/obj/ObjFormat.h"
#include "addons/obj/ObjStatement.h"
#include "addons/obj/ParserObj.h"
#include "qev/QEVparallel.h"

#include <cstring>

namespace {

enum class Kind : uint8 { kVertex, kTexCoord, kNormal, kFace, kLexed };

// One statement of a range; lines count from the range's start, places
// from the window's.
struct Converted {
  Kind kind;
  uint32 count;  // numbers or corners
  int32 line;
  uint64 end;  // its line feed, or the input's end
};

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// No continuation mark on the line: a statement ends with it.
bool Closes(const unsigned char* line, uint64 length)
{
  return std::memchr(line, '\\', size_t(length)) == nullptr;
}

}  // namespace

struct ParserObj::ConvertedRange {
  std::vector<Converted> statements;
  std::vector<float> numbers;
  std::vector<int64> corners;
  int32 lines = 0;  // line feeds in the range

  void Convert(const char* text, uint64 at, uint64 end);
  bool Numbers(ObjStatement& statement, uint32 least, uint32 most, uint32 forbidden, Kind kind,
               int32 line, uint64 feed);
};

bool ParserObj::ConvertedRange::Numbers(ObjStatement& statement, uint32 least, uint32 most,
                                        uint32 forbidden, Kind kind, int32 line, uint64 feed)
{
  float v[7] = {0, 0, 0, 0, 0, 0, 0};
  uint32 count = 0;
  while (count < most && statement.LooseFloat(v[count]))
    count++;
  if (count < least || count == forbidden || !statement.AtEnd() || !statement.Loose().empty())
    return false;
  // Texture coordinates and normals keep three.
  uint32 kept = kind == Kind::kVertex ? count : 3;
  numbers.insert(numbers.end(), v, v + kept);
  statements.push_back({kind, kept, line, feed});
  return true;
}

// The lines of text[at, end), which starts a statement; end is after a line
// feed, or the input's end.
void ParserObj::ConvertedRange::Convert(const char* text, uint64 at, uint64 end)
{
  int32 line = 0;
  while (at < end) {
    const void* found = std::memchr(text + at, '\n', size_t(end - at));
    uint64 feed = found ? uint64(static_cast<const char*>(found) - text) : end;
    uint64 start = at;
    while (start < feed && IsBlank(text[start]))
      start++;
    if (start == feed || text[start] == '#') {
      line += found != nullptr;
      at = feed + 1;
      continue;
    }
    int32 first = line;
    uint64 stop = LexerObj::TrimmedEnd(text, start, feed);
    bool joined = found != nullptr && stop > start && text[stop - 1] == '\\';
    bool lexed = joined;
    while (joined) {
      line++;
      at = feed + 1;
      found = at < end ? std::memchr(text + at, '\n', size_t(end - at)) : nullptr;
      feed = found ? uint64(static_cast<const char*>(found) - text) : end;
      uint64 last = LexerObj::TrimmedEnd(text, at, feed);
      joined = found != nullptr && last > at && text[last - 1] == '\\';
    }
    if (!lexed) {
      ObjStatement statement(text + start, size_t(stop - start));
      std::string_view keyword = statement.TakeKeyword();
      switch (obj::Classify(keyword)) {
        case obj::Keyword::kVertex:
          lexed = !Numbers(statement, 3, 7, 5, Kind::kVertex, first, feed);
          break;
        case obj::Keyword::kTexCoord:
          lexed = !Numbers(statement, 1, 3, 0, Kind::kTexCoord, first, feed);
          break;
        case obj::Keyword::kNormal:
          lexed = !Numbers(statement, 3, 3, 0, Kind::kNormal, first, feed);
          break;
        case obj::Keyword::kFace: {
          size_t mark = corners.size();
          int64 v, vt, vn;
          uint32 count = 0;
          while (!statement.AtEnd() && statement.Corner(v, vt, vn)) {
            corners.insert(corners.end(), {v, vt, vn});
            count++;
          }
          lexed = !statement.AtEnd();
          if (lexed)
            corners.resize(mark);
          else
            statements.push_back({Kind::kFace, count, first, feed});
          break;
        }
        default:
          lexed = true;
      }
    }
    if (lexed)
      statements.push_back({Kind::kLexed, 0, first, feed});
    line += found != nullptr;
    at = feed + 1;
  }
  lines = line;
}

void ParserObj::ReadInParallel(const QEVparallelSettings& settings)
{
  LexerObj* lexer = Lexer();
  int32 threads = settings.threads;
  uint64 want = settings.windowBytes * uint64(threads);
  std::vector<ConvertedRange> ranges(static_cast<size_t>(threads));
  for (;;) {
    const unsigned char* data;
    uint64 held = lexer->Window(want, data);
    bool last = lexer->WindowIsLast();
    // The tail, and a line longer than a window, go to the serial loop.
    uint64 cut = last ? held : QEVlastClosedLine(data, held, Closes);
    if (cut == 0 || (last && cut < settings.windowBytes))
      return;
    QEVtextMark start = lexer->GetMark();
    const char* text = reinterpret_cast<const char*>(data);
    uint64 from = 0;
    // A byte order mark, as the lexer passes over it.
    if (start.position == 0 && cut >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0)
      from = 3;
    std::vector<uint64> bounds = QEVsplitLines(data, cut, threads, Closes);
    bounds[0] = from;
    QEVrunJobs(threads, [&](int32 k) {
      ConvertedRange& range = ranges[size_t(k)];
      range.statements.clear();
      range.numbers.clear();
      range.corners.clear();
      range.Convert(text, bounds[size_t(k)], bounds[size_t(k) + 1]);
    });
    QEVtextMark previous = start;
    int32 lines = start.line;
    size_t statements = 0;
    for (const ConvertedRange& range : ranges) {
      ReadConverted(range, start.position, lines, previous);
      lines += range.lines;
      statements += range.statements.size();
    }
    // Only blank lines and comments after the last statement: past them.
    lexer->SetMark(statements == 0 ? QEVtextMark{start.position + cut, lines} : previous);
    if (last)
      return;
  }
}

void ParserObj::ReadConverted(const ConvertedRange& range, uint64 base, int32 lines,
                              QEVtextMark& previous)
{
  LexerObj* lexer = Lexer();
  const float* numbers = range.numbers.data();
  const int64* corners = range.corners.data();
  for (const Converted& statement : range.statements) {
    if (statement.kind == Kind::kLexed) {
      lexer->SetMark(previous);
      lexer->NextToken();
      ReadLexedStatement();
      previous = lexer->GetMark();
      continue;
    }
    // The checks the lexer makes before each statement, where it makes them.
    lexer->CheckAt(previous);
    fLine = lines + statement.line;
    switch (statement.kind) {
      case Kind::kVertex:
        StoreVertex(numbers, int32(statement.count));
        break;
      case Kind::kTexCoord:
        fTexCoords.AddItem(pPoint3(numbers[0], numbers[1], numbers[2]));
        break;
      case Kind::kNormal:
        fNormals.AddItem(pPoint3(numbers[0], numbers[1], numbers[2]));
        break;
      case Kind::kFace:
        ReadFaceFrom(ConvertedCorners{corners, corners + 3 * statement.count});
        corners += 3 * statement.count;
        break;
      case Kind::kLexed:
        break;
    }
    if (statement.kind != Kind::kFace)
      numbers += statement.count;
    previous = {base + statement.end, fLine};
  }
}
