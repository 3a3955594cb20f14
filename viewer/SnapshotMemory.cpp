/*
 * Decides from the system's huge page mode and the present GLIBC_TUNABLES whether another run
 * would help, then sets the variable and replaces the process with a fresh run of the same
 * program.
 */
#include "viewer/SnapshotMemory.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

const char kHugePages[] = "glibc.malloc.hugetlb";

// The sanitizers' allocators take no glibc tunable: running again would
// only cost time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

}  // namespace

std::string huge_page_tunables(const std::string& mode, const char* tunables)
{
  // The kernel puts brackets round the mode in force, as in "always [madvise] never".
  if (mode.find("[madvise]") == std::string::npos)
    return std::string();
  std::string now = tunables != nullptr ? tunables : "";
  if (now.find(kHugePages) != std::string::npos)
    return std::string();
  // Tunables are parted by colons, so whatever the user had set stays in front.
  return now.empty() ? std::string(kHugePages) + "=1" : now + ":" + kHugePages + "=1";
}

void run_again_in_huge_pages(char** argv)
{
  if (kSanitized)
    return;
  std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string mode((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const char* before = std::getenv("GLIBC_TUNABLES");
  // A copy, since setenv may invalidate the text that getenv returned.
  std::string old = before != nullptr ? before : "";
  std::string tunables = huge_page_tunables(mode, before);
  if (tunables.empty() || setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0)
    return;
  // Returns only on failure. The new run finds the tunable already in the variable and goes on, so
  // this cannot loop.
  execv("/proc/self/exe", argv);
  // Not run again: the variable goes back to what it was.
  if (before != nullptr)
    setenv("GLIBC_TUNABLES", old.c_str(), 1);
  else
    unsetenv("GLIBC_TUNABLES");
}
