#include "viewer/ProgressTexts.h"

#include <cmath>
#include <cstdio>

namespace {

// Rates and times come from divisions by elapsed seconds and byte counts
// that may be zero at the first report; anything not finite shows as 0.
float finite_or_zero(float value)
{
  return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

std::string FormatRate(float rate)
{
  rate = finite_or_zero(rate);
  char text[32];
  if (rate > 1024)
    std::snprintf(text, sizeof(text), "%6.2f kb/s", rate / 1024);
  else
    std::snprintf(text, sizeof(text), "%4d b/s", int(rate));
  return text;
}

std::string FormatTime(float seconds)
{
  seconds = finite_or_zero(seconds);
  // A day is plenty for a time left; beyond it the estimate means nothing.
  if (seconds < 0 || seconds > 86400)
    seconds = seconds < 0 ? 0 : 86400;
  int s = int(seconds + 0.5f);
  if (s == 0)
    return std::string();
  int h = s / 3600;
  int m = (s % 3600) / 60;
  int r = s % 60;
  char text[32];
  if (h == 0 && m == 0)
    std::snprintf(text, sizeof(text), "%02d s", r);
  else if (h == 0)
    std::snprintf(text, sizeof(text), "%02d min %02d s", m, r);
  else
    std::snprintf(text, sizeof(text), "%d h %02d min %02d s", h, m, r);
  return text;
}

std::string FormatBar(const char* phase, float fraction)
{
  char text[48];
  std::snprintf(text, sizeof(text), "%s %5.1f %%", phase, finite_or_zero(fraction) * 100);
  return text;
}
