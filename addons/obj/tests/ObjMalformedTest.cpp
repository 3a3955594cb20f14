/*
 * Feeds the OBJ reader broken input and checks how each load ends. A table pairs input bytes with
 * the stage that must fail and the message expected, and one parameterised test runs its rows
 * under the name model.obj. Two more tests stand apart: one cuts and corrupts a good sample, the
 * other runs a probe process under a small memory limit. Messages are compared as text, so
 * rewording one in the reader means changing it here as well.
 */
#include "addons/obj/tests/ObjTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

using readertest::FailsIn;
using readertest::MalformedCase;
// Short names that keep the table's rows on one line. The kRefused rows expect no particular text,
// the kParse rows give the message with its file and line.
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

const std::string kV = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";

// Holds no state: the case comes in as the test's parameter, so a new case needs only a row in the
// table, with a name of its own.
class ObjMalformed : public testing::TestWithParam<MalformedCase> {};

}  // namespace

// Inputs with NUL bytes need an explicit length in their row, or std::string would end them at the
// first NUL: "f 1 2\0 3\n" is 9 bytes. The Elf row splits its literal after \x7f because the E
// that follows is a hex digit and would be read into the escape.
TEST_P(ObjMalformed, FailsWithOneLineNamingFileAndLine)
{
  const MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(objtest::Obj().RunBytes(c.bytes, "model.obj"), c, "model.obj:");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs, ObjMalformed,
    testing::Values(
        MalformedCase{"Empty", "", kRefused, ""},
        MalformedCase{"OnlyComments", "# nothing\n# here\n", kRefused, ""},
        MalformedCase{"OnlySmoothing", "s 1\n", kRefused, ""},
        MalformedCase{"NffViewpoint", "v\nfrom 0 0 0\nat 0 0 -1\n", kRefused, ""},
        MalformedCase{"NffSphere", "s 0 0 0 1\n", kRefused, ""},
        MalformedCase{"NffFill", "f 1 0 0 0.5 0.5 20 0 1\np 3\n", kRefused, ""},
        MalformedCase{"NffPolygon", "l 1 2 3\np 3\n0 0 0\n1 0 0\n0 1 0\n", kRefused, ""},
        MalformedCase{"OffHeader", "name cube\ngeometry indexed_poly fff cube.geom\n", kRefused, ""},
        MalformedCase{"GeomviewOff", "OFF\n4 1 0\n", kRefused, ""},
        MalformedCase{"Dxf", "  0\nSECTION\n  2\nENTITIES\n", kRefused, ""},
        MalformedCase{"AsciiStl", "solid cube\nfacet normal 0 0 1\n", kRefused, ""},
        MalformedCase{"Ply", "ply\nformat ascii 1.0\n", kRefused, ""},
        MalformedCase{"Mtl", "newmtl wood\nKd 1 0 0\n", kRefused, ""},
        MalformedCase{"Elf", std::string("\x7f" "ELF\x02\x01\x01\0", 8), kRefused, ""},
        MalformedCase{"Utf16", std::string("\xfe\xff\0v\0 \0001", 8), kRefused, ""},
        MalformedCase{"VertexWord", kV + "v 1 x 2\n", kParse, "model.obj:4: v: expected a coordinate, found 'x'"},
        MalformedCase{"VertexFiveNumbers", kV + "v 1 2 3 4 5\n", kParse, "model.obj:4: v: expected 3, 4, 6 or 7 numbers"},
        MalformedCase{"VertexTooLarge", kV + "v 1 2 1e39\n", kParse, "model.obj:4: v: expected a coordinate, found '1e39'"},
        MalformedCase{"NormalShort", kV + "vn 0 1\n", kParse, "model.obj:4: vn: expected a number, found the end of the line"},
        MalformedCase{"TexCoordNone", kV + "vt\n", kParse, "model.obj:4: vt: expected a coordinate"},
        MalformedCase{"CornerWord", kV + "f 1 2 three\n", kParse, "model.obj:4: f: expected a corner (v, v/vt, v//vn or v/vt/vn), found 'three'"},
        MalformedCase{"CornerFourParts", kV + "f 1/1/1/1 2 3\n", kParse, "model.obj:4: f: expected a corner"},
        MalformedCase{"CornerFloat", kV + "f 1.0 2 3\n", kParse, "model.obj:4: f: expected a corner"},
        MalformedCase{"CornerHuge", kV + "f 1 2 12345678901234567890\n", kParse, "model.obj:4: f: expected a corner"},
        MalformedCase{"LineWithNormal", kV + "l 1//1 2\n", kParse, "model.obj:4: l: expected a vertex"},
        MalformedCase{"SmoothingWord", kV + "s on\n", kParse, "model.obj:4: s: expected a smoothing group number or off, found 'on'"},
        MalformedCase{"SmoothingTwo", kV + "s 1 2\n", kParse, "model.obj:4: s: expected the end of the line"},
        MalformedCase{"ControlInName", kV + "g leg\x01s\n", kParse, "model.obj:4: g: illegal character 0x01"},
        MalformedCase{"NulInStatement", kV + std::string("f 1 2\0 3\n", 9), kParse, "model.obj:4: f: expected a corner"},
        MalformedCase{"Garbage", kV + "\x01\x02\x03\n", kParse, "model.obj:4: expected a statement, found"},
        MalformedCase{"GarbageBeyondTheHead", kV + std::string(70000, '\n') + "\x01\n", kParse, "model.obj:70004: expected a statement"},
        MalformedCase{"NumberForKeyword", kV + "1 2 3\n", kParse, "model.obj:4: expected a statement, found '1'"},
        MalformedCase{"JoinedLineError", kV + "f 1 \\\n 2 x\n", kParse, "model.obj:5: f: expected a corner"}),
    readertest::CaseName);
