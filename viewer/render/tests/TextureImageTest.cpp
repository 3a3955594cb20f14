#include "viewer/render/TextureImage.h"
#include "viewer/render/tests/TextureFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace texturetest;

namespace {

TextureDecode Decode(const std::string& bytes, const TextureLimits& limits = {})
{
  return DecodeTexture(reinterpret_cast<const uint8*>(bytes.data()), bytes.size(), limits);
}

Rgba PixelOf(const TextureImage& image, int32 x, int32 y)
{
  const uint8* p = image.Pixel(x, y);
  return Rgba{p[0], p[1], p[2], p[3]};
}

// Within the loss of a lossy format.
bool Near(Rgba a, Rgba b, int tolerance)
{
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
         && std::abs(a.b - b.b) <= tolerance && a.a == b.a;
}

struct FormatCase {
  const char* name;
  std::function<std::string(const Picture&)> write;
  int tolerance;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
  *os << c.name;
}

class TextureFormats : public testing::TestWithParam<FormatCase> {};

// Rows are handed to GL bottom first: the picture's top left is at the
// top of the first column, its last row.
TEST_P(TextureFormats, QuartersComeOutInPlaceBottomRowFirst)
{
  TextureDecode decoded = Decode(GetParam().write(Quarters()));
  ASSERT_TRUE(decoded.image) << decoded.error;
  const TextureImage& image = *decoded.image;
  ASSERT_EQ(image.Width(), 8);
  ASSERT_EQ(image.Height(), 8);
  int tolerance = GetParam().tolerance;
  // Away from the quarters' borders, where a lossy format blurs.
  EXPECT_TRUE(Near(PixelOf(image, 1, 6), (Rgba{255, 0, 0, 255}), tolerance));
  EXPECT_TRUE(Near(PixelOf(image, 6, 6), (Rgba{0, 255, 0, 255}), tolerance));
  EXPECT_TRUE(Near(PixelOf(image, 1, 1), (Rgba{0, 0, 255, 255}), tolerance));
  EXPECT_TRUE(Near(PixelOf(image, 6, 1), (Rgba{255, 255, 255, 255}), tolerance));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Decoder, TextureFormats, testing::Values(
    FormatCase{"png", Png, 0},
    FormatCase{"bmp", Bmp, 0},
    FormatCase{"tga", Tga, 0},
    FormatCase{"gif", Gif, 0},
    FormatCase{"jpeg", [](const Picture& p) { return Jpeg(p, 95); }, 40}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(TextureMipmaps, HalveDownToOnePixelAveragingTheQuarters)
{
  TextureDecode decoded = Decode(Png(Quarters()));
  ASSERT_TRUE(decoded.image) << decoded.error;
  const std::vector<TextureLevel>& levels = decoded.image->levels;
  ASSERT_EQ(levels.size(), 4u);
  for (size_t i = 0; i < levels.size(); i++) {
    EXPECT_EQ(levels[i].width, 8 >> i);
    EXPECT_EQ(levels[i].height, 8 >> i);
    EXPECT_EQ(levels[i].pixels.size(), size_t(levels[i].width * levels[i].height * 4));
  }
  // 2 x 2: one pixel a quarter, bottom row first (blue, white; red, green).
  const uint8* two = levels[2].pixels.data();
  EXPECT_EQ((Rgba{two[0], two[1], two[2], two[3]}), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ((Rgba{two[12], two[13], two[14], two[15]}), (Rgba{0, 255, 0, 255}));
  const uint8* one = levels[3].pixels.data();
  EXPECT_EQ((Rgba{one[0], one[1], one[2], one[3]}), (Rgba{128, 128, 128, 255}));
}

TEST(TextureMipmaps, OddSidesEndAtOnePixel)
{
  Picture strip{5, 3, std::vector<Rgba>(15, Rgba{10, 20, 30, 255})};
  TextureDecode decoded = Decode(Png(strip));
  ASSERT_TRUE(decoded.image) << decoded.error;
  std::vector<std::pair<int32, int32>> sizes;
  for (const TextureLevel& level : decoded.image->levels)
    sizes.emplace_back(level.width, level.height);
  EXPECT_EQ(sizes, (std::vector<std::pair<int32, int32>>{{5, 3}, {2, 1}, {1, 1}}));
  const uint8* last = decoded.image->levels.back().pixels.data();
  EXPECT_EQ((Rgba{last[0], last[1], last[2], last[3]}), (Rgba{10, 20, 30, 255}));
}

TEST(TextureScaling, ALargerImageIsScaledToTheLargestTexture)
{
  TextureLimits limits;
  limits.maxTextureSize = 2;
  TextureDecode decoded = Decode(Png(Quarters()), limits);
  ASSERT_TRUE(decoded.image) << decoded.error;
  EXPECT_EQ(decoded.image->Width(), 2);
  EXPECT_EQ(decoded.image->Height(), 2);
  EXPECT_EQ(PixelOf(*decoded.image, 0, 1), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(*decoded.image, 1, 0), (Rgba{255, 255, 255, 255}));
  EXPECT_EQ(decoded.image->levels.size(), 2u);
}

TEST(TextureScaling, TransparentPixelsDoNotDarkenOpaqueOnes)
{
  TextureLevel edge{2, 1, {255, 0, 0, 255, 0, 0, 0, 0}};
  TextureLevel one = ScaleTexture(edge, 1, 1);
  EXPECT_EQ((Rgba{one.pixels[0], one.pixels[1], one.pixels[2], one.pixels[3]}),
            (Rgba{255, 0, 0, 128}));
}

// The header is read first: a size beyond the limits is refused before
// the decoder holds more than the header's reading takes.
TEST(TextureLimitsTest, HugeHeadersAreRefusedWithoutDecoding)
{
  struct Case {
    uint32_t width, height;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
      {100000, 100000, "100000 x 100000 pixels, more than the 16384 x 16384 taken"},
      {16385, 1, "16385 x 1 pixels, more than the 16384 x 16384 taken"},
      {12000, 12000, "12000 x 12000 pixels take 576000000 bytes decoded, more than the 268435456 taken"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::string bytes = PngHeaderOnly(c.width, c.height);
    ASSERT_LT(bytes.size(), 200u);
    TextureDecode decoded = Decode(bytes);
    EXPECT_FALSE(decoded.image);
    EXPECT_EQ(decoded.error, c.message);
    EXPECT_LT(decoded.decoderPeak, 64 * 1024);
  }
}

// A small file whose compressed data inflates far beyond its image stops
// at the decoder's budget.
TEST(TextureLimitsTest, DataInflatingBeyondItsImageRunsOutOfBudget)
{
  std::string bytes = PngInflating(16, 16, size_t(64) << 20);
  ASSERT_LT(bytes.size(), size_t(1) << 20);
  TextureDecode decoded = Decode(bytes);
  EXPECT_FALSE(decoded.image);
  EXPECT_NE(decoded.error.find("cannot be decoded"), std::string::npos) << decoded.error;
  EXPECT_LT(decoded.decoderPeak, int64(40) << 20);
}

TEST(TextureLimitsTest, AFileLargerThanTakenIsRefused)
{
  TextureLimits limits;
  limits.maxFileBytes = 50;
  std::string bytes = Png(Quarters());
  TextureDecode decoded = Decode(bytes, limits);
  EXPECT_FALSE(decoded.image);
  EXPECT_EQ(decoded.error,
            "a file of " + std::to_string(bytes.size()) + " bytes, more than the 50 taken");
}

// A JPEG whose first Huffman table counts 510 codes of 16 bits.
std::string JpegOfTooManyCodes()
{
  std::string jpeg = Jpeg(Quarters(), 90);
  size_t table = jpeg.find("\xFF\xC4");
  jpeg[table + 4 + 15] = char(255);
  jpeg[table + 4 + 16] = char(255);
  return jpeg;
}

// An empty data chunk is as good as none, even before the first that has
// bytes (where the decoder would copy it from nowhere).
TEST(TextureFormatsEdges, AnEmptyPngDataChunkChangesNothing)
{
  TextureDecode decoded = Decode(PngWithChunk(Quarters(), "IDAT", ""));
  ASSERT_TRUE(decoded.image) << decoded.error;
  EXPECT_EQ(PixelOf(*decoded.image, 0, 7), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(PixelOf(*decoded.image, 7, 0), (Rgba{255, 255, 255, 255}));
  // The file's last chunk an empty data chunk cut short in its CRC.
  std::string png = Png(Quarters());
  std::string cut = png.substr(0, png.find("IDAT") - 4) + std::string("\0\0\0\0IDAT\0\0", 10);
  TextureDecode broken = Decode(cut);
  EXPECT_FALSE(broken.image);
  EXPECT_NE(broken.error.find("cannot be decoded"), std::string::npos) << broken.error;
}

// A scan naming Huffman tables the file never defines decodes from tables
// of zeros, the same every time, instead of from whatever memory held.
TEST(TextureFormatsEdges, AScanOfUndefinedTablesDecodesTheSameEachTime)
{
  std::string jpeg = Jpeg(Quarters(), 90);
  size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  int components = uint8(jpeg[scan + 4]);
  for (int c = 0; c < components; c++)
    jpeg[scan + 6 + 2 * size_t(c)] = char(0x33);  // DC and AC tables 3
  TextureDecode first = Decode(jpeg);
  TextureDecode second = Decode(jpeg);
  ASSERT_EQ(bool(first.image), bool(second.image));
  EXPECT_EQ(first.error, second.error);
  if (first.image) {
    EXPECT_EQ(first.image->levels[0].pixels, second.image->levels[0].pixels);
  }
}

TEST(TextureBroken, BadBytesGiveAReasonAndNoImage)
{
  std::string png = Png(Quarters());
  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"empty", "", "not a readable PNG, JPEG, TGA, BMP or GIF image"},
      {"text", "mtllib scene.mtl\n", "not a readable PNG, JPEG, TGA, BMP or GIF image"},
      {"cut png", png.substr(0, png.size() / 2), "cannot be decoded"},
      {"png header only", png.substr(0, 33), "cannot be decoded"},
      {"cut jpeg header", Jpeg(Quarters(), 90).substr(0, 20), "not a readable"},
      {"jpeg of too many codes", JpegOfTooManyCodes(),
       "a JPEG Huffman table of more than 256 codes"},
      {"jpeg of too many codes after fill bytes", "\xFF" + JpegOfTooManyCodes(),
       "a JPEG Huffman table of more than 256 codes"},
      {"png chunk of an unknown critical type", PngWithChunk(Quarters(), "\x01\x02\x1b[", "x"),
       "cannot be decoded: ???[ PNG chunk not known"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextureDecode decoded = Decode(c.bytes);
    EXPECT_FALSE(decoded.image);
    EXPECT_NE(decoded.error.find(c.message), std::string::npos) << decoded.error;
    for (char ch : decoded.error)
      EXPECT_GE(uint8(ch), 32) << decoded.error;
  }
}

}  // namespace

namespace {

std::vector<std::filesystem::path> FuzzInputs()
{
  std::vector<std::filesystem::path> inputs;
  for (const char* set : {"seeds", "regressions"}) {
    std::filesystem::path dir = std::filesystem::path(VELURN_FUZZ_DIR) / set / "texture";
    if (std::filesystem::is_directory(dir))
      for (const auto& entry : std::filesystem::directory_iterator(dir))
        inputs.push_back(entry.path());
  }
  return inputs;
}

// What fuzzing found stays found: every seed and regression decodes or
// fails with one line, as the fuzz target requires.
TEST(TextureFuzzInputs, DecodeOrFailCleanly)
{
  std::vector<std::filesystem::path> inputs = FuzzInputs();
  ASSERT_FALSE(inputs.empty());
  int decoded = 0;
  for (const std::filesystem::path& path : inputs) {
    SCOPED_TRACE(path.string());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TextureDecode result = Decode(bytes);
    EXPECT_EQ(bool(result.image), result.error.empty());
    EXPECT_EQ(result.error.find('\n'), std::string::npos);
    decoded += result.image ? 1 : 0;
  }
  EXPECT_GT(decoded, 0);
}

}  // namespace
