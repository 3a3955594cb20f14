// Large DXF files on several threads. The ENTITIES section of such files is
// mostly 3DFACEs: each range of lines is read group by group as the lexer
// reads them, and every 3DFACE whose groups are a layer, corners and a
// colour, all of the plainest spelling, is turned into a record; the parser
// then builds them in file order. Anything else (other entities, other
// groups or spellings, a face cut by the range's end) is read by the lexer
// in its turn, until it stands on a face a range converted, so the scene,
// the trace and every error are those of the serial parse.
#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfParseStep.h"
#include "addons/dxf/LexerDxf.h"
#include "addons/dxf/ParserDxf.h"
#include "qev/QEVnumber.h"
#include "qev/QEVparallelText.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A 3DFACE of a range, or (face false) where the lexer takes over; places
// and lines from the range's start.
struct ConvertedFace {
  bool face;
  bool hasLayer;
  bool hasColor;
  uint8 given[4];
  int32 line;
  int32 endLine;
  uint64 keywordEnd;  // where the lexer stands once it read "0 3DFACE"
  uint64 end;         // where it stands after the face's last group
  uint64 layerAt, layerLength;
  long color;
  double point[4][3];
};

bool IsBlank(unsigned char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(unsigned char c)
{
  return c >= '0' && c <= '9';
}

bool Closes(const unsigned char*, uint64)
{
  return true;
}

// One group as the lexer reads it from its block: the code alone on its
// line, then a plain number or a word on the next.
struct Group {
  long code;
  bool number;
  bool integer;
  double value;
  uint64 textAt, textLength;
};

class GroupScan {
public:
  GroupScan(const QEVtextRange& text, uint64 inputSize)
      : d(text.data), size(text.size), inputEnd(text.position + text.size >= inputSize)
  {
  }

  // The group at p, moving past it; false, moving nowhere, when it is not
  // one the lexer reads at once.
  bool Read(Group& g)
  {
    uint64 q = p;
    int32 l = line;
    while (q < size && IsBlank(d[q]))
      l += d[q++] == '\n';
    long code = 0;
    uint64 first = q;
    for (uint64 stop = std::min(size, q + 6); q < stop && IsDigit(d[q]); q++)
      code = code * 10 + (d[q] - '0');
    if (q + 1 < size && d[q] == '\r')
      q++;
    if (q == first || q >= size || d[q] != '\n')
      return false;
    q++;
    l++;
    while (q < size && d[q] != '\n' && IsBlank(d[q]))
      q++;
    g.code = code;
    uint64 end;
    if (Plain(q, g, end)) {
      p = end;
      line = l;
      return true;
    }
    const void* feed = std::memchr(d + q, '\n', size_t(size - q));
    if (feed == nullptr)
      return false;
    uint64 newline = uint64(static_cast<const unsigned char*>(feed) - d);
    uint64 last = newline > q && d[newline - 1] == '\r' ? newline - 1 : newline;
    bool word = false;
    for (uint64 c = q; c < last && !word; c++)
      word =
          !IsDigit(d[c]) && d[c] != '.' && d[c] != '-' && d[c] != '+' && d[c] != 'e' && d[c] != 'E';
    if (!word)
      return false;
    g.number = false;
    g.textAt = q;
    g.textLength = last - q;
    p = newline;
    line = l;
    return true;
  }
  // Only blanks up to the input's end: the lexer reads the group (0, EOF).
  bool AtInputEnd() const
  {
    uint64 q = p;
    while (q < size && IsBlank(d[q]))
      q++;
    return q == size && inputEnd;
  }
  // On at the next line.
  void NextLine()
  {
    const void* feed = std::memchr(d + p, '\n', size_t(size - p));
    p = feed ? uint64(static_cast<const unsigned char*>(feed) - d) + 1 : size;
    line += feed != nullptr;
  }

  const unsigned char* d;
  uint64 size;
  bool inputEnd;
  uint64 p = 0;
  int32 line = 0;

private:
  // [-]digits[.digits] to the line's end, as the lexer's block path takes
  // it; end is where the lexer stands after it.
  bool Plain(uint64 q, Group& g, uint64& end) const
  {
    bool negative = q < size && d[q] == '-';
    q += negative;
    uint64 mantissa = 0;
    uint64 first = q;
    for (uint64 stop = std::min(size, q + 18); q < stop && IsDigit(d[q]); q++)
      mantissa = mantissa * 10 + (d[q] - '0');
    if (q == first)
      return false;
    int fraction = 0;
    bool floating = q < size && d[q] == '.';
    if (floating) {
      uint64 point = ++q;
      for (uint64 stop = std::min(size, first + 19); q < stop && IsDigit(d[q]); q++)
        mantissa = mantissa * 10 + (d[q] - '0');
      fraction = int(q - point);
    }
    uint64 after = q;
    if (q < size && d[q] == '\r')
      q++;
    if (q >= size || d[q] != '\n')
      return false;
    g.number = true;
    g.integer = !floating;
    if (!floating) {
      g.value = double(negative ? -int64(mantissa) : int64(mantissa));
    } else {
      if (!QEVexactDouble(mantissa, -fraction, g.value))
        return false;
      if (negative)
        g.value = -g.value;
    }
    end = after + (d[after] == '\r');
    return true;
  }
};

// A layer name the parser takes as text: a word, not a number, no NUL.
bool IsName(const unsigned char* d, const Group& g)
{
  if (g.number || g.textLength == 0)
    return false;
  unsigned char c = d[g.textAt];
  return !IsDigit(c) && c != '-' && c != '.'
         && std::memchr(d + g.textAt, '\0', size_t(g.textLength)) == nullptr;
}

// The groups of a face after its "0 3DFACE", up to the next group of code
// 0, which is left for the next statement.
bool ReadFace(GroupScan& scan, ConvertedFace& face)
{
  for (;;) {
    uint64 p = scan.p;
    int32 line = scan.line;
    Group g;
    if (!scan.Read(g))
      return scan.AtInputEnd();
    if (g.code == DXF_CODE_ENTITY) {
      scan.p = p;
      scan.line = line;
      return true;
    }
    long code = g.code;
    if (code == DXF_CODE_LAYER && IsName(scan.d, g)) {
      face.hasLayer = true;
      face.layerAt = g.textAt;
      face.layerLength = g.textLength;
    } else if (code >= 10 && code < 40 && code % 10 < 4 && g.number) {
      face.point[code % 10][code / 10 - 1] = g.value;
      face.given[code % 10] |= uint8(1 << (code / 10 - 1));
    } else if (code == DXF_CODE_COLOR && g.number && g.integer) {
      face.hasColor = true;
      face.color = long(g.value);
    } else {
      return false;
    }
    face.end = scan.p;
    face.endLine = scan.line;
  }
}

}  // namespace

