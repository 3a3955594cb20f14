/*
 * Reads the chunks of a text-encoded COB file and turns them into the objects and materials the
 * scene is built from. ReadTextChunkHeader must come first for a chunk: it finds the header line,
 * decodes type, version, ids and size, and leaves the position at the chunk's data. Each chunk
 * reader then checks the version with Match, loads the data with ReadChunkText and takes it word
 * by word or line by line in file order. Polygon and material readers hand their results to
 * AddFace and AddMaterial, while fMaterials lets a later shader chunk find its parent material.
 */
#include "addons/cob/ParserCob.h"

#include "addons/cob/CobTextScanner.h"
#include "addons/contract/RecordRoom.h"

#include <cstdlib>
#include <cstring>

namespace {

// The fewest bytes of a text record, to bound a count by the chunk's data:
// a vertex "0 0 0", a map vertex "0 0", a face "Face verts 0 flags 0".
const int64 kTextVertexBytes = 6;
// Each minimum includes one separator: "0 0" is three bytes, and the blank or line end after it is
// the fourth.
const int64 kTextMapVertexBytes = 4;
const int64 kTextFaceBytes = 21;
const int64 kTextCornerBytes = 6;  // "<0,0> "

// Digits of a version number, at most 32767.
bool ParseVersionNumber(std::string_view digits, int16& value)
{
  // The limit is tested after each digit, so the number cannot overflow however long the word is:
  // "0188888888888" is refused at 188888.
  int32 number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9')
      return false;
    number = number * 10 + (c - '0');
    if (number > 32767)
      return false;
  }
  value = int16(number);
  // An empty part, as in "V.08", sets 0 but still counts as a failure.
  return !digits.empty();
}

// "V0.08": major 0, minor 8.
bool ParseVersion(std::string_view word, int16& major, int16& minor)
{
  size_t dot = word.find('.');
  if (word.empty() || word[0] != 'V' || dot == std::string_view::npos)
    return false;
  // The 'V' at index 0 puts the dot at 1 or later, so dot - 1 cannot wrap. A second dot lands in
  // the minor part and fails there as a non-digit.
  return ParseVersionNumber(word.substr(1, dot - 1), major)
         && ParseVersionNumber(word.substr(dot + 1), minor);
}

}  // namespace

// Chunks may be parted by line ends; the header line is read up to its line
// feed, which the chunk's size already counts.
CobChunkHeader ParserCob::ReadTextChunkHeader()
{
  CobChunkHeader header{};
  char c = ' ';
  while (c == ' ' || c == '\n' || c == '\r') {
    if (GetPosition() >= int64(GetInputSize()))
      throw QEVparserException(QEV_ERR_END_OF_INPUT,
                               "ReadMainChunk: expected a chunk header line up to the END chunk, "
                               "found the end of the file");
    // Overwritten for each byte skipped, so it ends as the offset of the type's first byte, not of
    // the line ends before it.
    header.offset = GetPosition();
    ReadBytes(&c, 1);
  }
  // The loop has already consumed the first byte of the type, so it is put back in front of the
  // rest.
  std::string line = c + ReadTextLine();
  std::string where = "chunk header line at offset " + std::to_string(header.offset);
  if (line.size() < 5)
    CobTextScanner("", where).Word();
  const uint8* b = reinterpret_cast<const uint8*>(line.data());
  // The first letter goes into the lowest byte whatever the host's byte order: "PolH" becomes
  // 0x486C6F50.
  header.type = uint32(b[0]) | uint32(b[1]) << 8 | uint32(b[2]) << 16 | uint32(b[3]) << 24;
  CobTextScanner in(std::string_view(line).substr(4), where);
  std::string_view version = in.Word();
  // On failure the version word alone is scanned again, so that the error quotes both the expected
  // form and the word found.
  if (!ParseVersion(version, header.major, header.minor))
    CobTextScanner(version, where).Expect("V<major>.<minor>");
  in.Expect("Id");
  header.chunkId = int32(uint32(in.Int()));
  in.Expect("Parent");
  header.parentId = int32(uint32(in.Int()));
  in.Expect("Size");
  int64 size = in.Int();
  // The size counts the line feed that ends the header line.
  header.dataStart = GetPosition();
  // A size of 99999 leaves 99998 data bytes. The clamp keeps the size 0 of an END line from
  // turning into -1.
  header.length = int32(std::max<int64>(0, std::min<int64>(size - 1, INT32_MAX)));
  // A negative size must stay distinguishable from an empty chunk when CheckLength sees it, so the
  // clamped 0 is replaced.
  if (size < 0)
    header.length = -1;
  CheckLength(header);
  return header;
}

