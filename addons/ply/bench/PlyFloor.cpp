// ply-floor <file>: the floor of loading a PLY file of float x y z vertices
// and uchar-counted int index lists (what ply-gen writes): the file read in
// blocks of 1 MB and its numbers copied into a vertex and an index array
// (binary: the bytes, swapped to the machine's order where the file's
// differs; text: each number converted with std::from_chars), and nothing
// else. Prints the load line of bench/compare/LoadReport.h.

#include "bench/compare/LoadReport.h"

#include <fcntl.h>
#include <unistd.h>
#include <charconv>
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

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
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
    std::fprintf(stderr, "%s: not a file of ply-gen's layout\n", argv[1]);
    return 1;
  }
  double sum = 0;
  for (size_t i = 0; i < xyz.size(); i += 4096)
    sum += xyz[i];
  for (size_t i = 0; i < corners.size(); i += 4096)
    sum += corners[i];
  char detail[64];
  std::snprintf(detail, sizeof(detail), "floor/%g", sum);
  PrintLoadReport("floor", start, vertices, faces, detail);
  return 0;
}