struct ParserDxf::ConvertedRange {
  std::vector<ConvertedFace> faces;
  const unsigned char* text = nullptr;

  void Convert(const QEVtextRange& range, uint64 inputSize)
  {
    faces.clear();
    text = range.data;
    GroupScan scan(range, inputSize);
    while (scan.p < scan.size && !scan.AtInputEnd()) {
      uint64 start = scan.p;
      int32 line = scan.line;
      Group g;
      ConvertedFace face{};
      bool read = scan.Read(g);
      if (read && g.code == DXF_CODE_ENTITY && !g.number && g.textLength == 6
          && std::memcmp(scan.d + g.textAt, "3DFACE", 6) == 0) {
        face.line = scan.line;
        face.keywordEnd = face.end = scan.p;
        face.endLine = scan.line;
        face.face = ReadFace(scan, face);
        if (face.face) {
          faces.push_back(face);
          continue;
        }
      }
      // Left to the lexer: on from the next line, a group's start most
      // likely.
      if (faces.empty() || faces.back().face)
        faces.push_back(ConvertedFace{});
      scan.p = start;
      scan.line = line;
      scan.NextLine();
    }
  }
};

void ParserDxf::ReadEntitiesInParallel(const QEVparallelSettings& settings)
{
  uint64 inputSize = GetLexer()->GetInputSize();
  bool lexing = true;
  QEVtextMark after{0, 1};
  QEVreadInParallel<ConvertedRange>(
      *GetLexer(), settings, Closes,
      [inputSize](ConvertedRange& range, const QEVtextRange& text) {
        range.Convert(text, inputSize);
      },
      [&](const ConvertedRange& range, const QEVtextRange& text, int32 line) {
        LexerDxf* lexer = Lexer();
        for (const ConvertedFace& f : range.faces) {
          if (lexing) {
            // The lexer reads on until it stands where this face's "0
            // 3DFACE" ends.
            if (!f.face)
              continue;
            uint64 at = text.position + f.keywordEnd;
            while (!IsGroup(DXF_CODE_ENTITY, DXF_EOF) && lexer->GetMark().position < at) {
              DxfParseStep step(*this);
              ReadEntity();
            }
            if (!IsGroup(DXF_CODE_ENTITY, DXF_3DFACE) || lexer->GetMark().position != at)
              continue;
            lexing = false;
          } else if (!f.face) {
            SetMark(after);
            lexing = true;
            continue;
          }
          DxfParseStep step(*this);
          lexer->CheckAt({text.position + f.keywordEnd, line + f.line});
          lexer->SetLine(line + f.endLine);
          BuildConverted(&f, range.text);
          after = {text.position + f.end, line + f.endLine};
        }
      });
  if (!lexing)
    SetMark(after);
}

// The face as ReadEntity reads and builds it.
void ParserDxf::BuildConverted(const void* converted, const unsigned char* text)
{
  const ConvertedFace& f = *static_cast<const ConvertedFace*>(converted);
  fEntity.Reset(false);
  if (f.hasLayer) {
    std::string_view name(reinterpret_cast<const char*>(text + f.layerAt), size_t(f.layerLength));
    if (fLastLayer < 0 || fLayers[size_t(fLastLayer)].name != name)
      fLastLayer = LayerId(name);
    fEntity.layer = fLastLayer;
  }
  if (f.hasColor)
    fEntity.color = f.color;
  for (int i = 0; i < DxfEntity::kPoints; i++) {
    fEntity.given[i] = f.given[i];
    for (int axis = 0; axis < 3; axis++)
      if (f.given[i] & (1 << axis))
        fEntity.point[i][axis] = f.point[i][axis];
  }
  Build3dFace(fEntity);
}
