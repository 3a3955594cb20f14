#pragma once

// Images written by the tests, each format by its own small writer: PNG
// and JPEG through libpng and libjpeg, BMP, TGA and GIF byte by byte, so
// that a test shows the pixels (and the header fields) that matter.

#include <cstdint>
#include <string>
#include <vector>

namespace texturetest {

struct Rgba {
  uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

// Pixels top row first, as image files hold them.
struct Picture {
  int width, height;
  std::vector<Rgba> pixels;

  Rgba At(int x, int y) const { return pixels[size_t(y * width + x)]; }
};

// 8 x 8, four 4 x 4 quarters: red top left, green top right, blue bottom
// left, white bottom right.
Picture Quarters();

std::string Png(const Picture& picture);
// A PNG that announces width x height but holds only a few bytes of data.
std::string PngHeaderOnly(uint32_t width, uint32_t height);
// A PNG of width x height whose data inflates to `inflated` bytes of zeros.
std::string PngInflating(uint32_t width, uint32_t height, size_t inflated);
// The picture's PNG with a chunk of that type and data before its first
// data chunk.
std::string PngWithChunk(const Picture& picture, const std::string& type, const std::string& data);
std::string Jpeg(const Picture& picture, int quality);
std::string Bmp(const Picture& picture);
std::string Tga(const Picture& picture);
// The picture's colours must be at most four different ones.
std::string Gif(const Picture& picture);

}  // namespace texturetest
