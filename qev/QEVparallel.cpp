/*
 * Cuts large text at line ends where a statement may end, and runs jobs on several threads.
 * QEVlastClosedLine trims a buffer to closed lines and QEVsplitLines divides it, with the caller's
 * QEVlineCloses callback alone deciding which lines may end a piece. The settings are fixed at the
 * first call of Get, so later changes of the environment have no effect.
 */
#include "qev/QEVparallel.h"

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

namespace {

uint64 FromEnvironment(const char* name, uint64 fallback)
{
  const char* value = std::getenv(name);
  char* end = nullptr;
  unsigned long long number = value ? std::strtoull(value, &end, 10) : 0;
  // A value counts only if a number was read up to its end: "8" is taken, while "", "8x" and an
  // unset variable give the fallback.
  if (value == nullptr || end == value || *end != '\0')
    return fallback;
  return uint64(number);
}

// The line that ends at data[feed] (a line feed), from its start.
bool Closes(const unsigned char* data, uint64 feed, QEVlineCloses closes)
{
  uint64 start = feed;
  while (start > 0 && data[start - 1] != '\n')
    start--;
  return closes(data + start, feed - start);
}

}  // namespace

const QEVparallelSettings& QEVparallelSettings::Get()
{
  static const QEVparallelSettings settings = [] {
    long cores = sysconf(_SC_NPROCESSORS_ONLN);
    uint64 threads = cores > 0 ? uint64(cores) : 1;
    uint64 cap = FromEnvironment("VELURN_THREADS", 0);
    // The variable can only lower the count: on 16 cores, 4 gives 4 but 32 leaves 16, and 0 means
    // no limit.
    if (cap > 0 && cap < threads)
      threads = cap;
    threads = std::min<uint64>(threads, 64);
    QEVparallelSettings s;
    s.threads = int32(threads);
    // The threads' join tables and windows cost 120 to 190 MB whatever the
    // size; below about this they save little time for it (generated files
    // of 1 and 3 million triangles: OBJ 1.1x faster at twice the memory,
    // NFF 1.2x to 1.7x at two to four times).
    s.minimumBytes = FromEnvironment("VELURN_PARALLEL_MIN_BYTES", uint64(128) << 20);
    s.windowBytes = std::max<uint64>(FromEnvironment("VELURN_PARALLEL_WINDOW_BYTES", 1 << 20), 1);
    return s;
  }();
  return settings;
}

uint64 QEVlastClosedLine(const unsigned char* data, uint64 size, QEVlineCloses closes)
{
  uint64 end = size;
  while (end > 0) {
    const void* feed = memrchr(data, '\n', size_t(end));
    if (feed == nullptr)
      return 0;
    uint64 at = uint64(static_cast<const unsigned char*>(feed) - data);
    if (Closes(data, at, closes))
      return at + 1;
    end = at;
  }
  return 0;
}

std::vector<uint64> QEVsplitLines(const unsigned char* data, uint64 size, int32 parts,
                                  QEVlineCloses closes)
{
  std::vector<uint64> bounds(size_t(parts) + 1, size);
  bounds[0] = 0;
  uint64 previous = 0;
  for (int32 k = 1; k < parts; k++) {
    // A size of 103 in 4 parts aims at 25, 50 and 75. A long line can push a bound past the next
    // target, so the search never starts before the previous bound.
    uint64 at = std::max(previous, size / uint64(parts) * uint64(k));
    while (at < size) {
      const void* feed = std::memchr(data + at, '\n', size_t(size - at));
      if (feed == nullptr) {
        at = size;
        break;
      }
      uint64 place = uint64(static_cast<const unsigned char*>(feed) - data);
      at = place + 1;
      if (Closes(data, place, closes))
        break;
    }
    bounds[size_t(k)] = previous = at;
  }
  return bounds;
}

void QEVrunJobs(int32 count, const std::function<void(int32)>& job)
{
  std::vector<std::exception_ptr> errors(static_cast<size_t>(count));
  auto run = [&](int32 k) {
    try {
      job(k);
    } catch (...) {
      // An exception leaving a thread would end the process, so each job stores its own in a
      // separate slot, which needs no lock.
      errors[size_t(k)] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(size_t(count));
  for (int32 k = 1; k < count; k++)
    threads.emplace_back(run, k);
  // Job 0 runs unconditionally, so count must be at least 1.
  run(0);
  for (std::thread& thread : threads)
    thread.join();
  for (const std::exception_ptr& error : errors)
    if (error)
      std::rethrow_exception(error);
}
