/*
 * Runs the reader named "off" on broken headers, broken geometry files and unusual directory
 * entries, and checks how each run ends. Most inputs are byte strings given to RunBytes with their
 * sibling files in memory; links and FIFOs need real entries, so that test builds temporary
 * directories and calls Run on a path. The table checks exact messages, while the truncation test
 * accepts either a parse or a one-line failure. Headers that do not start with "name" are refused
 * earlier, when the input is set, and so have a test of their own.
 */
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>
#include <functional>

namespace {

using readertest::Reader;
using readertest::Result;
using readertest::TempDir;

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
// The stage Case() puts in each table entry; a header refused while the input is being set does
// not belong in the table.
const FailsIn kParse = FailsIn::kParse;

// The headers below spell this name out in their text, so a change here must be made in those
// strings too.
const char* kGeometry = "g.geom";
const std::string kGood = "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n";
// A sound header: with it, an expected message starts with "g.geom:", since only the geometry is
// broken.
const std::string kUseGeometry = "name t\ngeometry indexed_poly fff g.geom\n";

const readertest::Reader& ReaderOff()
{
  // Built at the first call and shared by the table cases and the truncation loops, so these also
  // run on a reader that has already failed on earlier input.
  static const readertest::Reader reader("off");
  return reader;
}

// A header and the geometry beside it, as "g.geom".
Malformed Case(const char* name, const std::string& header, const std::string& geometry,
               const char* message)
{
  // The sibling is present in each case, even when the header asks for another file: "none.geom"
  // is missing although g.geom is there.
  return Malformed{name, header, kParse, message, {{kGeometry, geometry}}};
}

// The plain TESTs below share this suite name but do not use the fixture; the table's cases are
// listed under Inputs/OffMalformed.
class OffMalformed : public testing::TestWithParam<Malformed> {};

// The message names the header or the file it failed in.
TEST_P(OffMalformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  // The name given here is the one the expected messages begin with, as in "object.off:2:".
  readertest::ExpectMalformedEnd(ReaderOff().RunBytes(c.bytes, "object.off", c.siblings), c, "");
}

// The number after the file name is the line where reading stopped. An input that ends in a
// newline ends on the next line: ColourWithoutBlue has two lines and fails at 3, while
// GeometryNameMissing has no last newline and fails at 2. BinaryGeometry passes its length, 9,
// because the bytes include zeros that would otherwise end the string, and its literal is split so
// that the E of "ELF" is not read as a hex digit of \x7f.
INSTANTIATE_TEST_SUITE_P(
    Inputs, OffMalformed,
    testing::Values(
        Case("HeaderKeywordsOutOfOrder", "name t\ngeometry fff indexed_poly g.geom\n", kGood,
             "object.off:2: expected 'indexed_poly', found 'fff'"),
        Case("UnknownColoursForm", "name t\npolygon_colors pretty fff g.geom\n", kGood,
             "object.off:2: expected 'indexed', found 'pretty'"),
        Case("UnknownVertexOrder", "name t\nvertex_order default s sideways\n", kGood,
             "object.off:2: expected 'counter-clockwise', found 'sideways'"),
        Case("ColourWithoutBlue", "name t\npolygon_colors default fff 1 0\n", kGood,
             "object.off:3: expected a number, found the end of input"),
        Case("GeometryFileMissing", "name t\ngeometry indexed_poly fff none.geom\n", kGood,
             "object.off:2: cannot open \"none.geom\": no such file or directory"),
        Case("GeometryNameLeavesTheDirectory", "name t\ngeometry indexed_poly fff ../g.geom\n",
             kGood,
             "object.off:2: cannot open \"../g.geom\": not a file name in the header's directory"),
        Case(
            "GeometryNameWithAPath", "name t\ngeometry indexed_poly fff /etc/passwd\n", kGood,
            "object.off:2: cannot open \"/etc/passwd\": not a file name in the header's directory"),
        Case("GeometryNameIsTheParent", "name t\ngeometry indexed_poly fff ..\n", kGood,
             "object.off:2: cannot open \"..\": not a file name in the header's directory"),
        Case("ColoursNameLeavesTheDirectory", "name t\npolygon_colors generic fff ../c\n", kGood,
             "object.off:2: cannot open \"../c\": not a file name in the header's directory"),
        Case("GeometryNameMissing", "name t\ngeometry indexed_poly fff", kGood,
             "object.off:2: expected a word, found the end of input"),
        Case("IllegalCharacterInTheHeader", "name t\n# a comment\n", kGood,
             "object.off:2: illegal character '#' (0x23)"),
        Case("GeometryCutShort", kUseGeometry, "3 1 3\n0.5 0.5 0.5\n1.5 0.5 0.5\n0.5 1.5\n",
             "g.geom:5: expected a number, found the end of input"),
        Case("FacesCutShort", kUseGeometry, "3 2 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n",
             "g.geom:6: expected an integer, found the end of input"),
        Case("CornersCutShort", kUseGeometry, "3 2 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2 3\n3 1\n",
             "g.geom:6: corner count: expected length 1, found 3"),
        Case("VertexCountBeyondTheFile", kUseGeometry, "100000000 1 0\n0 0 0\n",
             "g.geom:1: vertex count: expected length 1, found 100000000"),
        Case("NegativeFaceCount", kUseGeometry, "3 -1 0\n0 0 0\n1 0 0\n0 1 0\n",
             "g.geom:1: face count: expected length 9, found -1"),
        Case("CornerCountBeyondTheFile", kUseGeometry, "3 1 3\n0 0 0\n1 0 0\n0 1 0\n999999999 1\n",
             "g.geom:5: corner count: expected length 1, found 999999999"),
        Case("FloatVertexNumber", kUseGeometry, "3 1 3\n0 0 0\n1 0 0\n0 1 0\n3 1 2.5 3\n",
             "g.geom:5: expected an integer, found '2.5'"),
        Case("LettersInTheGeometry", kUseGeometry, "3 1 3\n0 0 0\n1 x 0\n0 1 0\n3 1 2 3\n",
             "g.geom:3: illegal character 'x' (0x78)"),
        Case("BinaryGeometry", kUseGeometry,
             std::string("\x7f"
                         "ELF\x02\x01\x01\0\0",
                         9),
             "g.geom:1: illegal character 0x7f"),
        Case("ColourCountBeyondTheFile", "name t\npolygon_colors indexed fff g.geom\n",
             "2 1\n1 0 0\n", "g.geom:1: colour count: expected length 1, found 2"),
        Case("PaletteNumbersCutShort", "name t\npolygon_colors indexed fff g.geom\n",
             "1 3\n1 0 0\n1\n", "g.geom:4: expected an integer, found the end of input")),
    readertest::CaseName);

// Siblings that are links: followed only to a file of the header's
// directory; a FIFO (named or linked) would block open() for good.
TEST(OffMalformed, SiblingLinksOutOfTheDirectoryAndFifosAreRefused)
{
  Reader off("off");
  TempDir outside;
  // The file outside holds good geometry, so a reader that followed the link would succeed and the
  // test would notice; broken content could fail for the wrong reason.
  std::string secret = outside.Write("secret.geom", kGood);
  // Each make puts a g.geom of its kind into the directory it is given; message is the part of the
  // error that tells the kinds apart, without file and line.
  struct Sibling {
    const char* what;
    std::function<void(const TempDir&)> make;
    const char* message;
  };
  const Sibling siblings[] = {
      {"link out of the directory",
       [&](const TempDir& d) { symlink(secret.c_str(), (d.Path() + "/g.geom").c_str()); },
       "cannot open \"g.geom\": a link out of the header's directory"},
      {"relative link up",
       [&](const TempDir& d) {
         // A relative target is resolved from the link's own directory, so this reaches the file
         // only when both temporary directories have the same parent.
         symlink(
             ("../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.geom")
                 .c_str(),
             (d.Path() + "/g.geom").c_str());
       },
       "a link out of the header's directory"},
      {"FIFO", [](const TempDir& d) { mkfifo((d.Path() + "/g.geom").c_str(), 0600); },
       "g.geom\": not a regular file"},
      {"link to a FIFO",
       [](const TempDir& d) {
         // The pipe lies inside the header's directory, so a check of where the link leads would
         // let it pass; it has to be refused for its file type.
         mkfifo((d.Path() + "/pipe").c_str(), 0600);
         symlink("pipe", (d.Path() + "/g.geom").c_str());
       },
       "g.geom\": not a regular file"},
  };
  for (const Sibling& sibling : siblings) {
    SCOPED_TRACE(sibling.what);
    // A new directory for each round, because symlink and mkfifo fail when g.geom already exists.
    TempDir dir;
    sibling.make(dir);
    readertest::ExpectOneLineFailure(off.Run(dir.Write("object.off", kUseGeometry)), "",
                                     sibling.message);
  }
  // The counterpart: without it, a reader that refused every link would pass this test.
  TempDir dir;
  dir.Write("real.geom", kGood);
  symlink("real.geom", (dir.Path() + "/g.geom").c_str());
  Result inside = off.Run(dir.Write("object.off", kUseGeometry));
  EXPECT_EQ(inside.parse, 0) << "a link to a file of the same directory is read";
}

// Every cut and every overwritten byte of a header, and of its geometry
// beside the whole header, parses or fails with one line.
TEST(OffMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  // This header names two siblings, so a damaged byte can hit a keyword, an option or either file
  // name.
  const std::string header =
      "name t\nvertex_order default s clockwise\ngeometry indexed_poly fff g.geom\n"
      "polygon_colors generic fff c.ipcol\n";
  const std::string colours = "1\n1 0.5 0\n";
  const readertest::Files beside = {{kGeometry, kGood}, {"c.ipcol", colours}};
  // The undamaged input has to parse first; otherwise the loops could pass on failures that have
  // nothing to do with the damage.
  ASSERT_TRUE(ReaderOff().RunBytes(header, "object.off", beside).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(header, 0, 0))
    readertest::ExpectParsedOrCleanEnd(ReaderOff().RunBytes(input, "object.off", beside));
  // Here the header stays whole and only g.geom changes, so the damage reaches the geometry
  // reader.
  for (const std::string& input : readertest::CutsAndCorruptions(kGood, 0, 0)) {
    readertest::ExpectParsedOrCleanEnd(
        ReaderOff().RunBytes(header, "object.off", {{kGeometry, input}, {"c.ipcol", colours}}));
  }
}

TEST(OffMalformed, RefusesHeadersNotStartingWithName)
{
  Reader off("off");
  // The last text is a line of bare counts, as a geometry file would start with. The texts are C
  // strings, so none of them can hold a zero byte.
  for (const char* text : {"", "geometry indexed_poly fff g.geom\n", "\x01\x02", "4 2 5\n"}) {
    Result result = off.RunBytes(text, "object.off");
    // The refusal must come from setting the input, before any parse, and leave no scene behind.
    EXPECT_NE(result.setInput, 0) << text;
    EXPECT_EQ(result.scene, nullptr);
  }
}

}  // namespace
