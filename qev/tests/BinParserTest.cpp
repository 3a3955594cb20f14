/*
 * Runs a binary parser over small temporary files, with the reads of each test given as a lambda.
 * RunOn writes the bytes, opens them with SetInput, calls Parse and returns its result, plus the
 * kept error text on request. A failing read leaves the lambda early and shows up as a nonzero
 * result from Parse.
 */
#include "TempInput.h"

#include "qev/QEV.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

namespace {

// Little helper to lay out the bytes of a fixture.
class Bytes {
public:
  Bytes& u8(uint8 v)
  {
    fData.push_back(char(v));
    return *this;
  }
  Bytes& text(const std::string& t)
  {
    // A string literal converted to std::string ends at its first NUL, so terminators are added
    // with nul().
    fData += t;
    return *this;
  }
  Bytes& nul() { return u8(0); }
  const std::string& str() const { return fData; }

private:
  std::string fData;
};

class TestBinParser : public QEVbinParser {
public:
  TestBinParser() { SetTo(new QEVtracer(64, QEV_OUTPUT_KEEP), nullptr, nullptr, QEV_OWN_ERRORS); }
  std::string Errors()
  {
    // Detach gives up its buffer; the pointer frees it once the text is copied into the returned
    // string.
    std::unique_ptr<char[]> text(GetErrorOutput()->Detach());
    return text.get();
  }
  std::function<int32(TestBinParser&)> parse;

protected:
  // Accepts any input, so the reads under test run in Parse and not in SetInput.
  int32 _CheckInput() override { return 0; }
  int32 _Parse() override { return parse(*this); }
};

int32 RunOn(const std::string& bytes, std::function<int32(TestBinParser&)> parse,
            std::string* errors = nullptr)
{
  // Declared before the parser, so the file is destroyed after it.
  TempInput file(bytes, "input.bin");
  TestBinParser parser;
  parser.parse = parse;
  EXPECT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  int32 result = parser.Parse();
  if (errors)
    *errors = parser.Errors();
  return result;
}

TEST(BinParser, ReadsInTheInputsByteOrder)
{
  Bytes bytes;
  // The two 0x4D bytes read the same in either order; 2B 00 00 00 gives 43 only with the low byte
  // first.
  bytes.u8(0x4D).u8(0x4D).u8(0x2B).u8(0x00).u8(0x00).u8(0x00);
  bytes.u8(0x3F).u8(0x80).u8(0x00).u8(0x00).u8(0xFF).u8(0xFE);
  int32 result = RunOn(bytes.str(), [](TestBinParser& p) {
    uint16 id;
    uint32 length;
    p.ReadInt16(id);
    p.ReadInt32(length);
    EXPECT_EQ(id, 0x4D4D);
    EXPECT_EQ(length, 43u);
    EXPECT_EQ(p.GetPosition(), 6);
    // The order can change in mid-input: from here 3F 80 00 00 is read high byte first, which is
    // 1.0f.
    p.GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
    float f;
    p.ReadFloat(f);
    EXPECT_EQ(f, 1.0f);
    int8 s;
    uint8 u;
    p.ReadInt8(s);
    p.ReadInt8(u);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(u, 0xFE);
    EXPECT_EQ(p.GetInputSize(), 12u);
    EXPECT_STREQ(p.GetInputName(), "input.bin");
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(BinParser, SignedAndUnsignedSixteenBits)
{
  // FE FF read low byte first is 0xFFFE, or -2 when signed. After the switch 00 80 gives 0x0080,
  // where the earlier order would give 0x8000.
  int32 result = RunOn(Bytes().u8(0xFE).u8(0xFF).u8(0x00).u8(0x80).str(), [](TestBinParser& p) {
    int16 a;
    uint16 b;
    p.ReadInt16(a);
    p.GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
    p.ReadInt16(b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 0x0080);
    return 0;
  });
  EXPECT_EQ(result, 0);
}

TEST(BinParser, ReadStringStopsAtTheNulOrTheLimit)
{
  struct Case {
    std::string bytes;
    // The limit includes the terminator: with 4, "ABCDEFGHIJ" yields "ABC" but consumes 4 bytes,
    // so D is passed over. With 9, eight letters and their NUL just fit.
    int32 max;
    const char* text;
    int32 consumed;
  };
  const Case cases[] = {
      {Bytes().text("RED").nul().text("X").str(), 17, "RED", 4},
      {Bytes().nul().str(), 17, "", 1},
      {Bytes().text("ABCDEFGH").nul().str(), 9, "ABCDEFGH", 9},
      {Bytes().text("ABCDEFGHIJ").str(), 4, "ABC", 4},
  };
  for (const Case& c : cases) {
    int32 result = RunOn(c.bytes, [&](TestBinParser& p) {
      char buffer[32];
      // The fill contains no NUL, so the terminator that ends the compared text must come from
      // ReadString.
      std::memset(buffer, 'z', sizeof(buffer));
      EXPECT_EQ(p.ReadString(buffer, c.max), c.consumed);
      EXPECT_STREQ(buffer, c.text);
      EXPECT_EQ(p.GetPosition(), c.consumed);
      return 0;
    });
    EXPECT_EQ(result, 0) << c.text;
  }
}

TEST(BinParser, ReadsPastTheEndFailWithPlaceAndSizes)
{
  // The offset is where the failing read began: in "ABCDEF" one 4-byte read leaves 2 bytes, so the
  // second fails at offset 4. A string without a NUL asks for one byte more than is left, 5 where
  // 4 remain.
  struct Case {
    std::function<void(TestBinParser&)> read;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
    {[](TestBinParser& p) { uint32 v; p.ReadInt32(v); p.ReadInt32(v); },
     "input.bin: offset 4: ReadInt32: unexpected end of input: expected a 32-bit integer (4 "
     "bytes), found 2 bytes"},
    {[](TestBinParser& p) { p.SkipBytes(7); },
     "input.bin: offset 0: SkipBytes: unexpected end of input: expected bytes to skip (7 bytes), "
     "found 6 bytes"},
    {[](TestBinParser& p) { p.SkipBytes(-1); },
     "input.bin: offset 0: SkipBytes: expected length 0, found -1"},
    {[](TestBinParser& p) { char b[8]; p.ReadBytes(b, size_t(-1)); },
     "input.bin: offset 0: ReadBytes: unexpected end of input: expected bytes "
     "(18446744073709551615 bytes), found 6 bytes"},
    {[](TestBinParser& p) { char b[8]; p.SkipBytes(2); p.ReadString(b, 8); },
     "input.bin: offset 2: ReadString: unexpected end of input: expected a NUL-terminated "
     "string (5 bytes), found 4 bytes"},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string errors;
    int32 result = RunOn(
        "ABCDEF",
        [&](TestBinParser& p) {
          c.read(p);
          return 0;
        },
        &errors);
    EXPECT_NE(result, 0);
    EXPECT_EQ(errors, std::string(c.message) + "\n");
  }
}

TEST(BinParser, AbortStopsBinaryReads)
{
  TempInput file(std::string(1 << 16, 'x'), "input.bin");
  TestBinParser parser;
  parser.parse = [](TestBinParser& p) -> int32 {
    for (;;) {
      uint8 byte;
      // Starting over at the end keeps the input from running out, so the loop ends only through
      // the abort.
      if (p.GetInput()->Remaining() == 0)
        p.GetInput()->Rewind();
      p.ReadInt8(byte);
    }
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  std::thread stopper([&] {
    // snooze counts in microseconds, so the abort comes after about 20 ms.
    snooze(20000);
    parser.Abort();
  });
  EXPECT_EQ(parser.Parse(), QEV_ERR_ABORTED);
  // The thread uses the parser by reference and must be joined before either is destroyed.
  stopper.join();
}

}  // namespace
