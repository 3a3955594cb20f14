/*
 * Turns the text at the start of a PLY file into a Header: encoding, elements with their
 * properties, texture file name and the place where the body begins. ReadHeader takes whole lines
 * from Lines, cuts each into words with Line and acts on the first word. A property joins the
 * element declared last, so the order of lines carries meaning, and roles are given out once
 * end_header is reached. LooksLikePly runs the same two cutters over a file's head, but answers
 * with a bool where ReadHeader raises HeaderError.
 */
#include "addons/ply/PlyHeader.h"

#include <cstring>
#include <limits>

namespace ply {

namespace {

// One header line cut into blank-separated words.
class Line {
public:
  // The words are views into text, not copies, so the caller's buffer must outlive the Line.
  Line(std::string_view text, uint64 offset, int32 number)
      : fText(text), fOffset(offset), fNumber(number)
  {
    size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && IsBlank(text[at]))
        at++;
      size_t start = at;
      while (at < text.size() && !IsBlank(text[at]))
        at++;
      if (at > start)
        fWords.push_back(text.substr(start, at - start));
    }
  }

  size_t Count() const { return fWords.size(); }
  // A word past the end comes back empty, which no stored word can be, so callers test empty() to
  // find a missing one.
  std::string_view Word(size_t i) const { return i < fWords.size() ? fWords[i] : ""; }
  // The text after the first word, blanks around it trimmed.
  std::string_view Rest() const
  {
    // Skip measures the first word by its address inside fText, so blanks before it are counted
    // too. An absent word points elsewhere and is taken as zero length.
    std::string_view rest = fText.substr(std::min(fText.size(), Skip(Word(0))));
    while (!rest.empty() && IsBlank(rest.front()))
      rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back()))
      rest.remove_suffix(1);
    return rest;
  }
  int32 Number() const { return fNumber; }

  [[noreturn]] void Fail(const std::string& what) const
  {
    throw HeaderError(fOffset, fNumber, "line " + std::to_string(fNumber) + ": " + what);
  }

  // Counting '\r' as blank lets lines ending in "\r\n" give the same words as those ending in
  // "\n".
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

private:
  size_t Skip(std::string_view word) const
  {
    return word.empty() ? 0 : size_t(word.data() - fText.data()) + word.size();
  }

  std::string_view fText;
  uint64 fOffset;
  int32 fNumber;
  std::vector<std::string_view> fWords;
};

// A quoted word for a message, cut short and kept printable by the framework.
std::string Quoted(std::string_view word)
{
  return "'" + std::string(word.substr(0, 64)) + "'";
}

const ScalarName* FindScalar(std::string_view name)
{
  for (const ScalarName& s : kScalars)
    if (name == s.name)
      return &s;
  return nullptr;
}

Scalar ScalarOf(const Line& line, size_t word)
{
  std::string_view name = line.Word(word);
  if (name.empty())
    line.Fail("expected a property type, found the end of the line");
  const ScalarName* s = FindScalar(name);
  if (s == nullptr)
    line.Fail(
        "expected a property type (char, uchar, short, ushort, int, uint, float, double "
        "or int8 ... float64), found "
        + Quoted(name));
  return s->type;
}

uint64 CountOf(const Line& line, std::string_view word)
{
  if (word.empty())
    line.Fail("expected an element count, found the end of the line");
  uint64 count = 0;
  for (char c : word) {
    // The subtraction is unsigned, so a character below '0' wraps to a huge value and the single
    // test rejects it: '-' (45) gives 4294967293.
    unsigned digit = unsigned(c) - '0';
    if (digit > 9)
      line.Fail("expected an element count, found " + Quoted(word));
    // Tested before multiplying, since the product itself could wrap. At count 1844674407370955161
    // a last digit 5 still fits, giving the largest uint64, while 6 lowers the limit by one and
    // fails.
    if (count > (std::numeric_limits<uint64>::max() - digit) / 10)
      line.Fail("element count " + Quoted(word) + " is too large");
    count = count * 10 + digit;
  }
  return count;
}

template <size_t N>
Role RoleOf(const RoleName (&table)[N], std::string_view name)
{
  for (const RoleName& r : table)
    if (name == r.name)
      return r.role;
  return Role::kSkip;
}

// Lists mean something only as a face's indices and texture coordinates,
// scalars everything else.
void AssignRoles(Element& element)
{
  bool vertex = element.name == kVertexElement;
  if (!vertex && element.name != kFaceElement)
    return;
  for (Property& p : element.properties) {
    Role role = vertex ? RoleOf(kVertexRoles, p.name) : RoleOf(kFaceRoles, p.name);
    bool listRole = role == Role::kIndices || role == Role::kCornerTexture;
    // The role stands only if its kind matches the declaration: a scalar "vertex_indices" or a
    // list "red" in a face becomes kSkip.
    p.role = listRole == p.list ? role : Role::kSkip;
  }
}

void ReadProperty(const Line& line, Header& header)
{
  if (header.elements.empty())
    line.Fail("property before any element");
  Property p;
  // The name is word 2 in "property float x", but word 4 in "property list uchar int
  // vertex_indices".
  size_t name = 2;
  if (line.Word(1) == "list") {
    p.list = true;
    p.countType = ScalarOf(line, 2);
    p.type = ScalarOf(line, 3);
    if (!IsInteger(p.countType))
      line.Fail("a list's count must be of an integer type, found " + Quoted(line.Word(2)));
    name = 4;
  } else {
    p.type = ScalarOf(line, 1);
  }
  if (line.Word(name).empty())
    line.Fail("expected a property name, found the end of the line");
  p.name = line.Word(name);
  header.elements.back().properties.push_back(std::move(p));
}

