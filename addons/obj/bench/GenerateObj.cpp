// obj-bench-gen <directory> <triangles>: writes a rippled square surface of
// about that many triangles in two forms, as exporters write them:
// <triangles>-plain.obj (v and f v v v) and <triangles>-normals.obj (v, vn
// and f v//n, one normal per vertex).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Write(const std::string& path, int n, bool normals)
{
  FILE* out = std::fopen(path.c_str(), "w");
  if (out == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  std::fprintf(out, "# rippled surface, %d triangles\no surface\n", 2 * n * n);
  auto height = [](double x, double y) { return 0.05 * std::sin(9 * x) * std::cos(7 * y); };
  for (int j = 0; j <= n; j++) {
    for (int i = 0; i <= n; i++) {
      double x = double(i) / n, y = double(j) / n;
      std::fprintf(out, "v %.6f %.6f %.6f\n", x, y, height(x, y));
    }
  }
  if (normals) {
    for (int j = 0; j <= n; j++) {
      for (int i = 0; i <= n; i++) {
        double x = double(i) / n, y = double(j) / n;
        double dx = 0.45 * std::cos(9 * x) * std::cos(7 * y);
        double dy = -0.35 * std::sin(9 * x) * std::sin(7 * y);
        double length = std::sqrt(dx * dx + dy * dy + 1);
        std::fprintf(out, "vn %.6f %.6f %.6f\n", -dx / length, -dy / length, 1 / length);
      }
    }
  }
  for (int j = 0; j < n; j++) {
    for (int i = 0; i < n; i++) {
      int a = 1 + i + j * (n + 1), b = a + 1, c = a + n + 1, d = c + 1;
      if (normals) {
        std::fprintf(out, "f %d//%d %d//%d %d//%d\n", a, a, b, b, d, d);
        std::fprintf(out, "f %d//%d %d//%d %d//%d\n", a, a, d, d, c, c);
      } else {
        std::fprintf(out, "f %d %d %d\nf %d %d %d\n", a, b, d, a, d, c);
      }
    }
  }
  std::fclose(out);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s <directory> <triangles>\n", argv[0]);
    return 2;
  }
  int n = int(std::lround(std::sqrt(std::atof(argv[2]) / 2)));
  std::string base = std::string(argv[1]) + "/" + argv[2];
  Write(base + "-plain.obj", n, false);
  Write(base + "-normals.obj", n, true);
  return 0;
}
