#include "viewer/render/TextureImage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// What the decoder may hold at once on this thread; every allocation of
// stb_image goes through here, so that a small file whose data inflates
// without end (a PNG's compressed stream) fails instead of taking the
// machine's memory.
struct DecoderBudget {
  int64 limit = 0;
  int64 inUse = 0;
  int64 peak = 0;
};
thread_local DecoderBudget gBudget;

// Each block carries its size in front, kept 16-byte aligned.
constexpr size_t kBlockHeader = 16;

void* BudgetRealloc(void* old, size_t size)
{
  size_t oldSize = 0;
  uint8* block = nullptr;
  if (old != nullptr) {
    block = static_cast<uint8*>(old) - kBlockHeader;
    std::memcpy(&oldSize, block, sizeof(oldSize));
  }
  if (size > size_t(INT64_MAX) - kBlockHeader
      || gBudget.inUse - int64(oldSize) + int64(size) > gBudget.limit)
    return nullptr;
  uint8* grown = static_cast<uint8*>(std::realloc(block, size + kBlockHeader));
  if (grown == nullptr)
    return nullptr;
  // Fresh bytes are zeroed: the decoder reads some it never wrote (the
  // Huffman tables a corrupt JPEG's scan names but never defines), and
  // zeros keep it in bounds, and the same on every run.
  if (size > oldSize)
    std::memset(grown + kBlockHeader + oldSize, 0, size - oldSize);
  std::memcpy(grown, &size, sizeof(size));
  gBudget.inUse += int64(size) - int64(oldSize);
  gBudget.peak = std::max(gBudget.peak, gBudget.inUse);
  return grown + kBlockHeader;
}

void* BudgetMalloc(size_t size)
{
  return BudgetRealloc(nullptr, size);
}

void BudgetFree(void* p)
{
  if (p == nullptr)
    return;
  uint8* block = static_cast<uint8*>(p) - kBlockHeader;
  size_t size;
  std::memcpy(&size, block, sizeof(size));
  gBudget.inUse -= int64(size);
  std::free(block);
}

// Sets the budget for one decoder call and takes its peak when it ends.
class BudgetScope {
public:
  BudgetScope(int64 limit, int64& peak) : fPeak(peak) { gBudget = DecoderBudget{limit, 0, 0}; }
  ~BudgetScope() { fPeak = std::max(fPeak, gBudget.peak); }

private:
  int64& fPeak;
};

}  // namespace

#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(p, size) BudgetRealloc(p, size)
#define STBI_FREE(p) BudgetFree(p)
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_TGA
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

// A header's reading and the decoder's reserve beyond the image itself.
constexpr int64 kHeaderBudget = int64(1) << 20;
constexpr int64 kDecoderReserve = int64(16) << 20;
// Formats hold up to a few copies of the image while decoding (the
// inflated rows of a PNG, the coefficients of a progressive JPEG, the
// canvas and history of a GIF).
constexpr int64 kDecoderCopies = 4;

std::string Reason(const char* action)
{
  const char* reason = stbi_failure_reason();
  if (reason == nullptr)
    reason = "unknown fault";
  // Each format's header check fails in turn, the last one's reason stays.
  if (std::strcmp(reason, "unknown image type") == 0)
    return "not a readable PNG, JPEG, TGA, BMP or GIF image";
  if (std::strcmp(reason, "outofmem") == 0)
    return std::string(action) + ": the decoder needs more memory than the image justifies";
  // A PNG's unknown chunk is named by its type's bytes, which may be any.
  std::string text = reason;
  for (char& c : text)
    if (uint8(c) < 32 || uint8(c) >= 127)
      c = '?';
  return std::string(action) + ": " + text;
}

uint32 BigEndian32(const uint8* p)
{
  return uint32(p[0]) << 24 | uint32(p[1]) << 16 | uint32(p[2]) << 8 | uint32(p[3]);
}