void TakeComment(const Line& line, Header& header)
{
  std::string_view rest = line.Rest();
  size_t length = std::strlen(kTextureComment);
  // The first name found is kept. The keyword must be a whole word, so "TextureFiles a.png" is
  // passed over, and the size test has to come before rest[length] is read. As Rest() trimmed the
  // end, a blank after the keyword means that a name follows.
  if (!header.textureFile.empty() || rest.substr(0, length) != kTextureComment
      || rest.size() == length || !Line::IsBlank(rest[length]))
    return;
  rest.remove_prefix(length);
  while (!rest.empty() && Line::IsBlank(rest.front()))
    rest.remove_prefix(1);
  header.textureFile = rest;
}

// Cuts text into lines; each call gives the next, false once no whole line
// is left.
class Lines {
public:
  explicit Lines(std::string_view text) : fText(text) {}

  bool Next(std::string_view& line, uint64& offset)
  {
    size_t end = fText.find('\n', fAt);
    // A last line without its newline is held back, because the text may have been cut in the
    // middle of it.
    if (end == std::string_view::npos)
      return false;
    line = fText.substr(fAt, end - fAt);
    offset = fAt;
    fAt = end + 1;
    fNumber++;
    return true;
  }
  int32 Number() const { return fNumber; }
  uint64 At() const { return fAt; }

private:
  std::string_view fText;
  size_t fAt = 0;
  int32 fNumber = 0;
};

bool IsMagic(std::string_view line)
{
  // Lines cuts at '\n' only, so a "\r\n" file still has its '\r' here.
  return line == "ply" || line == "ply\r";
}

}  // namespace

bool Element::HasLists() const
{
  for (const Property& p : properties)
    if (p.list)
      return true;
  return false;
}

uint64 Element::MinBinaryBytes() const
{
  uint64 bytes = 0;
  // An empty list still stores its count: "list uchar int" adds 1 byte, whereas three float
  // scalars add 12.
  for (const Property& p : properties)
    bytes += SizeOf(p.list ? p.countType : p.type);
  return bytes;
}

uint64 Element::MinNumbers() const
{
  // A scalar is one number and an empty list is one too, its count.
  return properties.size();
}

const Property* Element::Find(Role role) const
{
  // Several names share a role, such as "s" and "u"; the one declared first wins.
  for (const Property& p : properties)
    if (p.role == role)
      return &p;
  return nullptr;
}

bool LooksLikePly(std::string_view head)
{
  Lines lines(head);
  std::string_view text;
  uint64 offset;
  if (!lines.Next(text, offset) || !IsMagic(text))
    return false;
  while (lines.Next(text, offset)) {
    Line line(text, offset, lines.Number());
    std::string_view keyword = line.Word(0);
    if (keyword == "comment" || keyword == "obj_info")
      continue;
    // The first line that is not a comment decides, so even a blank line here gives false.
    return keyword == "format";
  }
  // A head of comments only: the magic line decides.
  return true;
}

bool ReadHeader(std::string_view text, Header& header)
{
  // Starting afresh lets a caller that got false try again with a longer text.
  header = Header();
  Lines lines(text);
  std::string_view content;
  uint64 offset;
  if (!lines.Next(content, offset))
    return false;
  if (!IsMagic(content))
    throw HeaderError(0, 1, "line 1: expected \"ply\"");
  bool formatRead = false;
  while (lines.Next(content, offset)) {
    Line line(content, offset, lines.Number());
    std::string_view keyword = line.Word(0);
    if (keyword == "end_header") {
      if (!formatRead)
        line.Fail("end_header before the format line");
      for (Element& e : header.elements)
        AssignRoles(e);
      // At() already lies past the newline of end_header, so the body starts exactly here; a
      // binary body has no other mark of its first byte.
      header.bodyOffset = lines.At();
      header.bodyLine = lines.Number() + 1;
      return true;
    }
    if (keyword.empty() || keyword == "obj_info") {
      continue;
    } else if (keyword == "comment") {
      TakeComment(line, header);
    } else if (keyword == "format") {
      if (formatRead)
        line.Fail("a second format line");
      const EncodingName* found = nullptr;
      for (const EncodingName& e : kEncodings)
        if (line.Word(1) == e.name)
          found = &e;
      if (found == nullptr)
        line.Fail("expected ascii, binary_little_endian or binary_big_endian, found "
                  + Quoted(line.Word(1)));
      header.encoding = found->encoding;
      formatRead = true;
    } else if (keyword == "element") {
      if (line.Word(1).empty())
        line.Fail("expected an element name, found the end of the line");
      Element e;
      e.name = line.Word(1);
      e.count = CountOf(line, line.Word(2));
      e.line = line.Number();
      header.elements.push_back(std::move(e));
    } else if (keyword == "property") {
      ReadProperty(line, header);
    } else {
      // An unknown keyword does not stop the read; its line number is kept so that the caller can
      // tell of it.
      header.skippedLines.push_back(line.Number());
    }
  }
  return false;
}

}  // namespace ply
