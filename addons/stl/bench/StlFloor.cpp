// stl-floor <file>: the floor of a binary STL load. The file is read in
// blocks of a megabyte with plain reads and every facet's twelve floats and
// attribute word are copied into arrays; nothing is joined, checked or
// computed. Prints the load line of bench/compare/LoadReport.h.

#include "bench/compare/LoadReport.h"

#include <fcntl.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <binary STL file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  int fd = open(argv[1], O_RDONLY);
  unsigned char head[84];
  if (fd < 0 || read(fd, head, sizeof(head)) != ssize_t(sizeof(head))) {
    std::perror(argv[1]);
    return 1;
  }
  uint32_t count;
  std::memcpy(&count, head + 80, 4);
  std::vector<float> normals(size_t(count) * 3);
  std::vector<float> corners(size_t(count) * 9);
  std::vector<uint16_t> attributes(count);
  std::vector<unsigned char> block(1 << 20);
  size_t held = 0;
  uint32_t facet = 0;
  while (facet < count) {
    ssize_t got = read(fd, block.data() + held, block.size() - held);
    if (got <= 0)
      break;
    held += size_t(got);
    size_t whole = held / 50;
    for (size_t i = 0; i < whole && facet < count; i++, facet++) {
      const unsigned char* p = block.data() + i * 50;
      std::memcpy(&normals[size_t(facet) * 3], p, 12);
      std::memcpy(&corners[size_t(facet) * 9], p + 12, 36);
      std::memcpy(&attributes[facet], p + 48, 2);
    }
    std::memmove(block.data(), block.data() + whole * 50, held - whole * 50);
    held -= whole * 50;
  }
  close(fd);
  if (facet < count) {
    std::fprintf(stderr, "%s: %u of %u facets\n", argv[1], facet, count);
    return 1;
  }
  char detail[64];
  std::snprintf(detail, sizeof(detail), "floor/%g", double(corners[corners.size() / 2]));
  PrintLoadReport("floor", start, size_t(count) * 3, count, detail);
  return 0;
}
