#pragma once

#include "platform/support/SupportDefs.h"

#include <memory>
#include <string>
#include <vector>

// What a texture image may cost. The header is read first: an image whose
// size is beyond these is refused before any pixel is decoded.
struct TextureLimits {
  int32 maxSide = 16384;
  // Of the decoded image at four bytes a pixel.
  int64 maxDecodedBytes = int64(256) << 20;
  int64 maxFileBytes = int64(256) << 20;
  // The GL's largest texture (GL_MAX_TEXTURE_SIZE): a larger image is
  // scaled down to fit.
  int32 maxTextureSize = 4096;
  // Of all the images one model's textures keep, mipmaps included: a model
  // naming many large images is drawn with those that fit.
  int64 maxTotalBytes = int64(1) << 30;
};

// One mipmap level: RGBA, four bytes a pixel, rows packed, the bottom row
// first, as glTexImage2D takes them for t up from the image's bottom.
struct TextureLevel {
  int32 width = 0;
  int32 height = 0;
  std::vector<uint8> pixels;
};

// A decoded texture with its mipmap levels, each half the one before (at
// least one pixel), down to 1 x 1.
class TextureImage {
public:
  int32 Width() const { return levels.front().width; }
  int32 Height() const { return levels.front().height; }
  // The RGBA of a pixel of level 0, x from the left, y from the bottom.
  const uint8* Pixel(int32 x, int32 y) const
  {
    return &levels.front().pixels[(size_t(y) * size_t(Width()) + size_t(x)) * 4];
  }

  std::vector<TextureLevel> levels;
};

struct TextureDecode {
  std::unique_ptr<TextureImage> image;
  // Why there is no image, one line without the file's name.
  std::string error;
  // The most the decoder held at once, in bytes.
  int64 decoderPeak = 0;
};

// PNG, JPEG, TGA, BMP or GIF (its first frame) bytes decoded within the
// limits, scaled to the largest texture and given its mipmaps.
TextureDecode DecodeTexture(const uint8* data, size_t size, const TextureLimits& limits);

// Area-weighted scaling of RGBA rows to width x height (each at most the
// source's): a pixel's colour counts by its alpha, so that transparent
// pixels do not darken the edges of opaque ones.
TextureLevel ScaleTexture(const TextureLevel& source, int32 width, int32 height);
