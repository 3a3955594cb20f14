// ply-floor [lean] <file>: the floor of loading a PLY file of float x y z
// vertices and uchar-counted int index lists (what ply-gen writes): the file
// read in blocks of 1 MB and its numbers copied into a vertex and an index
// array (binary: the bytes, swapped to the machine's order where the file's
// differs; text: each number converted with std::from_chars), and nothing
// else. With "lean", also what the scene's preprocessing does on those flat
// arrays: vertex normals from the faces, bounds and the fit into the unit
// sphere. Prints the load line of bench/compare/LoadReport.h.

#include "bench/compare/LoadReport.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

class Blocks {
public:
  explicit Blocks(int fd) : fFd(fd), fBuffer(1 << 20) {}

  // At least n bytes at Data(), or false at the end of the file.
  bool Ensure(size_t n)
  {
    if (fEnd - fAt >= n)
      return true;
    std::memmove(fBuffer.data(), fBuffer.data() + fAt, fEnd - fAt);
    fEnd -= fAt;
    fAt = 0;
    while (fEnd < n) {
      ssize_t got = read(fFd, fBuffer.data() + fEnd, fBuffer.size() - fEnd);
      if (got <= 0)
        return false;
      fEnd += size_t(got);
    }
    return true;
  }
  const char* Data() const { return fBuffer.data() + fAt; }
  size_t Held() const { return fEnd - fAt; }
  void Take(size_t n) { fAt += n; }

private:
  int fFd;
  std::vector<char> fBuffer;
  size_t fAt = 0, fEnd = 0;
};

template <class T>
T Load(const char* p, bool swap)
{
  T v;
  std::memcpy(&v, p, sizeof(T));
  if (swap) {
    if constexpr (sizeof(T) == 4) {
      uint32_t bits;
      std::memcpy(&bits, &v, 4);
      bits = __builtin_bswap32(bits);
      std::memcpy(&v, &bits, 4);
    }
  }
  return v;
}

// The next number of the text.
template <class T>
bool Next(Blocks& in, T& value)
{
  for (;;) {
    if (!in.Ensure(64) && in.Held() == 0)
      return false;
    const char* p = in.Data();
    const char* end = p + in.Held();
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
      p++;
    in.Take(size_t(p - in.Data()));
    if (p == end)
      continue;
    auto r = std::from_chars(p, end, value);
    if (r.ec != std::errc())
      return false;
    in.Take(size_t(r.ptr - p));
    return true;
  }
}

// Area-weighted vertex normals, the bounding box and sphere, and the move
// and scale into the unit sphere at the origin.
void Preprocess(std::vector<float>& xyz, const std::vector<int32_t>& corners)
{
  std::vector<float> normals(xyz.size(), 0.0f);
  for (size_t f = 0; f < corners.size(); f += 3) {
    const float* a = &xyz[3 * size_t(corners[f])];
    const float* b = &xyz[3 * size_t(corners[f + 1])];
    const float* c = &xyz[3 * size_t(corners[f + 2])];
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    float v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    for (size_t k = 0; k < 3; k++)
      for (size_t i = 0; i < 3; i++)
        normals[3 * size_t(corners[f + k]) + i] += n[i];
  }
  for (size_t i = 0; i < normals.size(); i += 3) {
    float l = std::sqrt(normals[i] * normals[i] + normals[i + 1] * normals[i + 1]
                        + normals[i + 2] * normals[i + 2]);
    if (l > 0)
      for (size_t k = 0; k < 3; k++)
        normals[i + k] /= l;
  }
  if (xyz.empty())
    return;
  float lo[3] = {xyz[0], xyz[1], xyz[2]}, hi[3] = {xyz[0], xyz[1], xyz[2]};
  for (size_t i = 0; i < xyz.size(); i += 3)
    for (size_t k = 0; k < 3; k++) {
      lo[k] = std::min(lo[k], xyz[i + k]);
      hi[k] = std::max(hi[k], xyz[i + k]);
    }
  float c[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  float r2 = 0;
  for (size_t i = 0; i < xyz.size(); i += 3) {
    float d[3] = {xyz[i] - c[0], xyz[i + 1] - c[1], xyz[i + 2] - c[2]};
    r2 = std::max(r2, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  }
  float scale = r2 > 0 ? 1 / std::sqrt(r2) : 1;
  for (size_t i = 0; i < xyz.size(); i += 3)
    for (size_t k = 0; k < 3; k++)
      xyz[i + k] = (xyz[i + k] - c[k]) * scale;
}

}  // namespace

int main(int argc, char** argv)
{
  bool lean = argc == 3 && std::strcmp(argv[1], "lean") == 0;
  if (argc != 2 && !lean) {
    std::fprintf(stderr, "Usage: %s [lean] <file>\n", argv[0]);
    return 2;
  }
  const char* path = argv[argc - 1];
  auto start = std::chrono::steady_clock::now();
  int fd = open(path, O_RDONLY);
  if (fd < 0) {
    std::perror(path);
    return 1;
  }
  Blocks in(fd);
  std::string header;
  while (header.size() < 4096 && header.find("end_header\n") == std::string::npos) {
    if (!in.Ensure(1))
      break;
    header.push_back(in.Data()[0]);
    in.Take(1);
  }
  size_t vertices = 0, faces = 0;
  if (size_t at = header.find("element vertex "); at != std::string::npos)
    vertices = std::stoul(header.substr(at + 15));
  if (size_t at = header.find("element face "); at != std::string::npos)
    faces = std::stoul(header.substr(at + 13));
  bool text = header.find("format ascii") != std::string::npos;
  bool swap = (header.find("format binary_big_endian") != std::string::npos)
              != (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__);
  std::vector<float> xyz(3 * vertices);
  std::vector<int32_t> corners(3 * faces);
  bool ok = true;
  if (text) {
    for (size_t i = 0; ok && i < xyz.size(); i++)
      ok = Next(in, xyz[i]);
    for (size_t f = 0; ok && f < faces; f++) {
      int count = 0;
      ok = Next(in, count) && count == 3 && Next(in, corners[3 * f]) && Next(in, corners[3 * f + 1])
           && Next(in, corners[3 * f + 2]);
    }
  } else {
    for (size_t v = 0; ok && v < vertices; v++) {
      ok = in.Ensure(12);
      for (size_t k = 0; ok && k < 3; k++)
        xyz[3 * v + k] = Load<float>(in.Data() + 4 * k, swap);
      in.Take(12);
    }
    for (size_t f = 0; ok && f < faces; f++) {
      ok = in.Ensure(13) && in.Data()[0] == 3;
      for (size_t k = 0; ok && k < 3; k++)
        corners[3 * f + k] = Load<int32_t>(in.Data() + 1 + 4 * k, swap);
      in.Take(13);
    }
  }
  close(fd);
  if (!ok) {
    std::fprintf(stderr, "%s: not a file of ply-gen's layout\n", path);
    return 1;
  }
  if (lean)
    Preprocess(xyz, corners);
  double sum = 0;
  for (size_t i = 0; i < xyz.size(); i += 4096)
    sum += xyz[i];
  for (size_t i = 0; i < corners.size(); i += 4096)
    sum += corners[i];
  char detail[64];
  std::snprintf(detail, sizeof(detail), "floor/%g", sum);
  PrintLoadReport(lean ? "lean" : "floor", start, vertices, faces, detail);
  return 0;
}
