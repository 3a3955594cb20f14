// stl-gen binary|ascii <triangles> <file>: a torus of about that many
// triangles, in mesh order (ring by ring, as modellers and CAD exporters
// write them), each corner written out in full as STL has it, with unit
// facet normals. Prints the triangles written.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Covers a torus with a grid of around by across quads, splits each into two facets and writes
// them as they are computed, so the whole mesh is never held. Binary facets gather in a byte
// buffer that main empties after a ring once it passes a megabyte; ASCII text goes straight to the
// stream. The grid size is settled first, as the binary count stands ahead of the facets.
struct Point {
  float x, y, z;
};

// The indices wrap, so ring `around` is ring 0 again with the very same floats. Taking the angle 2
// pi instead would give a sine slightly off zero, and the corners along the seam would no longer
// be equal.
Point OnTorus(long i, long j, long around, long across)
{
  const double kPi = 3.14159265358979323846;
  double u = 2.0 * kPi * double(i % around) / double(around);
  double v = 2.0 * kPi * double(j % across) / double(across);
  double r = 10.0 + 3.0 * std::cos(v);
  return Point{float(r * std::cos(u)), float(r * std::sin(u)), float(3.0 * std::sin(v))};
}

Point Normal(const Point& a, const Point& b, const Point& c)
{
  float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  Point n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
  float length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (length > 0.0f)
    n = Point{n.x / length, n.y / length, n.z / length};
  return n;
}

// Shifts put the low byte first whatever the host's byte order: 1.0f, bits 0x3F800000, goes out as
// 00 00 80 3F.
void PutFloat(std::vector<unsigned char>& out, float f)
{
  uint32_t bits;
  std::memcpy(&bits, &f, 4);
  for (int k = 0; k < 4; k++)
    out.push_back(static_cast<unsigned char>(bits >> (8 * k)));
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 4 || (std::strcmp(argv[1], "binary") != 0 && std::strcmp(argv[1], "ascii") != 0)) {
    std::fprintf(stderr, "Usage: %s binary|ascii <triangles> <file>\n", argv[0]);
    return 2;
  }
  bool binary = std::strcmp(argv[1], "binary") == 0;
  long wanted = std::atol(argv[2]);
  // 1000 wanted gives 31 around, 1000 / 62 = 16 across and 992 triangles. The floor of 3 keeps
  // both circles from collapsing: 0 wanted still gives 18 triangles.
  long around = std::max(3L, long(std::sqrt(double(wanted))));
  long across = std::max(3L, wanted / (2 * around));
  uint32_t triangles = uint32_t(2 * around * across);
  FILE* f = std::fopen(argv[3], "wb");
  if (f == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  std::vector<unsigned char> out;
  out.reserve(size_t(1) << 21);
  if (binary) {
    char header[80];
    std::memset(header, ' ', sizeof(header));
    std::memcpy(header, "stl-gen torus", 13);
    out.insert(out.end(), header, header + 80);
    for (int k = 0; k < 4; k++)
      out.push_back(static_cast<unsigned char>(triangles >> (8 * k)));
  } else {
    std::fputs("solid torus\n", f);
  }
  char line[256];
  for (long i = 0; i < around; i++) {
    for (long j = 0; j < across; j++) {
      Point a = OnTorus(i, j, around, across), b = OnTorus(i + 1, j, around, across);
      Point c = OnTorus(i + 1, j + 1, around, across), d = OnTorus(i, j + 1, around, across);
      // Both facets share the diagonal from a to c and turn counter-clockwise seen from outside,
      // so their normals point outward.
      const Point facets[2][3] = {{a, b, c}, {a, c, d}};
      for (const auto& t : facets) {
        Point n = Normal(t[0], t[1], t[2]);
        if (binary) {
          for (const Point& p : {n, t[0], t[1], t[2]}) {
            PutFloat(out, p.x);
            PutFloat(out, p.y);
            PutFloat(out, p.z);
          }
          out.push_back(0);
          out.push_back(0);
          continue;
        }
        std::fprintf(f, "  facet normal %e %e %e\n    outer loop\n", n.x, n.y, n.z);
        for (const Point& p : t) {
          std::snprintf(line, sizeof(line), "      vertex %e %e %e\n", p.x, p.y, p.z);
          std::fputs(line, f);
        }
        std::fputs("    endloop\n  endfacet\n", f);
      }
    }
    if (out.size() > (1u << 20)) {
      std::fwrite(out.data(), 1, out.size(), f);
      out.clear();
    }
  }
  if (!binary)
    std::fputs("endsolid torus\n", f);
  std::fwrite(out.data(), 1, out.size(), f);
  // Buffered bytes may reach the file only at the close, so the count is printed after it
  // succeeds.
  if (std::fclose(f) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  std::printf("%u\n", triangles);
  return 0;
}
