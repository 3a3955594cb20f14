// libFuzzer target for the texture decoder. Besides the sanitizers' reports,
// an input that gives both an image and an error or neither, mipmap levels
// that do not halve down to one pixel, pixels that do not fill a level, or
// a decoder that held more than its budget, is a finding.

#include "viewer/render/TextureImage.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Kept under libFuzzer's malloc limit of the script (64 MB).
TextureLimits FuzzLimits()
{
  TextureLimits limits;
  limits.maxSide = 4096;
  limits.maxDecodedBytes = int64(4) << 20;
  limits.maxTextureSize = 256;
  return limits;
}

void Require(bool condition, const char* what, const TextureDecode& decoded)
{
  if (condition)
    return;
  std::fprintf(stderr, "fuzz-texture: %s (error: %s)\n", what, decoded.error.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const TextureLimits limits = FuzzLimits();
  TextureDecode decoded = DecodeTexture(data, size, limits);
  Require(bool(decoded.image) == decoded.error.empty(), "not exactly one of an image and an error",
          decoded);
  Require(decoded.decoderPeak <= 4 * limits.maxDecodedBytes + int64(size) + (int64(17) << 20),
          "the decoder held more than its budget", decoded);
  if (!decoded.image) {
    Require(decoded.error.find('\n') == std::string::npos, "an error of more than one line",
            decoded);
    return 0;
  }
  const std::vector<TextureLevel>& levels = decoded.image->levels;
  Require(!levels.empty(), "an image without levels", decoded);
  Require(levels[0].width <= limits.maxTextureSize && levels[0].height <= limits.maxTextureSize,
          "a level beyond the largest texture", decoded);
  for (size_t i = 0; i < levels.size(); i++) {
    const TextureLevel& level = levels[i];
    Require(level.width >= 1 && level.height >= 1, "an empty level", decoded);
    Require(level.pixels.size() == size_t(level.width) * size_t(level.height) * 4,
            "pixels that do not fill their level", decoded);
    if (i > 0)
      Require(level.width == std::max(levels[i - 1].width / 2, 1)
                  && level.height == std::max(levels[i - 1].height / 2, 1),
              "a level that is not half the one before", decoded);
  }
  Require(levels.back().width == 1 && levels.back().height == 1, "levels that stop above 1 x 1",
          decoded);
  return 0;
}