// The rest of the line and its line feed; the text without them.
std::string ParserCob::ReadTextLine()
{
  std::string line;
  char c;
  // The end of the file ends a line too, so a last line without a line feed is still returned.
  while (GetPosition() < int64(GetInputSize())) {
    ReadBytes(&c, 1);
    if (c == '\n')
      return line;
    line += c;
    // Keeps a file without line feeds from being gathered whole into one header line.
    if (line.size() > size_t(COB_TEXT_HEADER_MAX))
      throw QEVparserException(QEV_ERR_MISMATCH_LENGTH,
                               ("ReadMainChunk: chunk header line longer than "
                                + std::to_string(COB_TEXT_HEADER_MAX) + " bytes")
                                   .c_str());
  }
  return line;
}

// Needs a header whose length is not negative, since the cast to size_t would make a huge size of
// it, and the position must be at the chunk's data.
std::string ParserCob::ReadChunkText(const CobChunkHeader& header)
{
  std::string text(size_t(header.length), '\0');
  if (header.length > 0)
    ReadBytes(text.data(), text.size());
  return text;
}

void ParserCob::ReadTextPolygons(const CobChunkHeader& header)
{
  Trace() << "ReadPolyDataChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_POLYGONS, 0, COB_POLYGONS_LIMIT);
  std::string text = ReadChunkText(header);
  CobTextScanner in(text, Describe(header));
  in.Expect("Name");
  std::string name(in.RestOfLine());
  // Binary names carry their duplicate count; text names only when not 0.
  size_t comma = name.rfind(',');
  // "Quad" becomes "Quad,0" and "Quad,2" stays. The test for a trailing comma is separate because
  // a search starting at the end finds no non-digit and would pass "Quad," as counted.
  if (comma == std::string::npos || comma + 1 == name.size()
      || name.find_first_not_of("0123456789", comma + 1) != std::string::npos)
    name += ",0";
  Trace() << "'" << name.c_str() << "'" << QEVbufferEol;
  pObject* object = NewObject(name.c_str());
  fPolygons.push_back(PolygonsRecord{header.chunkId, object, {}, {}, {}});
  // Refers to the record just appended, so nothing may be added to fPolygons while it is in use.
  PolygonsRecord& record = fPolygons.back();

  Trace() << "ParseLocalAxis" << QEVbufferEol;
  // The local axes are read only to move the scanner on to "Transform"; their twelve numbers are
  // dropped.
  for (const char* axis : {"center", "x", "y", "z"}) {
    in.Expect(axis);
    if (std::strcmp(axis, "center") != 0)
      in.Expect("axis");
    in.Float(), in.Float(), in.Float();
  }
  in.Expect("Transform");
  pVector4 rows[4];
  for (pVector4& row : rows) {
    row.x = in.Float();
    row.y = in.Float();
    row.z = in.Float();
    row.w = in.Float();
  }
  pMatrix4 position;
  position.SetX(rows[0]);
  position.SetY(rows[1]);
  position.SetZ(rows[2]);
  // All sixteen numbers are consumed, but the fourth row is fixed at 0 0 0 1 whatever the file
  // holds.
  position.SetW(pVector4(0.0f, 0.0f, 0.0f, 1.0f));
  Trace() << "ParsePosition" << QEVbufferEol << QEVbufferAdvance;
  SorvaneParser::Output(Trace(), position);
  Trace() << QEVbufferRetreat;

  // Checks a declared count before anything is allocated from it: 90000 faces would need at least
  // 1,890,000 bytes of text. Negative counts are refused here too.
  auto count = [&](const char* what, int64 recordBytes) {
    int64 n = in.Int();
    RecordRoom room(int64(in.Size()), recordBytes);
    if (n < 0 || !room.Holds(n))
      Fail(header, room.Refusal(what, n));
    return int32(n);
  };
  in.Expect("World");
  in.Expect("Vertices");
  int32 vertices = count("vertices", kTextVertexBytes);
  Trace() << vertices << " vertices" << QEVbufferEol;
  pPointsArray& points = *object->vertices;
  points.SetAlloc(vertices, 0);
  for (int32 i = 0; i < vertices; i++) {
    // Declarators are evaluated left to right, whereas calls written directly as arguments of
    // pPoint3 could run in any order and swap coordinates.
    float x = in.Float(), y = in.Float(), z = in.Float();
    points.AddItem(pPoint3(x, y, z));
  }
  in.Expect("Texture");
  in.Expect("Vertices");
  int32 mapVertices = count("map vertices", kTextMapVertexBytes);
  Trace() << mapVertices << " map vertices" << QEVbufferEol;
  record.mapVertices.resize(size_t(mapVertices));
  for (pTexPoint& st : record.mapVertices) {
    st.s = in.Float();
    st.t = in.Float();
    st.r = 0.0f;
    st.q = 1.0f;
  }
  in.Expect("Faces");
  int32 faces = count("faces", kTextFaceBytes);
  Trace() << faces << " faces" << QEVbufferEol;
  object->faces.SetAlloc(faces, 0);
  record.faceMaterials.reserve(size_t(faces));
  for (int32 f = 0; f < faces; f++) {
    bool hole = in.Word() == "Hole";
    in.Expect("verts");
    int32 corners = count("face corners", kTextCornerBytes);
    in.Expect("flags");
    uint8 flags = uint8(in.Int());
    // Stays -1 when the record has no "mat", which is optional.
    int16 material = -1;
    if (in.Peek("mat")) {
      in.Expect("mat");
      material = int16(in.Int());
    }
    // The word "Hole" sets the bit even if the flags number lacks it.
    if (hole)
      flags |= COB_FACE_HOLE;
    // AddFace is not passed the corners, so these shared lists must hold exactly this face's when
    // it is called. "<1,0>" adds vertex 1 and map vertex 0.
    fCorners.clear();
    fCornerTextures.clear();
    for (int32 k = 0; k < corners; k++) {
      fCorners.push_back(int32(in.Int()));
      fCornerTextures.push_back(int32(in.Int()));
    }
    AddFace(object, record, f, flags, material);
  }
  // Moves the points once all are in; text after the last face, such as a DrawFlags line, is left
  // unread.
  object->Transform(position);
  Trace() << QEVbufferRetreat;
}