// The decoder copies a PNG's data chunks into a buffer it makes for the
// first one that has bytes, and before it, an empty one is copied from
// nowhere. Empty data chunks add nothing: a copy without them is the same
// image. False when there are none to leave out.
bool WithoutEmptyPngData(const uint8* data, size_t size, std::vector<uint8>& copy)
{
  static const uint8 kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint32 kData = 0x49444154;  // IDAT
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
    return false;
  // Chunks by their headers; the last may be cut short, even in its CRC.
  auto walk = [&](auto&& visit) {
    size_t at = 8;
    while (at + 8 <= size) {
      uint32 length = BigEndian32(data + at);
      bool emptyData = length == 0 && BigEndian32(data + at + 4) == kData;
      size_t end = length > size - at - 8 ? size : std::min(size, at + 12 + size_t(length));
      visit(at, end, emptyData);
      at = end;
    }
    if (at < size)
      visit(at, size, false);
  };
  bool empty = false;
  walk([&](size_t, size_t, bool emptyData) { empty = empty || emptyData; });
  if (!empty)
    return false;
  copy.assign(data, data + 8);
  walk([&](size_t at, size_t end, bool emptyData) {
    if (!emptyData)
      copy.insert(copy.end(), data + at, data + end);
  });
  return true;
}

// A PNG's size from its header: the decoder's own reading of it refuses a
// large one as no image at all, where the size is the better reason.
bool PngSize(const uint8* data, size_t size, int& width, int& height)
{
  static const uint8 kStart[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  if (size < sizeof(kStart) + 8 || std::memcmp(data, kStart, sizeof(kStart)) != 0)
    return false;
  auto be32 = [&](size_t at) {
    return uint32(data[at]) << 24 | uint32(data[at + 1]) << 16 | uint32(data[at + 2]) << 8
           | uint32(data[at + 3]);
  };
  uint32 w = be32(16), h = be32(20);
  width = int(std::min<uint32>(w, INT_MAX));
  height = int(std::min<uint32>(h, INT_MAX));
  return true;
}

// The decoder (stb_image 2.27) fills a JPEG Huffman table of any number of
// codes into room for 256. Such a table is corrupt: the markers are walked
// as the decoder walks them, and a file holding one is refused before the
// decoder sees it.
bool JpegTablesFit(const uint8* data, size_t size)
{
  // The decoder takes a file for a JPEG when its first byte is a marker's;
  // fill bytes may come before the start of the image.
  if (size < 2 || data[0] != 0xFF)
    return true;
  auto byte = [&](size_t at) { return at < size ? data[at] : uint8(0); };
  size_t at = 0;
  while (at + 4 <= size) {
    uint8 marker = data[at + 1];
    // Entropy-coded data between the segments, stuffed bytes, restarts,
    // fill bytes.
    if (data[at] != 0xFF || marker == 0x00 || marker == 0xFF
        || (marker >= 0xD0 && marker <= 0xD7)) {
      at++;
      continue;
    }
    if (marker == 0xD9)
      return true;
    // The start of the image, and the marker without a length.
    if (marker == 0xD8 || marker == 0x01) {
      at += 2;
      continue;
    }
    size_t length = size_t(data[at + 2]) << 8 | data[at + 3];
    if (marker == 0xC4) {
      int64 left = int64(length) - 2;
      size_t table = at + 4;
      while (left > 0) {
        int32 codes = 0;
        for (size_t i = 1; i <= 16; i++)
          codes += byte(table + i);
        if (codes > 256)
          return false;
        table += 17 + size_t(codes);
        left -= 17 + codes;
      }
    }
    at += 2 + length;
  }
  return true;
}

// The decoder's top-down rows, bottom row first.
TextureLevel BottomUp(const uint8* rows, int32 width, int32 height)
{
  TextureLevel level;
  level.width = width;
  level.height = height;
  size_t stride = size_t(width) * 4;
  level.pixels.resize(stride * size_t(height));
  for (int32 y = 0; y < height; y++)
    std::memcpy(&level.pixels[size_t(y) * stride], rows + size_t(height - 1 - y) * stride, stride);
  return level;
}

}  // namespace

