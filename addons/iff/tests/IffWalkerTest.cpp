/*
 * Runs IffWalker over small hand-built forms and checks the chunks met, the result codes and the
 * error text. WalkOver gives the bytes to a WalkParser, which calls the test's walk from _Parse
 * once the FORM header has been read. Recorder supplies a walk that logs top-level chunks, and
 * Nest one that recurses for the depth tests. Offsets count from the start of the file, so a
 * form's first chunk is at 12.
 */
#include "addons/iff/IffWalker.h"
#include "addons/iff/tests/IffBytes.h"
#include "qev/QEV.h"
#include "qev/tests/TempInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ifftest::Bytes;
using ifftest::Chunk;
using ifftest::Form;
using ifftest::SubChunk;

const uint32 kTest = IffId("TEST");

// A big-endian parser whose parse is the test's walk over the form.
class WalkParser : public QEVbinParser {
public:
  WalkParser() : fWalker(*this)
  {
    GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
    SetTo(new QEVtracer(64, QEV_OUTPUT_KEEP), nullptr, nullptr, QEV_OWN_ERRORS);
  }
  std::string Errors()
  {
    // The detached buffer is freed here as an array; a null one reads as no errors.
    std::unique_ptr<char[]> text(GetErrorOutput()->Detach());
    return text ? text.get() : "";
  }
  IffWalker& Walker() { return fWalker; }
  std::function<void(WalkParser&, const IffChunk& form)> walk;

protected:
  int32 _CheckInput() override { return fWalker.IsForm(kTest) ? QEV_OK : QEV_ERR_WRONG_FORMAT; }
  int32 _Parse() override
  {
    IffChunk form;
    if (!fWalker.ReadForm(kTest, form))
      return QEV_ERR_WRONG_FORMAT;
    walk(*this, form);
    return 0;
  }

private:
  IffWalker fWalker;
};

// Both codes start at -1, so a parse that was not run cannot pass for a success of 0.
struct Walked {
  int32 setInput = -1;
  int32 parse = -1;
  std::string errors;
};

Walked WalkOver(const std::string& bytes, std::function<void(WalkParser&, const IffChunk&)> walk)
{
  // Declared before the parser, so it is destroyed after it.
  TempInput file(bytes, "walk.iff");
  WalkParser parser;
  parser.walk = std::move(walk);
  Walked run;
  run.setInput = parser.SetInput(file.Ref(), 0);
  if (run.setInput == 0)
    run.parse = parser.Parse();
  // Taken after a refused input too, since one test checks that a refusal leaves no text.
  run.errors = parser.Errors();
  return run;
}

// What a walk met: id, header offset, length.
struct Met {
  std::string id;
  int64 offset;
  uint32 length;
  bool operator==(const Met&) const = default;
};

// Records every top-level chunk, reading `read` bytes of each body.
std::function<void(WalkParser&, const IffChunk&)> Recorder(std::vector<Met>& met, int64 read = 0)
{
  // The vector is held by reference and must outlive the returned walk; the byte count is copied.
  return [&met, read](WalkParser& p, const IffChunk& form) {
    p.Walker().Walk(form, IffWalker::kLength32, [&](const IffChunk& c) {
      met.push_back({IffIdText(c.id).c_str(), c.offset, c.length});
      // The smaller of the two keeps the read inside a short body, which Close would otherwise
      // report as an overrun.
      p.SkipBytes(std::min<int64>(read, c.length));
    });
  };
}

TEST(IffWalker, VisitsEachChunkOnceFromItsDeclaredEndWhateverItsReaderRead)
{
  // An odd chunk with its pad, one the reader reads only in part, and an
  // odd last chunk whose pad the writer left out.
  std::string chunks =
      Chunk("ODD1", "abc") + Chunk("LONG", "12345678") + "LAST" + std::string(Bytes().U32(1)) + "z";
  // Reading 0 bytes leaves the bodies untouched; reading 1 consumes LAST wholly and the others in
  // part.
  for (int64 read : {0, 1}) {
    std::vector<Met> met;
    Walked run = WalkOver(Form("TEST", chunks), Recorder(met, read));
    ASSERT_EQ(run.parse, 0) << run.errors;
    // ODD1 takes 8 + 3 bytes and a pad, so LONG starts at 24; its 8 + 8 bytes put LAST at 40.
    EXPECT_EQ(met, (std::vector<Met>{{"ODD1", 12, 3}, {"LONG", 24, 8}, {"LAST", 40, 1}}));
  }
}

TEST(IffWalker, SubChunksWithSixteenBitLengths)
{
  std::string body = SubChunk("COLR", "xyz") + SubChunk("DIFF", "ab");
  std::vector<Met> met;
  Walked run =
      WalkOver(Form("TEST", Chunk("SURF", body)), [&](WalkParser& p, const IffChunk& form) {
        p.Walker().Walk(form, IffWalker::kLength32, [&](const IffChunk& surf) {
          p.Walker().Walk(surf, IffWalker::kLength16, [&](const IffChunk& c) {
            met.push_back({IffIdText(c.id).c_str(), c.offset, c.length});
          });
        });
      });
  ASSERT_EQ(run.parse, 0) << run.errors;
  // SURF's body starts at 20. COLR takes a 6-byte header, 3 bytes and a pad, which puts DIFF at
  // 30.
  EXPECT_EQ(met, (std::vector<Met>{{"COLR", 20, 3}, {"DIFF", 30, 2}}));
}

