#pragma once

#include <sys/resource.h>
#include <chrono>
#include <cstdio>

// The one line both load tools print, read by run-compare:
//   load <tool> <seconds> <peak-kB> <vertices> <faces> <detail>
inline void PrintLoadReport(const char* tool, std::chrono::steady_clock::time_point start,
                            size_t vertices, size_t faces, const char* detail)
{
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  std::printf("load %s %.3f %ld %zu %zu %s\n", tool, seconds, usage.ru_maxrss, vertices, faces,
              detail);
}