// clang-format on

// A good file cut short or with a byte overwritten: a scene or one line.
TEST(ObjMalformed, CutsAndCorruptionsEndCleanly)
{
  std::ifstream in(std::string(VELURN_SAMPLES_DIR) + "/obj/colours.obj", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::string good = bytes.str();
  // Opening the sample is not checked by itself: a missing file gives an empty string, and the
  // test stops here rather than going on with no bytes to cut.
  ASSERT_FALSE(good.empty());
  // Either end is accepted, since a changed byte can leave a valid file, such as one digit turned
  // into another.
  for (const std::string& input : readertest::CutsAndCorruptions(good, 1, 0))
    readertest::ExpectParsedOrCleanEnd(objtest::Obj().RunBytes(input, "model.obj"));
}

// A load stops at its budget with the load's one line (the probe in a
// process of its own, since the budget is read once a process).
TEST(ObjMalformed, TheBudgetHoldsWhileReading)
{
  readertest::TempDir dir;
  std::string text;
  // Each pass adds a vertex and a face that names it three times, -1 being the latest vertex. At
  // 19 bytes a pass the text comes to 3.8 MB, already more than the 1 MB limit set below.
  for (int i = 0; i < 200000; i++)
    text += "v 1 2 3\nf -1 -1 -1\n";
  dir.Write("big.obj", text);
  // The limit is set for the probe alone, not for this process. The cd lets the file be named
  // plain big.obj, as the message is expected to name it, and 2>&1 is needed because popen's pipe
  // carries standard output only.
  std::string command = "cd " + dir.Path() + " && VELURN_LOAD_LIMIT_MB=1 " + VELURN_PROBE + " "
                        + VELURN_ADDON_DIR + "/obj-reader big.obj 2>&1";
  FILE* probe = popen(command.c_str(), "r");
  ASSERT_NE(probe, nullptr);
  std::string out;
  char buffer[256];
  // Pieces of up to 255 characters are joined before the search, so a message split between two
  // reads is still found.
  while (fgets(buffer, sizeof buffer, probe) != nullptr)
    out += buffer;
  pclose(probe);
  EXPECT_NE(out.find("big.obj:"), std::string::npos) << out;
  EXPECT_NE(out.find("the load limit of 1 MB"), std::string::npos) << out;
  EXPECT_NE(out.find("parse error: 3"), std::string::npos) << out;
}
