/*
 * Works out how many display pixels make one interface pixel and remembers the answer. The first
 * call to display_scale reads the environment and, unless the display is headless, the X
 * resources; later calls return the stored value. set_display_scale stores one directly, so a call
 * made early enough spares the search.
 */
#include "platform/display/DisplayScale.h"

#include "platform/display/Display.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// 0 means not decided yet; valid scales start at 1.
std::atomic<int32> gScale{0};
std::mutex gScaleLock;

// A whole number from 1 to the most, else 0.
int32 whole_scale(const char* text)
{
  if (text == nullptr || text[0] == '\0')
    return 0;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  // The whole text must be a number: "2" gives 2, while "1.5" stops at the point and gives 0.
  return *end == '\0' && value >= 1 && value <= kMostScale ? int32(value) : 0;
}

// What xrdb knows of the X server's resources, or "" without it.
std::string x_resources()
{
  const char* display = std::getenv("DISPLAY");
  if (display == nullptr || display[0] == '\0')
    return std::string();
  FILE* pipe = popen("xrdb -query 2>/dev/null", "r");
  if (pipe == nullptr)
    return std::string();
  std::string out;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0 && out.size() < (1 << 20))
    out.append(buffer, got);
  pclose(pipe);
  return out;
}

}  // namespace

int32 scale_from(const char* velurnScale, const char* gdkScale, const std::string& resources)
{
  if (int32 scale = whole_scale(velurnScale))
    return scale;
  if (int32 scale = whole_scale(gdkScale))
    return scale;
  for (size_t at = resources.find("Xft.dpi:"); at != std::string::npos;
       at = resources.find("Xft.dpi:", at + 1)) {
    // The name must start a line, or a longer resource name ending in it would match.
    if (at != 0 && resources[at - 1] != '\n')
      continue;
    double dpi = std::strtod(resources.c_str() + at + 8, nullptr);
    // 144 dpi gives 1.5 and rounds to 2; 120 gives 1.25 and rounds to 1.
    long scale = std::lround(dpi / 96);
    if (std::isfinite(dpi) && scale >= 1 && scale <= kMostScale)
      return int32(scale);
    break;
  }
  return 1;
}

// The headless display has no desktop to ask: only VELURN_SCALE counts.
int32 display_scale()
{
  if (int32 scale = gScale.load())
    return scale;
  std::lock_guard<std::mutex> guard(gScaleLock);
  // Asked again under the lock, so threads arriving together do not each run the search.
  if (int32 scale = gScale.load())
    return scale;
  const char* backend = display_backend();
  bool headless = backend != nullptr && std::strcmp(backend, "headless") == 0;
  int32 scale =
      headless ? scale_from(std::getenv("VELURN_SCALE"), nullptr, std::string())
               : scale_from(std::getenv("VELURN_SCALE"), std::getenv("GDK_SCALE"), x_resources());
  gScale.store(scale);
  return scale;
}

void set_display_scale(int32 scale)
{
  gScale.store(std::clamp<int32>(scale, 1, kMostScale));
}

}  // namespace platform
