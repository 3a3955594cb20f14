/*
 * Supplies the work behind both modes of floor-load. ReadAndConvert only touches the data and
 * returns a sum that depends on it, while LeanLoad picks one of four parsers by format name. The
 * parsers fill each LeanMesh the same way: corners holds the vertex numbers of all faces end to
 * end, counts the corners per face and materials one number per face. The text parsers walk a
 * Cursor and join equal vertices through LeanJoin; the binary ones read through Bytes and keep the
 * file's own vertex numbers. The caller runs scene.Finish() after a successful load.
 */
#include "bench/floor/LeanReaders.h"

#include <charconv>
#include <cstring>
#include <map>
#include <stdexcept>

namespace floorbench {

namespace {

// Text read in place: words and numbers separated by blanks and line ends.
class Cursor {
public:
  explicit Cursor(const std::string& data) : p(data.data()), end(data.data() + data.size()) {}

  bool AtEnd()
  {
    SkipBlanks();
    return p >= end;
  }
  void SkipBlanks()
  {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
      p++;
  }
  std::string_view Word()
  {
    SkipBlanks();
    const char* start = p;
    while (p < end && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
      p++;
    return std::string_view(start, size_t(p - start));
  }
  // The rest of the line, without its end and surrounding blanks.
  std::string_view Line()
  {
    // Stops at a line end, unlike SkipBlanks, so an empty line comes back as an empty value
    // instead of swallowing the line after it.
    while (p < end && (*p == ' ' || *p == '\t'))
      p++;
    const char* start = p;
    if (p >= end)
      return {};
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
    p = nl ? nl + 1 : end;
    const char* stop = nl ? nl : end;
    while (stop > start && (stop[-1] == '\r' || stop[-1] == ' '))
      stop--;
    return std::string_view(start, size_t(stop - start));
  }
  void SkipLine() { Line(); }
  template <class T>
  T Number()
  {
    SkipBlanks();
    T v = 0;
    auto r = std::from_chars(p, end, v);
    if (r.ec != std::errc())
      throw std::runtime_error("number expected");
    // p rests just past the number, not past its line, which is why Dxf calls SkipLine after
    // reading one.
    p = r.ptr;
    return v;
  }
  float Float() { return Number<float>(); }
  long Int() { return Number<long>(); }

  const char* p;
  const char* end;
};

bool IsNumberStart(char c)
{
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
}

void Nff(const std::string& data, LeanScene& scene)
{
  Cursor in(data);
  LeanMesh& mesh = scene.meshes.emplace_back();
  LeanJoin join;
  uint16_t material = 0;
  bool anyMaterial = false;
  while (!in.AtEnd()) {
    std::string_view word = in.Word();
    if (word == "p") {
      long count = in.Int();
      for (long i = 0; i < count; i++) {
        float x = in.Float(), y = in.Float(), z = in.Float();
        mesh.corners.push_back(join.Add(mesh, x, y, z));
      }
      mesh.counts.push_back(uint8_t(count));
      mesh.materials.push_back(material);
    } else {
      if (word == "f") {
        // The first "f" keeps material 0 and each later one adds 1, so three of them give 0, 1 and
        // 2. Polygons before the first "f" also get 0.
        material = uint16_t(material + (anyMaterial ? 1 : 0));
        anyMaterial = true;
      }
      // Word stopped before the line end, so this drops only the rest of the current line.
      in.SkipLine();
    }
  }
}

// 3DFACE entities; one mesh per layer.
void Dxf(const std::string& data, LeanScene& scene)
{
  Cursor in(data);
  std::map<std::string, size_t, std::less<>> layers;
  // Grows in step with scene.meshes, so one index serves both; this relies on the scene arriving
  // without meshes.
  std::vector<LeanJoin> joins;
  bool inFace = false;
  size_t mesh = 0;
  float corner[4][3] = {};
  auto finish = [&]() {
    LeanMesh& m = scene.meshes[mesh];
    // A triangle is stored as a face whose third and fourth corners are identical, so the repeated
    // corner is dropped.
    int count = std::memcmp(corner[2], corner[3], sizeof(corner[2])) == 0 ? 3 : 4;
    for (int k = 0; k < count; k++)
      m.corners.push_back(joins[mesh].Add(m, corner[k][0], corner[k][1], corner[k][2]));
    m.counts.push_back(uint8_t(count));
    m.materials.push_back(uint16_t(mesh));
  };
  while (!in.AtEnd()) {
    // The data comes in pairs, a code line and a value line. Each branch below must consume
    // exactly the value line, or codes and values fall out of step.
    long code = in.Int();
    in.SkipLine();
    if (code == 0) {
      // Code 0 opens the next entity, and only then are all the corners of the current face known.
      if (inFace)
        finish();
      inFace = in.Line() == "3DFACE";
      continue;
    }
    if (!inFace) {
      in.SkipLine();
    } else if (code == 8) {
      std::string_view name = in.Line();
      auto found = layers.find(name);
      if (found == layers.end()) {
        found = layers.emplace(std::string(name), scene.meshes.size()).first;
        scene.meshes.emplace_back();
        joins.emplace_back();
      }
      mesh = found->second;
    } else if (code >= 10 && code <= 33 && code % 10 <= 3) {
      // The last digit is the corner and the tens digit the axis: code 21 sets corner[1][1], the y
      // of the second corner.
      corner[code % 10][code / 10 - 1] = in.Float();
      in.SkipLine();
    } else {
      in.SkipLine();
    }
  }
  // Stores a face still open when the data ends without another code 0.
  if (inFace)
    finish();
}

// Little-endian bytes read in place, bounds checked.
class Bytes {
public:
  explicit Bytes(const std::string& data) : fData(data) {}
  template <class T>
  T Get(size_t at) const
  {
    if (at + sizeof(T) > fData.size())
      throw std::runtime_error("read past the end");
    T v;
    // Copied rather than cast, because fields can lie at unaligned offsets, such as a chunk length
    // 2 bytes after its id.
    std::memcpy(&v, fData.data() + at, sizeof(T));
    return v;
  }
  void Floats(size_t at, size_t n, std::vector<float>& out) const
  {
    if (at + 4 * n > fData.size())
      throw std::runtime_error("read past the end");
    size_t old = out.size();
    out.resize(old + n);
    std::memcpy(out.data() + old, fData.data() + at, 4 * n);
  }
  size_t Size() const { return fData.size(); }
  const char* At(size_t at) const { return fData.data() + at; }

private:
  const std::string& fData;
};

void StudioChunks(const Bytes& b, size_t at, size_t end, LeanScene& scene,
                  std::map<std::string, uint16_t>& materials)
{
  while (at + 6 <= end) {
    uint16_t id = b.Get<uint16_t>(at);
    uint32_t length = b.Get<uint32_t>(at + 2);
    // The length includes the 6 header bytes. A smaller value could keep the loop from advancing,
    // and a chunk may not reach past its parent's end.
    if (length < 6 || at + length > end)
      throw std::runtime_error("bad chunk");
    size_t body = at + 6, stop = at + length;
    switch (id) {
      case 0x4D4D:
      case 0x3D3D:
      case 0x4100:
        StudioChunks(b, body, stop, scene, materials);
        break;
      // Materials are numbered from 0 in order of appearance; emplace leaves a repeated name with
      // its first number.
      case 0xAFFF: {
        // the material name comes first (A000)
        if (b.Get<uint16_t>(body) == 0xA000)
          materials.emplace(b.At(body + 6), uint16_t(materials.size()));
        break;
      }
      case 0x4000: {
        size_t name = std::strlen(b.At(body)) + 1;
        // Added before the recursion, since the nested 4110 and 4120 chunks write to
        // meshes.back().
        scene.meshes.emplace_back();
        StudioChunks(b, body + name, stop, scene, materials);
        break;
      }
      case 0x4110: {
        uint16_t n = b.Get<uint16_t>(body);
        b.Floats(body + 2, 3 * size_t(n), scene.meshes.back().xyz);
        break;
      }
      case 0x4120: {
        LeanMesh& m = scene.meshes.back();
        uint16_t n = b.Get<uint16_t>(body);
        m.corners.reserve(3 * size_t(n));
        // A face takes 8 bytes: three 2-byte vertex numbers and 2 bytes that are passed over. With
        // 12 faces the sub-chunks therefore begin at body + 98.
        for (size_t f = 0; f < n; f++)
          for (size_t k = 0; k < 3; k++)
            m.corners.push_back(b.Get<uint16_t>(body + 2 + 8 * f + 2 * k));
        m.counts.assign(n, 3);
        m.materials.assign(n, 0);
        size_t sub = body + 2 + 8 * size_t(n);
        while (sub + 6 <= stop) {
          uint32_t subLength = b.Get<uint32_t>(sub + 2);
          if (b.Get<uint16_t>(sub) == 0x4130) {
            const char* name = b.At(sub + 6);
            size_t list = sub + 6 + std::strlen(name) + 1;
            // A name without an entry gets material 0 from operator[], the same number that
            // unlisted faces keep.
            uint16_t material = materials[name];
            uint16_t count = b.Get<uint16_t>(list);
            for (size_t i = 0; i < count; i++) {
              uint16_t face = b.Get<uint16_t>(list + 2 + 2 * i);
              if (face < n)
                m.materials[face] = material;
            }
          }
          if (subLength < 6)
            throw std::runtime_error("bad chunk");
          sub += subLength;
        }
        break;
      }
      default:
        break;
    }
    at = stop;
  }
}

void Studio(const std::string& data, LeanScene& scene)
{
  Bytes b(data);
  std::map<std::string, uint16_t> materials;
  StudioChunks(b, 0, b.Size(), scene, materials);
}

// trueSpace: PolH chunks after a 32-byte header; the rest is skipped.
void Cob(const std::string& data, LeanScene& scene)
{
  Bytes b(data);
  size_t at = 32;
  uint16_t material = 0;
  // A chunk header is 20 bytes, with the type in the first 4 and the size in the last 4. Unlike a
  // 3DS length, the size leaves the header out.
  while (at + 20 <= b.Size()) {
    std::string type(b.At(at), 4);
    uint32_t size = b.Get<uint32_t>(at + 16);
    size_t body = at + 20;
    if (type == "END ")
      break;
    if (type == "PolH") {
      LeanMesh& m = scene.meshes.emplace_back();
      // Steps over 2 bytes, a run of bytes preceded by its 2-byte length, and 96 fixed bytes to
      // reach the vertex count.
      size_t p = body + 2;
      p += 2 + b.Get<uint16_t>(p);
      p += 24 * 4;
      uint32_t nv = b.Get<uint32_t>(p);
      b.Floats(p + 4, 3 * size_t(nv), m.xyz);
      p += 4 + 12 * size_t(nv);
      uint32_t nuv = b.Get<uint32_t>(p);
      p += 4 + 8 * size_t(nuv);
      uint32_t nf = b.Get<uint32_t>(p);
      p += 4;
      m.corners.reserve(3 * size_t(nf));
      for (uint32_t f = 0; f < nf; f++) {
        // A face is 5 bytes, with the corner count at offset 1, then 8 bytes per corner that start
        // with the vertex number. A triangle takes 29 bytes.
        uint16_t count = b.Get<uint16_t>(p + 1);
        p += 5;
        for (uint16_t k = 0; k < count; k++)
          m.corners.push_back(b.Get<uint32_t>(p + 8 * k));
        p += 8 * size_t(count);
        m.counts.push_back(uint8_t(count));
        m.materials.push_back(material);
      }
      // Each PolH mesh gets its own material number, shared by all its faces.
      material++;
    }
    // Moves on by the stored size rather than from p, so whatever follows the faces in a PolH
    // chunk is skipped.
    at = body + size;
  }
}

}  // namespace

bool IsText(const std::string& format)
{
  return format == "nff" || format == "nffwtk" || format == "dxf" || format == "off";
}

double ReadAndConvert(const std::string& format, const std::string& data)
{
  if (!IsText(format)) {
    std::string copy(data);
    double sum = 0;
    // Reads one byte in every 4096 of the copy, so the result depends on it at little cost: 10,000
    // bytes are sampled at 0, 4096 and 8192.
    for (size_t i = 0; i < copy.size(); i += 4096)
      sum += double(uint8_t(copy[i]));
    return sum;
  }
  double sum = 0;
  const char* p = data.data();
  const char* end = p + data.size();
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
      p++;
    if (p < end && IsNumberStart(*p)) {
      float v = 0;
      auto r = std::from_chars(p, end, v);
      // On failure p stays put and the loop below skips the whole word. On success that loop drops
      // any tail: "3DFACE" adds 3 and skips the rest.
      if (r.ec == std::errc()) {
        sum += v;
        p = r.ptr;
      }
    }
    while (p < end && *p != ' ' && *p != '\n' && *p != '\r' && *p != '\t')
      p++;
  }
  return sum;
}

bool LeanLoad(const std::string& format, const std::string& data, LeanScene& scene)
{
  // For a format without a lean parser the scene is left untouched and the result is false.
  // Malformed data shows up as an exception from the parser instead.
  if (format == "nff")
    Nff(data, scene);
  else if (format == "dxf")
    Dxf(data, scene);
  else if (format == "3ds")
    Studio(data, scene);
  else if (format == "cob")
    Cob(data, scene);
  else
    return false;
  return true;
}

}  // namespace floorbench
