// Writes the texture decoder's fuzz seeds: the test's quarters in every
// format the decoder takes, and a few variants of their encodings.
//   make-texture-seeds fuzz/seeds/texture
#include "viewer/render/tests/TextureFixtures.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace texturetest;

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  Picture quarters = Quarters();
  // A translucent ramp, so that the alpha paths are taken too.
  Picture ramp{16, 4, {}};
  for (int y = 0; y < 4; y++)
    for (int x = 0; x < 16; x++)
      ramp.pixels.push_back(Rgba{uint8_t(x * 16), uint8_t(y * 64), 128, uint8_t(255 - x * 16)});
  const std::pair<const char*, std::string> seeds[] = {
      {"quarters.png", Png(quarters)},      {"ramp.png", Png(ramp)},
      {"quarters.jpg", Jpeg(quarters, 90)}, {"ramp-low.jpg", Jpeg(ramp, 30)},
      {"quarters.bmp", Bmp(quarters)},      {"ramp.tga", Tga(ramp)},
      {"quarters.gif", Gif(quarters)},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}