// "mat# 0", "shader: phong  facet: auto40", "rgb r,g,b",
// "alpha 1  ka 0  ks 0.1  exp 0  ior 1"; the shader lines after them do not
// change the material.
void ParserCob::ReadTextMaterial(const CobChunkHeader& header)
{
  Trace() << "ReadMaterialChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_MATERIAL, 0, COB_MATERIAL_LIMIT);
  std::string text = ReadChunkText(header);
  CobTextScanner in(text, Describe(header));
  Trace() << "ReadMaterial" << QEVbufferEol << QEVbufferAdvance;
  MaterialFields m;
  in.Expect("mat#");
  m.index = int16(in.Int());
  in.Expect("shader:");
  std::string_view shader = in.Word();
  in.Expect("facet:");
  std::string_view facet = in.Word();
  m.shader = shader.empty() ? '?' : shader[0];
  m.facet = facet.empty() ? '?' : facet[0];
  // "auto40" gives 40 and a facet without digits gives 0. Digits stop being added from 256 on, so
  // "auto9999" halts at 999 and is cut to 255.
  int angle = 0;
  for (char c : facet)
    if (c >= '0' && c <= '9' && angle < 256)
      angle = angle * 10 + (c - '0');
  m.angle = uint8(std::min(angle, 255));
  in.Expect("rgb");
  m.color.r = in.Float();
  m.color.g = in.Float();
  m.color.b = in.Float();
  in.Expect("alpha");
  m.opacity = in.Float();
  in.Expect("ka");
  m.ambient = in.Float();
  in.Expect("ks");
  m.specular = in.Float();
  in.Expect("exp");
  m.highlight = in.Float();
  in.Expect("ior");
  m.refraction = in.Float();
  AddMaterial(header, m);
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

namespace {

// The value after "<label>: <type> " on a line of a shader's parameters,
// e.g. `file name: string "wood.jpg"` or `S repeat: float 2`.
bool ShaderParameter(std::string_view line, std::string_view label, std::string_view& value)
{
  if (line.substr(0, label.size()) != label || line.substr(label.size(), 2) != ": ")
    return false;
  value = line.substr(label.size() + 2);
  size_t blank = value.find(' ');
  // Drops the type word. Only the first blank divides, so a quoted file name keeps its own blanks.
  value = blank == std::string_view::npos ? std::string_view() : value.substr(blank + 1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    value = value.substr(1, value.size() - 2);
  return true;
}

// Copies the view because strtof needs a terminated string; the fallback is returned when no
// number starts the value.
float ShaderFloat(std::string_view value, float fallback)
{
  std::string text(value);
  char* end = nullptr;
  float number = std::strtof(text.c_str(), &end);
  return end != text.c_str() ? number : fallback;
}

}  // namespace

// The shaders of a material in later releases' text files, in sections
// of "Shader class: <class>" lines; a colour shader named "texture map"
// gives the material its image, as the binary material's texture does.
// Shaders of other kinds, and a texture of a material the file does not
// have, leave the scene as it is.
void ParserCob::ReadTextShader(const CobChunkHeader& header)
{
  Trace() << "ReadShaderChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_SHADER, 0, INT16_MAX);
  std::string text = ReadChunkText(header);
  pMaterial* material = nullptr;
  // Finds only materials read before this chunk; if several share the id, the last one wins.
  for (const MaterialRecord& m : fMaterials)
    if (m.chunkId == header.parentId)
      material = m.material;
  // A class line sets colour and clears texture, and a name line under a colour class sets
  // texture. Parameters count only while texture is true.
  bool colour = false, texture = false;
  std::string file;
  float place[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // offset, repeats
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t eol = rest.find('\n');
    std::string_view line = rest.substr(0, eol);
    // Without the npos case, eol + 1 would wrap to 0 and the loop would never end.
    rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
    // With the carriage return left on, the exact comparison with "Shader class: color" would
    // fail.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    std::string_view value;
    if (line.rfind("Shader class: ", 0) == 0) {
      colour = line == "Shader class: color";
      texture = false;
    } else if (colour && line.rfind("Shader name: ", 0) == 0) {
      texture = line.rfind("Shader name: \"texture map\"", 0) == 0;
    } else if (texture && ShaderParameter(line, "file name", value)) {
      file = value;
    } else if (texture && ShaderParameter(line, "S offset", value)) {
      place[0] = ShaderFloat(value, place[0]);
    } else if (texture && ShaderParameter(line, "T offset", value)) {
      place[1] = ShaderFloat(value, place[1]);
    } else if (texture && ShaderParameter(line, "S repeat", value)) {
      place[2] = ShaderFloat(value, place[2]);
    } else if (texture && ShaderParameter(line, "T repeat", value)) {
      place[3] = ShaderFloat(value, place[3]);
    }
  }
  // Applied after the loop because offsets and repeats may follow the file name.
  if (!file.empty()) {
    Trace() << "texture map '" << file.c_str() << "'" << QEVbufferEol;
    if (material != nullptr)
      SetTexture(material, file, place);
    else
      Trace() << "*** no material of chunk id " << uint32(header.parentId) << " for it"
              << QEVbufferEol;
  }
  Trace() << QEVbufferRetreat;
}
