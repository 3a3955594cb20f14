// Large NFF files on several threads. Each range of lines is scanned as the
// lexer would scan it, its commands with plain numbers turned into arrays;
// the parser then reads them in file order. A range may start inside a
// command, and a command may be one the scan leaves alone (the viewpoint, an
// unknown word, a number of another form, anything that would fail): from
// there the lexer reads, until it stands on a command a range converted,
// so the scene, the trace and every error are those of the serial parse.
#include "addons/contract/RecordRoom.h"
#include "addons/nff/NffFormat.h"
#include "addons/nff/ParserNff.h"
#include "qev/QEVparallelText.h"

#include <cstring>
#include <vector>

namespace {

// A statement of a range: places and lines from the range's start.
struct Converted {
  int32 token;  // the command's, or 0: left to the lexer
  int32 count;  // corners of a polygon, or whether a light has a colour
  int32 line;
  int32 endLine;
  uint64 keywordEnd;  // where the lexer stands once it read the command's word
  uint64 end;         // where the command ends, as the parser leaves it
};

// The numbers each command with a fixed count takes.
int32 FixedNumbers(int32 token)
{
  switch (token) {
    case NFF_BACKGROUND:
      return 3;
    case NFF_FILL:
    case NFF_CONE:
      return 8;
    case NFF_SPHERE:
      return 4;
    case NFF_TORUS:
      return 9;
    default:
      return 0;
  }
}

bool IsBlank(unsigned char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsLetter(unsigned char c)
{
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 128;
}

bool IsDigit(unsigned char c)
{
  return c >= '0' && c <= '9';
}

// Any line may end a window: a cut inside a command costs one command read
// by the lexer.
bool Closes(const unsigned char*, uint64)
{
  return true;
}

}  // namespace

struct ParserNff::ConvertedRange {
  std::vector<Converted> statements;
  std::vector<float> numbers;
  std::vector<pPoint3> corners;

  void Convert(const QEVtextRange& text, uint64 inputSize);
};

namespace {

// The lexer's scan over one range.
class Scan {
public:
  Scan(const QEVtextRange& text, uint64 inputSize)
      : d(text.data),
        size(text.size),
        base(text.position),
        inputSize(inputSize),
        inputEnd(text.position + text.size >= inputSize)
  {
  }

  // Over blanks and comments; false at the range's end.
  bool ToToken()
  {
    for (;;) {
      while (p < size && IsBlank(d[p]))
        line += d[p++] == '\n';
      if (p >= size || d[p] != '#')
        return p < size;
      ToNextLine();
    }
  }
  // Past the rest of the line and its line feed, as SkipLine.
  void ToNextLine()
  {
    const void* feed = std::memchr(d + p, '\n', size_t(size - p));
    if (feed == nullptr) {
      p = size;
      return;
    }
    p = uint64(static_cast<const unsigned char*>(feed) - d) + 1;
    line++;
  }
  // The word here when it is a command a range converts, else 0.
  int32 Keyword()
  {
    if (!IsLetter(d[p]))
      return 0;
    uint64 q = p;
    while (q < size && (IsLetter(d[q]) || IsDigit(d[q])))
      q++;
    int32 token = 0;
    if (q - p == 1) {
      switch (d[p]) {
        case 'b':
          token = NFF_BACKGROUND;
          break;
        case 'l':
          token = NFF_LIGHT;
          break;
        case 'f':
          token = NFF_FILL;
          break;
        case 'c':
          token = NFF_CONE;
          break;
        case 's':
          token = NFF_SPHERE;
          break;
        case 'p':
          token = NFF_POLYGON;
          break;
        case 't':
          token = NFF_TORUS;
          break;
      }
    } else if (q - p == 2 && d[p] == 'p' && d[p + 1] == 'p') {
      token = NFF_PATCH;
    }
    p = q;
    return token;
  }
  // A plain decimal the lexer reads at once, ended by a blank, a comment
  // or the input's end.
  bool Number(double& value, bool& floating)
  {
    if (!ToToken())
      return false;
    uint64 length = QEVplainNumber(d + p, value, floating);
    if (length == 0)
      return false;
    uint64 q = p + length;
    if (q < size ? !IsBlank(d[q]) && d[q] != '#' : !inputEnd)
      return false;
    p = q;
    return true;
  }
  bool Floats(float* v, int32 count)
  {
    double value;
    bool floating;
    for (int32 i = 0; i < count; i++) {
      if (!Number(value, floating))
        return false;
      v[i] = float(value);
    }
    return true;
  }
  // A vertex count the serial parse takes without an error.
  bool Count(int32& count)
  {
    double value;
    bool floating;
    if (!Number(value, floating) || floating || value < 0 || value > 1e9)
      return false;
    RecordRoom room(int64(inputSize) - int64(base + p), kNffVertexBytes);
    if (!room.Holds(int64(value)))
      return false;
    count = int32(value);
    return true;
  }
  // A number or the end of the command next, as the parser's look-ahead
  // sees it; stays where it was.
  bool NumberNext(bool& number)
  {
    uint64 q = p;
    int32 l = line;
    bool any = ToToken();
    number = any && (IsDigit(d[p]) || d[p] == '.' || d[p] == '-');
    bool known = any ? number || IsLetter(d[p]) : inputEnd;
    p = q;
    line = l;
    return known;
  }