TextureLevel ScaleTexture(const TextureLevel& source, int32 width, int32 height)
{
  TextureLevel scaled;
  scaled.width = width;
  scaled.height = height;
  scaled.pixels.resize(size_t(width) * size_t(height) * 4);
  // Each target pixel averages the block of source pixels it covers; the
  // blocks' bounds round down, so together they cover the source once
  // (scaled up, a block is the one pixel under it).
  std::vector<int32> left(static_cast<size_t>(width)), right(static_cast<size_t>(width));
  for (int32 x = 0; x < width; x++) {
    left[size_t(x)] = int32(int64(x) * source.width / width);
    right[size_t(x)] = std::max(int32(int64(x + 1) * source.width / width), left[size_t(x)] + 1);
  }
  uint8* out = scaled.pixels.data();
  for (int32 y = 0; y < height; y++) {
    int32 top = int32(int64(y) * source.height / height);
    int32 bottom = std::max(int32(int64(y + 1) * source.height / height), top + 1);
    for (int32 x = 0; x < width; x++) {
      uint64 sum[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0, count = 0;
      for (int32 sy = top; sy < bottom; sy++) {
        const uint8* p =
            &source.pixels[(size_t(sy) * size_t(source.width) + size_t(left[size_t(x)])) * 4];
        for (int32 sx = left[size_t(x)]; sx < right[size_t(x)]; sx++, p += 4) {
          for (int c = 0; c < 3; c++) {
            sum[c] += uint64(p[c]) * p[3];
            plain[c] += p[c];
          }
          alpha += p[3];
          count++;
        }
      }
      for (int c = 0; c < 3; c++)
        out[c] = uint8(alpha > 0 ? (sum[c] + alpha / 2) / alpha : (plain[c] + count / 2) / count);
      out[3] = uint8((alpha + count / 2) / count);
      out += 4;
    }
  }
  return scaled;
}

TextureDecode DecodeTexture(const uint8* data, size_t size, const TextureLimits& limits)
{
  std::vector<uint8> copy;
  if (WithoutEmptyPngData(data, size, copy)) {
    data = copy.data();
    size = copy.size();
  }
  TextureDecode result;
  if (size > size_t(limits.maxFileBytes) || size > size_t(INT_MAX)) {
    result.error = "a file of " + std::to_string(size) + " bytes, more than the "
                   + std::to_string(limits.maxFileBytes) + " taken";
    return result;
  }
  // Even the header's reading builds the tables.
  if (!JpegTablesFit(data, size)) {
    result.error = "cannot be read: a JPEG Huffman table of more than 256 codes";
    return result;
  }
  int width = 0, height = 0, channels = 0;
  bool known;
  {
    BudgetScope budget(kHeaderBudget, result.decoderPeak);
    known = stbi_info_from_memory(data, int(size), &width, &height, &channels) != 0;
  }
  if (!known && PngSize(data, size, width, height)
      && (width > limits.maxSide || height > limits.maxSide
          || int64(width) * height * 4 > limits.maxDecodedBytes))
    known = true;
  if (!known) {
    result.error = Reason("cannot be read");
    return result;
  }
  int32 side = limits.maxSide;
  if (width <= 0 || height <= 0 || width > side || height > side) {
    result.error = std::to_string(width) + " x " + std::to_string(height)
                   + " pixels, more than the " + std::to_string(side) + " x " + std::to_string(side)
                   + " taken";
    return result;
  }
  int64 bytes = int64(width) * height * 4;
  if (bytes > limits.maxDecodedBytes) {
    result.error = std::to_string(width) + " x " + std::to_string(height) + " pixels take "
                   + std::to_string(bytes) + " bytes decoded, more than the "
                   + std::to_string(limits.maxDecodedBytes) + " taken";
    return result;
  }

  int decodedWidth = 0, decodedHeight = 0;
  TextureLevel level;
  {
    BudgetScope budget(kDecoderCopies * bytes + int64(size) + kDecoderReserve, result.decoderPeak);
    stbi_uc* rows =
        stbi_load_from_memory(data, int(size), &decodedWidth, &decodedHeight, &channels, 4);
    if (rows == nullptr) {
      result.error = Reason("cannot be decoded");
      return result;
    }
    // The header told the size the budget was made for.
    if (decodedWidth == width && decodedHeight == height)
      level = BottomUp(rows, width, height);
    stbi_image_free(rows);
  }
  if (level.pixels.empty()) {
    result.error = "decoded as " + std::to_string(decodedWidth) + " x "
                   + std::to_string(decodedHeight) + " pixels, its header says "
                   + std::to_string(width) + " x " + std::to_string(height);
    return result;
  }

  auto image = std::make_unique<TextureImage>();
  int32 most = std::max(limits.maxTextureSize, int32(1));
  if (level.width > most || level.height > most)
    level = ScaleTexture(level, std::min(level.width, most), std::min(level.height, most));
  image->levels.push_back(std::move(level));
  while (image->levels.back().width > 1 || image->levels.back().height > 1) {
    const TextureLevel& last = image->levels.back();
    image->levels.push_back(
        ScaleTexture(last, std::max(last.width / 2, 1), std::max(last.height / 2, 1)));
  }
  result.image = std::move(image);
  return result;
}