TEST(IffWalker, AnotherFormIsRefusedWithoutAWord)
{
  // The first is a whole header of another type; the other two are shorter than the 12 bytes a
  // header needs.
  for (const std::string& bytes : {Form("ILBM", ""), std::string("FORM"), std::string()}) {
    std::vector<Met> met;
    Walked run = WalkOver(bytes, Recorder(met));
    EXPECT_EQ(run.setInput, QEV_ERR_WRONG_FORMAT);
    EXPECT_EQ(run.errors, "");
  }
}

// Endless nesting: every chunk holds the next.
void Nest(WalkParser& p, const IffChunk& parent)
{
  p.Walker().Walk(parent, IffWalker::kLength32, [&](const IffChunk& c) { Nest(p, c); });
}

std::string Nested(int levels)
{
  // Built from the inside out: 2 levels give a NEST holding an empty NEST.
  std::string body = "";
  for (int i = 0; i < levels; i++)
    body = Chunk("NEST", body);
  return body;
}

struct Bad {
  const char* name;
  std::string bytes;
  std::function<void(WalkParser&, const IffChunk&)> walk;
  const char* message;
};

// Global so that it outlives the walks that refer to it; its contents are not checked.
std::vector<Met> gIgnored;

TEST(IffWalker, MalformedChunksFailWithOneLineNamingChunkAndOffset)
{
  // In the second case the form ends at 8 + 14 = 22, while PNTS claims to end at 20 + 9 = 29.
  const Bad cases[] = {
      {"form past the file", Bytes().Text("FORM").U32(100).Text("TEST"), Recorder(gIgnored),
       "walk.iff: offset 12: chunk FORM at offset 0: length 100 runs past the end of the file (12 "
       "bytes)\n"},
      {"chunk past its form", Form("TEST", Bytes().Text("PNTS").U32(9).Text("12")),
       Recorder(gIgnored),
       "chunk PNTS at offset 12: length 9 runs past the end of chunk FORM at offset 0, which ends "
       "at offset 22\n"},
      {"cut header", Form("TEST", "PNT"), Recorder(gIgnored),
       "chunk header at offset 12: needs 8 bytes, 3 left in chunk FORM at offset 0\n"},
      {"reader past its chunk", Form("TEST", Chunk("DATA", "ab") + Chunk("NEXT", "")),
       [](WalkParser& p, const IffChunk& form) {
         // NEXT supplies the extra bytes, so the skip stays inside the file and Close finds
         // position 24 past the end at 22.
         p.Walker().Walk(form, IffWalker::kLength32, [&](const IffChunk&) { p.SkipBytes(4); });
       },
       "chunk DATA at offset 12: its reader needed 4 bytes, the chunk holds 2\n"},
      {"count beyond the chunk", Form("TEST", Chunk("DATA", "ab")),
       [](WalkParser& p, const IffChunk& form) {
         p.Walker().Walk(form, IffWalker::kLength32,
                         [&](const IffChunk& c) { p.Walker().Require(c, 12, "points"); });
       },
       "points: needs 12 bytes, 2 left in chunk DATA at offset 12\n"},
      {"nested too deep", Form("TEST", Nested(IffWalker::kMaxDepth + 1)), Nest,
       "chunks nested deeper than 8\n"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.name);
    Walked run = WalkOver(c.bytes, c.walk);
    // The FORM id and type are right in each case, so the format check passes and the failure must
    // come from the parse.
    EXPECT_EQ(run.setInput, 0);
    EXPECT_NE(run.parse, 0);
    // Must stop the test on a shorter text, for which the subtraction below would wrap.
    ASSERT_GE(run.errors.size(), std::string(c.message).size());
    // The first newline is also the last character, so the text is exactly one line.
    EXPECT_EQ(run.errors.find('\n'), run.errors.size() - 1) << run.errors;
    // Only the end is compared, which lets a case leave out the part before its message.
    EXPECT_EQ(run.errors.substr(run.errors.size() - std::string(c.message).size()), c.message)
        << run.errors;
  }
}

TEST(IffWalker, NestingAtTheLimitIsRead)
{
  // The form's own walk takes one level, so 7 nested chunks open 8 walks, the innermost over an
  // empty body.
  Walked run = WalkOver(Form("TEST", Nested(IffWalker::kMaxDepth - 1)), Nest);
  EXPECT_EQ(run.parse, 0) << run.errors;
}

TEST(IffIdText, UnprintableBytesShowAsQuestionMarks)
{
  EXPECT_STREQ(IffIdText(IffId("SURF")).c_str(), "SURF");
  // 0xFF and the newline 0x0A lie outside the printable range 32 to 126.
  EXPECT_STREQ(IffIdText(0x41FF0A42u).c_str(), "A??B");
}

}  // namespace
