/*
 * Builds whole image files in memory from a Picture and returns them as byte strings to feed a
 * decoder. PNG is made in two ways: Png() lets libpng encode real pixels, while PngHeaderOnly()
 * and PngInflating() join hand-made chunks, so the announced size and the data need not agree.
 * JPEG goes through libjpeg; BMP, TGA and GIF are written field by field with PutLe(). The calls
 * share no state.
 */
#include "viewer/render/tests/TextureFixtures.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

#include <algorithm>
#include <stdexcept>

namespace texturetest {

namespace {

// Most significant byte first, as PNG stores its numbers: 8 becomes 00 00 00 08.
void Put32(std::string& out, uint32_t v)
{
  for (int shift = 24; shift >= 0; shift -= 8)
    out += char((v >> shift) & 0xFF);
}

// Least significant byte first, as BMP, TGA and GIF store theirs: 54 in four bytes is 36 00 00 00.
// Bits beyond the given byte count are dropped.
void PutLe(std::string& out, uint32_t v, int bytes)
{
  for (int i = 0; i < bytes; i++)
    out += char((v >> (8 * i)) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data but not the length. The
// type must have at least four characters, as exactly four are read.
std::string PngChunk(const char* type, const std::string& data)
{
  std::string chunk;
  Put32(chunk, uint32_t(data.size()));
  std::string body = std::string(type, 4) + data;
  chunk += body;
  Put32(chunk, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
  return chunk;
}

std::string Deflated(const std::string& raw)
{
  // The bound is the worst case, so the output fits. compress2() takes size as the room available
  // and sets it to the bytes written, which the resize below cuts to.
  uLongf size = compressBound(uLong(raw.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            uLong(raw.size()), 9);
  out.resize(size);
  return out;
}

std::string PngHeader(uint32_t width, uint32_t height)
{
  std::string ihdr;
  Put32(ihdr, width);
  Put32(ihdr, height);
  // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr);
}

void AppendPng(png_structp png, png_bytep data, png_size_t size)
{
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

}  // namespace

Picture Quarters()
{
  const Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255},
      white{255, 255, 255, 255};
  Picture p{8, 8, {}};
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      p.pixels.push_back(y < 4 ? (x < 4 ? red : green) : (x < 4 ? blue : white));
  return p;
}

std::string Png(const Picture& picture)
{
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Without an error handler of ours, libpng reports a failure by jumping back here with a nonzero
  // result. The exception is thrown from this frame, so it does not unwind through libpng's own.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed");
  }
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; y++) {
    // An Rgba is four single bytes in the order libpng expects, so a row can be handed over as it
    // lies.
    std::vector<Rgba> row(picture.pixels.begin() + y * picture.width,
                          picture.pixels.begin() + (y + 1) * picture.width);
    png_write_row(png, reinterpret_cast<png_const_bytep>(row.data()));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string PngHeaderOnly(uint32_t width, uint32_t height)
{
  // Sixteen bytes are far too few for a large size: one row of 100000 RGBA pixels alone takes
  // 400001 with its filter byte.
  return PngHeader(width, height) + PngChunk("IDAT", Deflated(std::string(16, '\0')))
         + PngChunk("IEND", "");
}

std::string PngInflating(uint32_t width, uint32_t height, size_t inflated)
{
  // A 16 x 16 image needs 16 * (1 + 64) = 1040 bytes inflated; the rest is excess. Zeros compress
  // so well that the file stays small.
  return PngHeader(width, height) + PngChunk("IDAT", Deflated(std::string(inflated, '\0')))
         + PngChunk("IEND", "");
}

std::string PngWithChunk(const Picture& picture, const std::string& type, const std::string& data)
{
  std::string png = Png(picture);
  // Steps back over the length that precedes the type, so the new chunk goes in between two whole
  // chunks.
  size_t first = png.find("IDAT") - 4;
  return png.substr(0, first) + PngChunk(type.c_str(), data) + png.substr(first);
}

std::string Jpeg(const Picture& picture, int quality)
{
  jpeg_compress_struct jpeg;
  jpeg_error_mgr errors;
  // The standard handlers end the process on a fatal error, so nothing after this checks for one.
  // They must be set before the struct is created.
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer, libjpeg allocates and grows its own; pointer and size are final only
  // after jpeg_finish_compress(), and the caller frees it.
  jpeg_mem_dest(&jpeg, &buffer, &size);
  jpeg.image_width = JDIMENSION(picture.width);
  jpeg.image_height = JDIMENSION(picture.height);
  jpeg.input_components = 3;
  jpeg.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also set a quality,
  // so ours comes after.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, quality, TRUE);
  jpeg_start_compress(&jpeg, TRUE);
  std::vector<unsigned char> row(size_t(picture.width) * 3);
  for (int y = 0; y < picture.height; y++) {
    for (int x = 0; x < picture.width; x++) {
      Rgba c = picture.At(x, y);
      row[size_t(x) * 3] = c.r;
      row[size_t(x) * 3 + 1] = c.g;
      row[size_t(x) * 3 + 2] = c.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  jpeg_finish_compress(&jpeg);
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&jpeg);
  std::free(buffer);
  return out;
}

// 24 bits a pixel, rows bottom first, each padded to four bytes.
std::string Bmp(const Picture& picture)
{
  // Rounds up to a multiple of four: 5 pixels are 15 bytes, and 18 & ~3 gives 16.
  int stride = (picture.width * 3 + 3) & ~3;
  uint32_t data = uint32_t(stride * picture.height);
  std::string out = "BM";
  // The pixels start after 14 bytes of file header and 40 of info header. An 8 x 8 picture has 8 *
  // 24 = 192 bytes of them, 246 in all.
  PutLe(out, 54 + data, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);
  PutLe(out, uint32_t(picture.width), 4);
  PutLe(out, uint32_t(picture.height), 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);  // no compression
  PutLe(out, data, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (int y = picture.height - 1; y >= 0; y--) {
    std::string row;
    for (int x = 0; x < picture.width; x++) {
      Rgba c = picture.At(x, y);
      row += char(c.b);
      row += char(c.g);
      row += char(c.r);
    }
    row.resize(size_t(stride), '\0');
    out += row;
  }
  return out;
}

// Uncompressed true colour, 32 bits a pixel (BGRA), rows top first.
std::string Tga(const Picture& picture)
{
  std::string out;
  out += char(0);  // no image id
  out += char(0);  // no colour map
  out += char(2);  // uncompressed true colour
  out += std::string(5, '\0');
  PutLe(out, 0, 2);
  PutLe(out, 0, 2);
  PutLe(out, uint32_t(picture.width), 2);
  PutLe(out, uint32_t(picture.height), 2);
  out += char(32);
  out += char(0x28);  // top-left origin, 8 alpha bits
  for (const Rgba& c : picture.pixels) {
    out += char(c.b);
    out += char(c.g);
    out += char(c.r);
    out += char(c.a);
  }
  return out;
}

// Four colours of two bits; the codes are kept at three bits by a clear
// code after every two pixels, so no LZW table is ever built.
std::string Gif(const Picture& picture)
{
  std::vector<Rgba> palette;
  std::vector<int> indices;
  for (const Rgba& c : picture.pixels) {
    // Colours are numbered as first met: for Quarters() red 0, green 1, blue 2, white 3.
    auto at = std::find(palette.begin(), palette.end(), c);
    if (at == palette.end()) {
      if (palette.size() == 4)
        throw std::invalid_argument("more than four colours");
      palette.push_back(c);
      at = palette.end() - 1;
    }
    indices.push_back(int(at - palette.begin()));
  }
  // The header announces four colours, so the table must be 12 bytes even when fewer are used.
  palette.resize(4, Rgba{0, 0, 0, 255});
  std::string out = "GIF89a";
  PutLe(out, uint32_t(picture.width), 2);
  PutLe(out, uint32_t(picture.height), 2);
  out += char(0x81);  // a global table of four colours
  out += char(0);
  out += char(0);
  for (const Rgba& c : palette) {
    out += char(c.r);
    out += char(c.g);
    out += char(c.b);
  }
  out += char(0x2C);
  PutLe(out, 0, 2);
  PutLe(out, 0, 2);
  PutLe(out, uint32_t(picture.width), 2);
  PutLe(out, uint32_t(picture.height), 2);
  out += char(0);
  out += char(2);  // the smallest code size

  std::string codes;
  uint32_t bits = 0;
  int count = 0;
  // Packs three-bit codes from the lowest bit up: 4, 1, 1 make 4 + 8 + 64 = 0x4C, with the ninth
  // bit carried into the next byte.
  auto emit = [&](int code) {
    bits |= uint32_t(code) << count;
    count += 3;
    while (count >= 8) {
      codes += char(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  };
  // Codes widen to four bits once table entry 7 exists. Two colours after a clear add at most
  // entry 6.
  for (size_t i = 0; i < indices.size(); i++) {
    if (i % 2 == 0)
      emit(4);  // clear
    emit(indices[i]);
  }
  emit(5);  // end of information
  // Flushes the last partial byte: 64 pixels give 97 codes, 291 bits, so 36 full bytes and 3 bits
  // over.
  if (count > 0)
    codes += char(bits & 0xFF);
  // A block's length is a single byte, hence 255 at most; a block of length zero ends the data.
  for (size_t at = 0; at < codes.size(); at += 255) {
    std::string block = codes.substr(at, 255);
    out += char(block.size());
    out += block;
  }
  out += char(0);
  out += char(0x3B);
  return out;
}

}  // namespace texturetest