  const unsigned char* d;
  uint64 size;
  uint64 base;
  uint64 inputSize;
  bool inputEnd;
  uint64 p = 0;
  int32 line = 0;
};

}  // namespace

void ParserNff::ConvertedRange::Convert(const QEVtextRange& text, uint64 inputSize)
{
  statements.clear();
  numbers.clear();
  corners.clear();
  Scan scan(text, inputSize);
  while (scan.ToToken()) {
    uint64 start = scan.p;
    int32 line = scan.line;
    size_t numbersMark = numbers.size();
    size_t cornersMark = corners.size();
    int32 token = scan.Keyword();
    uint64 keywordEnd = scan.p;
    int32 count = 0;
    bool converted = false;
    if (int32 fixed = FixedNumbers(token)) {
      numbers.resize(numbersMark + size_t(fixed));
      converted = scan.Floats(numbers.data() + numbersMark, fixed);
    } else if (token == NFF_LIGHT) {
      numbers.resize(numbersMark + 6);
      bool colored = false;
      converted = scan.Floats(numbers.data() + numbersMark, 3) && scan.NumberNext(colored)
                  && (!colored || scan.Floats(numbers.data() + numbersMark + 3, 3));
      count = colored;
    } else if (token == NFF_POLYGON || token == NFF_PATCH) {
      converted = scan.Count(count);
      float v[3];
      for (int32 i = 0; converted && i < count; i++) {
        converted = scan.Floats(v, 3);
        corners.emplace_back(v[0], v[1], v[2]);
        // A patch's normal is the rest of its line.
        if (converted && token == NFF_PATCH)
          scan.ToNextLine();
      }
    }
    if (converted) {
      statements.push_back({token, count, line, scan.line, keywordEnd, scan.p});
      continue;
    }
    numbers.resize(numbersMark);
    corners.resize(cornersMark);
    statements.push_back({0, 0, line, line, start, start});
    // On at the next line, a command's start most likely.
    scan.p = start;
    scan.line = line;
    scan.ToNextLine();
  }
}

void ParserNff::ReadInParallel(const QEVparallelSettings& settings)
{
  uint64 inputSize = GetLexer()->GetInputSize();
  fLexing = true;
  JoinOnThreads(settings.threads);
  QEVreadInParallel<ConvertedRange>(
      *GetLexer(), settings, Closes,
      [inputSize](ConvertedRange& range, const QEVtextRange& text) {
        range.Convert(text, inputSize);
      },
      [this](const ConvertedRange& range, const QEVtextRange& text, int32 line) {
        ReadConverted(range, text, line);
      });
  if (!fLexing)
    SetMark(fAfter);
}

void ParserNff::ReadConverted(const ConvertedRange& range, const QEVtextRange& text, int32 line)
{
  QEVtextLexer* lexer = GetLexer();
  QEVtextBufferedOutput& trace = Trace();
  bool traced = !trace.SkipsText();
  const float* numbers = range.numbers.data();
  const pPoint3* corners = range.corners.data();
  for (const Converted& s : range.statements) {
    const float* v = numbers;
    const pPoint3* c = corners;
    if (s.token == NFF_POLYGON || s.token == NFF_PATCH)
      corners += s.count;
    else if (s.token == NFF_LIGHT)
      numbers += 6;
    else
      numbers += FixedNumbers(s.token);
    if (fLexing) {
      // The lexer reads on until it stands where this command's word ends.
      if (s.token == 0)
        continue;
      uint64 at = text.position + s.keywordEnd;
      while (GetToken() != QEV_TOKEN_END && lexer->GetMark().position < at)
        ReadCommand();
      if (GetToken() != s.token || lexer->GetMark().position != at)
        continue;
      fLexing = false;
    } else if (s.token == 0) {
      SetMark(fAfter);
      fLexing = true;
      continue;
    }
    // The checks the lexer runs at the command's word; an error names the
    // line the command ends on, where the lexer would stand.
    lexer->CheckAt({text.position + s.keywordEnd, line + s.line});
    lexer->SetLine(line + s.endLine);
    switch (s.token) {
      case NFF_BACKGROUND:
        Background(v);
        break;
      case NFF_LIGHT:
        Light(v, s.count != 0);
        break;
      case NFF_FILL:
        Fill(v);
        break;
      case NFF_CONE:
        Cone(v);
        break;
      case NFF_SPHERE:
        Sphere(v);
        break;
      case NFF_TORUS:
        Torus(v);
        break;
      default:
        for (int32 i = 0; traced && i < s.count; i++)
          Output(trace, c[i]);
        AddFace(line + s.line, c, s.count);
    }
    fAfter = {text.position + s.end, line + s.endLine};
  }
}
