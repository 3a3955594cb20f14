// goff-gen <dir> <triangles>: a wavy grid of about that many triangles in
// the forms the Geomview OFF reader is timed on: grid.off (text, as mesh
// tools write it: six decimals), grid-coff.off (a colour per vertex, bytes),
// grid-noff.off (a normal per vertex) and grid-binary.off (OFF BINARY).
// Prints one line per file: "<form> <path> <bytes> <triangles>".

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Vertices lie row by row, three floats each in xyz, so vertex i starts at xyz[3 * i]. The
// triangles are index triples into those vertices, counted from 0.
struct Grid {
  size_t side;  // vertices along an edge
  std::vector<float> xyz;
  std::vector<uint32_t> triangles;
};

// Each grid cell gives two triangles, so half the wanted number, square-rooted and cut to a whole
// number, is the cells along an edge. 200 gives 10 cells, 11 vertices a side and exactly 200
// triangles; 1000 gives 22 cells and 968. 0 leaves one vertex and no triangle.
Grid MakeGrid(size_t triangles)
{
  Grid g;
  g.side = size_t(std::sqrt(double(triangles) / 2.0)) + 1;
  for (size_t r = 0; r < g.side; r++)
    for (size_t c = 0; c < g.side; c++) {
      // Dividing by side rather than side - 1 keeps x and y below 1, so the byte colours Text()
      // makes from them stay within 0 to 254.
      float x = float(c) / float(g.side), y = float(r) / float(g.side);
      g.xyz.insert(g.xyz.end(), {x, y, 0.05f * std::sin(40 * x) * std::cos(30 * y)});
    }
  for (size_t r = 0; r + 1 < g.side; r++)
    for (size_t c = 0; c + 1 < g.side; c++) {
      uint32_t a = uint32_t(r * g.side + c), s = uint32_t(g.side);
      // Both triangles use the diagonal from a to a + s + 1 and wind the same way. With 11
      // vertices a side the first cell gives 0 1 12 and 0 12 11.
      g.triangles.insert(g.triangles.end(), {a, a + 1, a + s + 1, a, a + s + 1, a + s});
    }
  return g;
}

// Ends the program when the file can't be opened or takes fewer bytes than given, so a caller that
// gets a size back may print it. The directory has to exist already.
size_t Write(const std::string& path, const std::string& data)
{
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr || std::fwrite(data.data(), 1, data.size(), f) != data.size()) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fclose(f);
  return data.size();
}

enum class Extra { kNone, kColour, kNormal };

// Extra picks the keyword and the numbers after the position together; the two must agree, since
// the keyword tells a reader how many numbers a vertex has.
std::string Text(const Grid& g, Extra extra)
{
  const char* keyword = extra == Extra::kColour ? "COFF" : extra == Extra::kNormal ? "NOFF" : "OFF";
  size_t vertices = g.xyz.size() / 3, faces = g.triangles.size() / 3;
  std::string out =
      std::string(keyword) + "\n" + std::to_string(vertices) + " " + std::to_string(faces) + " 0\n";
  char line[160];
  for (size_t v = 0; v < vertices; v++) {
    const float* p = &g.xyz[v * 3];
    // n is the length so far: the optional part is printed from there over the terminating zero,
    // and only n characters are appended.
    int n = std::snprintf(line, sizeof line, "%.6f %.6f %.6f", p[0], p[1], p[2]);
    if (extra == Extra::kColour)
      n += std::snprintf(line + n, sizeof line - size_t(n), " %d %d %d 255", int(p[0] * 255),
                         int(p[1] * 255), 128);
    if (extra == Extra::kNormal)
      n += std::snprintf(line + n, sizeof line - size_t(n), " %.6f %.6f %.6f", 0.0, 0.0, 1.0);
    out.append(line, size_t(n)).push_back('\n');
  }
  for (size_t f = 0; f < faces; f++) {
    const uint32_t* t = &g.triangles[f * 3];
    int n = std::snprintf(line, sizeof line, "3 %u %u %u\n", t[0], t[1], t[2]);
    out.append(line, size_t(n));
  }
  return out;
}

// Writes the highest byte first whatever the machine's own order: 3 becomes 00 00 00 03.
void Word(std::string& out, uint32_t w)
{
  char b[4] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
  out.append(b, 4);
}

// A grid of one cell takes 11 bytes of header, 12 of counts, 4 * 12 of vertices and 2 * 20 of
// faces, 111 in all.
std::string Binary(const Grid& g)
{
  std::string out = "OFF BINARY\n";
  Word(out, uint32_t(g.xyz.size() / 3));
  Word(out, uint32_t(g.triangles.size() / 3));
  Word(out, 0);
  for (float v : g.xyz) {
    uint32_t bits;
    // Copying the bytes gives the float's bit pattern; a cast would round the value to an integer.
    std::memcpy(&bits, &v, 4);
    Word(out, bits);
  }
  for (size_t f = 0; f < g.triangles.size(); f += 3) {
    Word(out, 3);
    for (int k = 0; k < 3; k++)
      Word(out, g.triangles[f + size_t(k)]);
    // The face's colour count: none follows, but the word has to be there or the next face would
    // be read out of step.
    Word(out, 0);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s <dir> <triangles>\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  Grid g = MakeGrid(size_t(std::strtoull(argv[2], nullptr, 10)));
  // The number made, which is what gets printed; it can be less than the number asked for.
  size_t triangles = g.triangles.size() / 3;
  struct {
    const char* form;
    const char* name;
    std::string data;
  } files[] = {{"off", "grid.off", Text(g, Extra::kNone)},
               {"coff", "grid-coff.off", Text(g, Extra::kColour)},
               {"noff", "grid-noff.off", Text(g, Extra::kNormal)},
               {"binary", "grid-binary.off", Binary(g)}};
  for (auto& file : files) {
    std::string path = dir + "/" + file.name;
    size_t bytes = Write(path, file.data);
    std::printf("%s %s %zu %zu\n", file.form, path.c_str(), bytes, triangles);
  }
  return 0;
}
