/*
 * Recognises a glTF model, takes its JSON and buffers out of the file and passes them on to the
 * scene building. _Parse fills one Model: ReadContainer brings in the JSON text, the text becomes
 * a document, and gltf::Data gets a callback that opens a buffer by its index. The sources so
 * opened give bytes from memory for a data URI, or read them later from the binary chunk or a
 * sibling file through inputs kept in the Model, so the Model must outlive them. A gltf::Error met
 * on the way is raised again at the offset it carries.
 */
#include "addons/gltf/ParserGltf.h"

#include "addons/contract/RecordRoom.h"
#include "addons/contract/SiblingFile.h"
#include "addons/gltf/GltfUri.h"

#include <algorithm>
#include <cstring>

namespace {

const ReaderFrameValues kFrame{
    .sizes = kBinaryReaderSizes,
    .ambientGrey = 0.6f,
    .traceFlags = SORVANE_TRACE_VIEW | SORVANE_TRACE_LIGHTS | SORVANE_TRACE_MATERIALS
                  | SORVANE_TRACE_OBJECT_BOUNDS | SORVANE_TRACE_OBJECT_MATRIX | SORVANE_TRACE_DOTS
                  | SORVANE_TRACE_LINES | SORVANE_TRACE_VERTICES | SORVANE_TRACE_FACES};

// Sibling files are read in parts this large, each a safe point.
const uint64 kReadPart = 1 << 20;

bool IsBlank(char c)
{
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The names of glTF's top-level properties, one of which a glTF file's JSON
// begins with.
bool IsTopLevelName(const std::string& name)
{
  static const char* const kNames[] = {
      "accessors",      "animations", "asset",      "buffers",
      "bufferViews",    "cameras",    "extensions", "extensionsRequired",
      "extensionsUsed", "extras",     "images",     "materials",
      "meshes",         "nodes",      "samplers",   "scene",
      "scenes",         "skins",      "textures"};
  for (const char* n : kNames)
    if (name == n)
      return true;
  return false;
}

// A glTF JSON: an object whose first member is one of glTF's, or whose
// head names the asset.
bool LooksLikeGltfJson(const char* head, size_t n)
{
  size_t i = 0;
  // A UTF-8 byte order mark may stand before the brace; it is compared only when the head holds
  // three bytes.
  if (n >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0)
    i = 3;
  while (i < n && IsBlank(head[i]))
    i++;
  if (i >= n || head[i] != '{')
    return false;
  for (i++; i < n && IsBlank(head[i]);)
    i++;
  if (i >= n || head[i] != '"')
    return false;
  size_t end = i + 1;
  // The search stops 32 bytes past the opening quote, so a name of up to 31 characters is found;
  // the longest in kNames has 18.
  while (end < n && head[end] != '"' && end - i < 32)
    end++;
  if (end < n && head[end] == '"' && IsTopLevelName(std::string(head + i + 1, end - i - 1)))
    return true;
  // An unknown first member still passes if the quoted name stands anywhere in the head, at
  // whatever depth; beyond the head it is not seen.
  std::string text(head, n);
  return text.find("\"asset\"") != std::string::npos;
}

uint32 Little32(const uint8* p)
{
  // Put together byte by byte, so the result does not hang on the host's byte order: 02 00 00 00
  // gives 2.
  return uint32(p[0]) | uint32(p[1]) << 8 | uint32(p[2]) << 16 | uint32(p[3]) << 24;
}

}  // namespace

ParserGltf::ParserGltf(int32 bufferSize) : ReaderParser<QEVbinParser>(bufferSize)
{
  // The header and chunk fields of a GLB are little-endian on every host.
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
}

int32 ParserGltf::_CheckInput()
{
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
  // The same limit sizes the array below, so the read cannot run past it, and a shorter file is
  // read only to its end.
  uint64 n = std::min<uint64>(GetInputSize(), gltf::kCheckBytes);
  if (n < 4)
    return QEV_ERR_WRONG_FORMAT;
  char head[gltf::kCheckBytes];
  ReadBytes(head, size_t(n));
  if (Little32(reinterpret_cast<const uint8*>(head)) == gltf::kGlbMagic)
    return QEV_OK;
  return LooksLikeGltfJson(head, size_t(n)) ? QEV_OK : QEV_ERR_WRONG_FORMAT;
}

int32 ParserGltf::_Parse()
{
  SorvaneParser::Reset();
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
  if (GetInputSize() < 4)
    return QEV_ERR_WRONG_FORMAT;
  BeginScene(kFrame);
  fHasCamera = false;
  try {
    auto model = std::make_unique<Model>();
    ReadContainer(*model);
    gltf::JsonText json =
        gltf::ParseJson(model->json.data(), model->json.size(), model->jsonStart, LoadLimit());
    // The text goes once it is parsed, and the parsed form once the document is made, so neither
    // takes memory while the scene is built. Swapping with a temporary gives the capacity back,
    // which clear would not.
    std::string().swap(model->json);
    model->doc = gltf::ReadDocument(json);
    json = gltf::JsonText();
    Model* m = model.get();
    // The callback keeps a bare pointer to the Model; that holds because the Model owns the Data
    // and stays on the heap until the scene is built.
    model->data = std::make_unique<gltf::Data>(
        model->doc, [this, m](uint32 i) { return OpenBuffer(*m, i); }, GetInputSize(), LoadLimit());
    // OpenSibling writes its entry by buffer index, so the vector has its full length before
    // BuildScene runs.
    model->siblingRefs.resize(model->doc.buffers.size());
    // The progress runs over the model and the files beside it, once.
    model->done = model->glb ? model->binStart : GetInputSize();
    // Data URIs add nothing, as they are part of the model file's own size. A .gltf of 1000 bytes
    // with a .bin of 5000 gives a total of 6000 and starts at 1000; a GLB starts at its binary
    // chunk.
    model->total = GetInputSize();
    for (const gltf::Buffer& b : model->doc.buffers)
      if (b.uri && !gltf::IsDataUri(*b.uri))
        model->total += b.byteLength;
    BuildScene(*model);
    GetMonitor().Check(model->total, model->total, kReadPart);
  } catch (const gltf::Error& error) {
    // Raise does not return, so FinishScene is reached only after a complete read. Other
    // exceptions, such as those for a file that does not open, pass through unchanged.
    Raise(error);
  }
  return FinishScene(kFrame);
}

// The error at the place it names, so that its line gives that offset.
void ParserGltf::Raise(const gltf::Error& error)
{
  // An offset past the end is held to the file's size, so that the skip does not run out of input
  // and hide the real error.
  SeekTo(std::min<uint64>(error.offset, GetInputSize()));
  throw QEVparserException(error.code, error.text.c_str());
}

void ParserGltf::SeekTo(uint64 offset)
{
  uint64 position = uint64(GetPosition());
  // The input only skips forward, so going back means starting over: from 500 to 200 it rewinds
  // and skips 200.
  if (offset < position) {
    GetInput()->Rewind();
    position = 0;
  }
  SkipBytes(int64(offset - position));
}

void ParserGltf::ReadContainer(Model& model)
{
  uint8 magic[4];
  // These four bytes are taken from the parse's own input. ReadGlb goes on from offset 4, while a
  // JSON file is read again from its first byte through another input.
  ReadBytes(magic, 4);
  if (Little32(magic) == gltf::kGlbMagic) {
    model.glb = true;
    ReadGlb(model);
    return;
  }
  // Read apart from the parse's input, whose end would tell the host the
  // read is done before the files beside it are.
  uint64 size = GetInputSize();
  model.json.resize(size_t(size));
  QEVbinBufferedInput input(1 << 16);
  if (input.Open(GetLexer()->GetInputRef()) != B_OK)
    throw QEVfileException(QEV_ERR_FILE, "the model", InputName(), input.GetOpenError());
  for (uint64 done = 0; done < size;) {
    uint64 part = std::min(kReadPart, size - done);
    GetMonitor().ThrowIfAborted();
    input.ReadBytes(model.json.data() + done, size_t(part), "the JSON");
    done += part;
  }
}

// The header, the JSON chunk, then the first binary chunk; chunks of other
// types are passed over.
void ParserGltf::ReadGlb(Model& model)
{
  // With the magic read, the version lies at offset 4 and the length at 8, the places the failures
  // below name.
  uint32 version, length;
  ReadInt32(version);
  ReadInt32(length);
  if (version == 1)
    gltf::Fail(4, "glTF 1.0 is not read (a binary glTF of version 1)");
  if (version != gltf::kGlbVersion)
    gltf::Fail(4, "expected the GLB version 2, found " + std::to_string(version));
  uint64 size = GetInputSize();
  // A file longer than its stated length is accepted; the chunk loop stops at the length, so the
  // bytes after it are not looked at.
  if (length < gltf::kGlbHeaderSize + gltf::kGlbChunkHeaderSize || length > size)
    gltf::Fail(8,
               "expected a GLB length from 20 to the file's " + std::to_string(size)
                   + " bytes, found " + std::to_string(length),
               QEV_ERR_MISMATCH_LENGTH);
  bool first = true;
  while (uint64(GetPosition()) + gltf::kGlbChunkHeaderSize <= length) {
    uint64 start = uint64(GetPosition());
    uint32 chunkLength, type;
    ReadInt32(chunkLength);
    ReadInt32(type);
    // Cannot wrap, as the loop's condition has made sure that the chunk's header fits. With a
    // length of 100 and a chunk at 12, 80 bytes are left after the header.
    uint64 left = length - uint64(GetPosition());
    // Checked before the JSON is resized to this length, so a false one fails without a large
    // allocation.
    if (chunkLength > left)
      gltf::Fail(start,
                 "chunk at offset " + std::to_string(start) + ": expected a length within the "
                     + std::to_string(left) + " bytes left, found " + std::to_string(chunkLength),
                 QEV_ERR_MISMATCH_LENGTH);
    if (first) {
      if (type != gltf::kChunkJson)
        gltf::Fail(start,
                   "expected the JSON chunk first, found a chunk of type " + std::to_string(type));
      model.jsonStart = uint64(GetPosition());
      model.json.resize(chunkLength);
      ReadBytes(model.json.data(), chunkLength);
      first = false;
    } else if (type == gltf::kChunkBin) {
      // Read where its accessors lie, when they are needed; chunks after it
      // are of no use.
      model.hasBin = true;
      model.binStart = uint64(GetPosition());
      model.binLength = chunkLength;
      return;
    } else {
      SkipBytes(chunkLength);
    }
  }
  if (first)
    gltf::Fail(12, "expected the JSON chunk, found none", QEV_ERR_MISMATCH_LENGTH);
}

gltf::BufferSource ParserGltf::OpenBuffer(Model& model, uint32 index)
{
  const gltf::Buffer& b = model.doc.buffers[index];
  const gltf::Place& at = b.at;
  if (!b.uri) {
    if (!model.hasBin || index != 0)
      gltf::Fail(at.offset,
                 at.path + ": expected a uri, as only buffer 0 of a GLB lies in its binary chunk");
    // The chunk may be longer than the buffer, since GLB pads its chunks to four bytes.
    if (model.binLength < b.byteLength)
      gltf::Fail(at.offset,
                 at.path + ": expected " + std::to_string(b.byteLength)
                     + " bytes in the GLB's binary chunk, found " + std::to_string(model.binLength),
                 QEV_ERR_MISMATCH_LENGTH);
    gltf::BufferSource source;
    source.size = model.binLength;
    source.read = [this, &model](uint64 offset, uint64 length, uint8* out) {
      // Opened at the first read and kept for later ones. It is apart from the parse's input,
      // whose position therefore stays where ReadGlb left it.
      if (!model.again) {
        model.again = std::make_unique<QEVbinBufferedInput>(1 << 16);
        if (model.again->Open(GetLexer()->GetInputRef()) != B_OK)
          throw QEVfileException(QEV_ERR_FILE, "the binary chunk", InputName(),
                                 model.again->GetOpenError());
      }
      ReadAt(*model.again, model.binStart + offset, length, out);
      Advance(model, length);
    };
    return source;
  }
  const std::string& uri = *b.uri;
  if (!gltf::IsDataUri(uri))
    return OpenSibling(model, index);
  std::vector<uint8> bytes;
  std::string why;
  if (!gltf::DecodeDataUri(uri, bytes, why))
    gltf::Fail(at.offset, at.path + ".uri: " + why);
  if (bytes.size() < b.byteLength)
    gltf::Fail(at.offset,
               at.path + ": expected " + std::to_string(b.byteLength)
                   + " bytes in its data URI, found " + std::to_string(bytes.size()),
               QEV_ERR_MISMATCH_LENGTH);
  // The source points into the inner vector's storage. That storage stays in place when loaded
  // grows and moves its vectors, but changing the size of an inner vector could leave the pointer
  // dangling.
  model.loaded.push_back(std::move(bytes));
  gltf::BufferSource source;
  source.memory = model.loaded.back().data();
  source.size = model.loaded.back().size();
  return source;
}

// A buffer's file beside the model, of at least the buffer's length.
gltf::BufferSource ParserGltf::OpenSibling(Model& model, uint32 index)
{
  const gltf::Buffer& b = model.doc.buffers[index];
  const gltf::Place& at = b.at;
  const std::string& uri = *b.uri;
  std::string where = at.path + ": the file " + QEVquoted(uri);
  if (gltf::HasScheme(uri))
    gltf::Fail(at.offset, where + " is no file beside the model (no network)", QEV_ERR_FILE);
  // Decoded before the search, so that FindSibling judges the name in the form in which it is
  // opened.
  std::string name = gltf::DecodePercents(uri);
  SiblingFile file;
  // A NUL inside the name would end c_str early and have only its first part looked up; such a
  // name keeps this fault and is refused.
  file.fault = SiblingFault::kNotBeside;
  if (name.find('\0') == std::string::npos)
    file = FindSibling(GetLexer()->GetInputRef(), name.c_str(), SiblingNames::kBelow);
  switch (file.fault) {
    case SiblingFault::kNone:
      break;
    case SiblingFault::kNotBeside:
      gltf::Fail(at.offset, where + " is not beside the model (absolute, or with ..)",
                 QEV_ERR_FILE);
    case SiblingFault::kLinkOut:
      gltf::Fail(at.offset, where + " is a link out of the model's folder", QEV_ERR_FILE);
    case SiblingFault::kStatus:
      gltf::Fail(
          at.offset,
          where + " cannot be opened: "
              + (file.status == B_ENTRY_NOT_FOUND ? "it is missing" : status_text(file.status)),
          QEV_ERR_FILE);
  }
  auto input = std::make_unique<QEVbinBufferedInput>(1 << 16);
  if (input->Open(file.ref) != B_OK)
    gltf::Fail(at.offset, where + " cannot be opened: " + input->GetOpenError(), QEV_ERR_FILE);
  // A longer file is accepted, but the source offers only the buffer's own length.
  if (input->Size() < b.byteLength)
    gltf::Fail(at.offset,
               where + ": expected at least " + std::to_string(b.byteLength)
                   + " bytes, found a file of " + std::to_string(input->Size()),
               QEV_ERR_MISMATCH_LENGTH);
  // The ref is kept so that ReadSibling can open the file again, without another search, after a
  // different one has taken its place.
  model.siblingRefs[index] = file.ref;
  model.sibling = std::move(input);
  model.siblingBuffer = index;
  gltf::BufferSource source;
  source.size = b.byteLength;
  // The index is captured rather than the input, as the open input may belong to another buffer by
  // the time of the read.
  source.read = [this, &model, index](uint64 offset, uint64 length, uint8* out) {
    ReadSibling(model, index, offset, length, out);
  };
  return source;
}

// One file beside the model is open at a time: a model of many buffer
// files keeps no more open.
void ParserGltf::ReadSibling(Model& model, uint32 index, uint64 offset, uint64 length, uint8* out)
{
  const gltf::Buffer& b = model.doc.buffers[index];
  if (model.siblingBuffer != int64(index)) {
    // The new input is opened before the old one is replaced, so after a failure sibling and
    // siblingBuffer still agree.
    auto input = std::make_unique<QEVbinBufferedInput>(1 << 16);
    if (input->Open(model.siblingRefs[index]) != B_OK)
      gltf::Fail(b.at.offset,
                 b.at.path + ": the file " + QEVquoted(*b.uri)
                     + " cannot be opened: " + input->GetOpenError(),
                 QEV_ERR_FILE);
    model.sibling = std::move(input);
    model.siblingBuffer = index;
  }
  ReadAt(*model.sibling, offset, length, out);
  Advance(model, length);
}

// Large reads in parts, each a safe point.
void ParserGltf::ReadAt(QEVbinBufferedInput& input, uint64 offset, uint64 length, uint8* out)
{
  // Reads in rising order only skip ahead; an earlier offset costs a rewind. From position 4096,
  // offset 5000 skips 904 bytes, while offset 1024 starts again at the beginning.
  if (offset < input.Position())
    input.Rewind();
  input.SkipBytes(int64(offset - input.Position()), "a buffer");
  for (uint64 done = 0; done < length;) {
    uint64 part = std::min(kReadPart, length - done);
    GetMonitor().ThrowIfAborted();
    input.ReadBytes(out + done, size_t(part), "a buffer");
    done += part;
  }
}

// Accessors instanced again are read again: the progress stops short of
// the end until the read is done.
void ParserGltf::Advance(Model& model, uint64 bytes)
{
  model.done += bytes;
  // The total is at least the input's four bytes, so the subtraction cannot wrap. With a total of
  // 6000 and 7000 bytes read, 5999 is reported.
  GetMonitor().Check(std::min(model.done, model.total - 1), model.total, kReadPart);
}
