// ply-gen <dir> <tiles>: a height field of `tiles` grids of 100 x 100
// vertices (19,602 triangles each) written as PLY three times: grid-ascii.ply,
// grid-le.ply (binary little-endian) and grid-be.ply (binary big-endian),
// float x y z vertices and uchar-counted int index lists, as scanners and
// modellers write them. Prints "<file> <bytes> <triangles>" per file.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Vertices along one side of a tile. A tile has one cell fewer than vertices each way, so 99 * 99
// cells of two triangles give its 19,602 triangles.
constexpr size_t kSide = 100;

struct Mesh {
  // Flat arrays: three floats a vertex and three indices a triangle, so the writers step by 3 and
  // the counts are the sizes divided by 3.
  std::vector<float> xyz;
  std::vector<int32_t> corners;
};

// Lays the tiles side by side along x. Tile 0 ends at x = 99 and tile 1 starts at x = 100; no
// triangle bridges that gap and no vertex is shared between tiles.
Mesh Grid(size_t tiles)
{
  Mesh mesh;
  for (size_t t = 0; t < tiles; t++) {
    for (size_t v = 0; v < kSide * kSide; v++) {
      size_t col = v % kSide, row = v / kSide;
      float height = 2.0f * std::sin(0.07f * float(col)) * std::cos(0.05f * float(row));
      // Rounding to hundredths keeps the height short enough for the six digits of %g in the text
      // file.
      mesh.xyz.insert(mesh.xyz.end(),
                      {float(t * kSide + col), float(row), std::round(height * 100.0f) / 100.0f});
    }
    // Indices count through the whole mesh, so a tile's corners start after the vertices of the
    // tiles before it: 10,000 for tile 1.
    int32_t base = int32_t(t * kSide * kSide);
    for (size_t r = 0; r + 1 < kSide; r++) {
      for (size_t c = 0; c + 1 < kSide; c++) {
        int32_t a = base + int32_t(r * kSide + c), s = int32_t(kSide);
        // Both triangles share the diagonal from a to a + s + 1 and run counter-clockwise seen
        // from +z. The first cell gives (0, 1, 101) and (0, 101, 100).
        mesh.corners.insert(mesh.corners.end(), {a, a + 1, a + s + 1, a, a + s + 1, a + s});
      }
    }
  }
  return mesh;
}

std::string Header(const char* format, const Mesh& mesh)
{
  return std::string("ply\nformat ") + format + " 1.0\ncomment made by ply-gen\nelement vertex "
         + std::to_string(mesh.xyz.size() / 3)
         + "\nproperty float x\nproperty float y\nproperty float z\nelement face "
         + std::to_string(mesh.corners.size() / 3)
         + "\nproperty list uchar int vertex_indices\nend_header\n";
}

// Without swap the bytes go out in the machine's own order. Binary() asks for a swap only for the
// big-endian file, so the two files match their headers on a little-endian machine.
template <class T>
void Put(std::string& out, T value, bool swap)
{
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if (swap)
    for (size_t i = 0; i < sizeof(T) / 2; i++)
      std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
  out.append(bytes, sizeof(T));
}

std::string Binary(const Mesh& mesh, bool bigEndian)
{
  std::string out = Header(bigEndian ? "binary_big_endian" : "binary_little_endian", mesh);
  for (float f : mesh.xyz)
    Put(out, f, bigEndian);
  for (size_t i = 0; i < mesh.corners.size(); i += 3) {
    // The count is a single byte and has no order to swap; with three 4-byte indices a face record
    // takes 13 bytes.
    out.push_back(3);
    for (size_t k = 0; k < 3; k++)
      Put(out, mesh.corners[i + k], bigEndian);
  }
  return out;
}

std::string Ascii(const Mesh& mesh)
{
  std::string out = Header("ascii", mesh);
  char line[96];
  for (size_t i = 0; i < mesh.xyz.size(); i += 3) {
    std::snprintf(line, sizeof(line), "%g %g %g\n", double(mesh.xyz[i]), double(mesh.xyz[i + 1]),
                  double(mesh.xyz[i + 2]));
    out += line;
  }
  for (size_t i = 0; i < mesh.corners.size(); i += 3) {
    std::snprintf(line, sizeof(line), "3 %d %d %d\n", int(mesh.corners[i]),
                  int(mesh.corners[i + 1]), int(mesh.corners[i + 2]));
    out += line;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s <dir> <tiles>\n", argv[0]);
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  Mesh mesh = Grid(std::stoul(argv[2]));
  const struct {
    const char* name;
    std::string data;
  } files[] = {{"grid-ascii.ply", Ascii(mesh)},
               {"grid-le.ply", Binary(mesh, false)},
               {"grid-be.ply", Binary(mesh, true)}};
  for (const auto& f : files) {
    std::string path = std::string(argv[1]) + "/" + f.name;
    FILE* out = std::fopen(path.c_str(), "wb");
    // Binary mode keeps the line ends as built, so the size printed below is the size on disk. A
    // short write ends the run like a failed open, and files written before it stay.
    if (out == nullptr || std::fwrite(f.data.data(), 1, f.data.size(), out) != f.data.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::fclose(out);
    std::printf("%s %zu %zu\n", path.c_str(), f.data.size(), mesh.corners.size() / 3);
  }
  return 0;
}
