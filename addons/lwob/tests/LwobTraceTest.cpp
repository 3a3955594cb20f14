/*
 * Checks the text that the LWOB reader writes to its trace while it walks a file. The tests
 * assemble files from nested chunks, run them through the reader and compare the trace with
 * expected text, so wording, number format and indentation all count. One test follows a complete
 * chunk walk, one reuses a parser after a failed file, and the parameterized one checks the line
 * written for a single surface sub-chunk.
 */
#include "addons/lwob/tests/LwobFixtures.h"

#include <gtest/gtest.h>

using namespace lwobtest;

namespace {

using readertest::ReaderLines;

TEST(LwobTrace, ChunkWalkLines)
{
  Bytes polygons;
  // The negative surface number says that detail polygons follow this one. The polygon takes 10
  // bytes: a 2-byte corner count, three 2-byte indices and the 2-byte surface number.
  Polygon(polygons, {0, 1, 2}, -1);
  // The number of detail polygons stands between the parent and its first detail. With it the
  // chunk is 10 + 2 + 10 = 22 bytes, the size the trace must show.
  polygons.U16(1);
  Polygon(polygons, {0, 2, 3}, 1);
  // ODD1 sits between known chunks to show that the walk goes on after one it skips. Surface "A"
  // is 2 bytes of name with its terminator, 6 of sub-chunk header and 4 of colour, so 12. "Nobody"
  // needs 7 bytes of name, padded to 8, so 18.
  std::string chunks = SquarePoints() + Surfaces({"A"}) + Chunk("ODD1", "xyz")
                       + Chunk("POLS", polygons)
                       + Surface("A", SubChunk("COLR", Bytes().U32(0xFF000000)))
                       + Surface("Nobody", SubChunk("COLR", Bytes().U32(0)));
  auto t = RunTraced(Lwob(chunks));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  // Two spaces of indentation stand for one level of nesting. "Nobody" is missing from the surface
  // list, so its name is traced but its colour is not.
  EXPECT_EQ(ReaderLines(t.trace), "ReadMainChunk: " + std::to_string(chunks.size()) + "\n"
                                      "  ReadPointsChunk: 60\n"
                                      "    5 vertices\n"
                                      "  ReadSurfacesListChunk: 2\n"
                                      "  skip chunk ODD1 3 bytes\n"
                                      "  ReadFacesListChunk: 22\n"
                                      "    ReadDetailPolygonChunk\n"
                                      "  ReadSurfaceChunk: 12\n"
                                      "    surface name: 'A'\n"
                                      "    color: [1 0 0]\n"
                                      "  ReadSurfaceChunk: 18\n"
                                      "    surface name: 'Nobody'\n");
  // The scene's own lines must begin exactly where the reader's lines end, with nothing in
  // between.
  EXPECT_EQ(t.trace.find("scene 'test.lwo'\n"), ReaderLines(t.trace).size());
}

// A parse that fails inside a surface leaves two levels open in the trace;
// the next file's trace is as a fresh parser's.
TEST(LwobTrace, AFailedParseLeavesTheTraceAsItFoundIt)
{
  readertest::TempDir dir;
  // The colour sub-chunk holds two bytes instead of four, so the parse stops while the surface is
  // still being read.
  std::string bad =
      dir.Write("bad.lwo", Lwob(Surfaces({"S"}) + Surface("S", SubChunk("COLR", "\xff\xff"))));
  std::string good = dir.Write("good.lwo", Lwob(SquarePoints() + Surfaces({"A"})
                                                + Surface("A", SubChunk("COLR", Bytes().U32(0)))));
  // Both files must go through this one parser; a new one for the second file could not show
  // anything left over from the first.
  std::unique_ptr<QEVparser> parser(LwobReader().NewParser());
  readertest::Traced failed = LwobReader().RunTraced(*parser, bad);
  // The failure has to come from the parse itself, since a file turned down earlier would open no
  // trace levels.
  ASSERT_NE(failed.result.parse, 0);
  readertest::Traced again = LwobReader().RunTraced(*parser, good);
  ASSERT_TRUE(again.result.Ok()) << again.result.errors;
  EXPECT_EQ(again.trace, LwobReader().RunTraced(good).trace);
}

// One sub-chunk in its encoded form, and the trace text expected for it without indentation or
// line end.
struct FieldLine {
  std::string field;
  const char* line;
};

class LwobFieldLines : public ::testing::TestWithParam<FieldLine> {};

TEST_P(LwobFieldLines, OneLinePerSubChunk)
{
  // The surface must be listed as well, because the sub-chunks of an unlisted one leave no line in
  // the trace.
  auto t = RunTraced(Lwob(Surfaces({"S"}) + Surface("S", GetParam().field)));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  // The name line before and the line end after pin the text down: "lumi: 0.5" cannot pass for the
  // start of a longer number, and the field must come directly after the name.
  std::string expected = "    surface name: 'S'\n    " + std::string(GetParam().line) + "\n";
  EXPECT_NE(t.trace.find(expected), std::string::npos) << t.trace;
}

// A colour in the file is three channel bytes and a fourth that the trace does not show. A channel
// is printed as a fraction of 255, so 128 gives 0.501961.
std::string Rgb(int r, int g, int b)
{
  return Bytes().U8(r).U8(g).U8(b).U8(0);
}

// Integer levels are fractions of 256: LUMI 128 gives 0.5 and the specular level -64 gives -0.25,
// while GLOS 64 is printed as it stands. FLAG 0x8104 has its top bit set and must come out as
// 33028, not as a negative number. The digit that ends TFP1, TIP2 or TSP3 is printed as an index.
// SDAT reports only its size, and the unknown WXYZ is skipped with its byte count.
INSTANTIATE_TEST_SUITE_P(
    Fields, LwobFieldLines,
    ::testing::Values(
        FieldLine{SubChunk("COLR", Rgb(255, 128, 0)), "color: [1 0.501961 0]"},
        FieldLine{SubChunk("FLAG", Bytes().U16(0x8104)), "flags: 33028"},
        FieldLine{SubChunk("LUMI", Bytes().S16(128)), "lumi: 0.5"},
        FieldLine{SubChunk("DIFF", Bytes().S16(256)), "diff: 1"},
        FieldLine{SubChunk(lwob::kSpecularLevel, Bytes().S16(-64)), "specular: -0.25"},
        FieldLine{SubChunk("REFL", Bytes().S16(32)), "refl: 0.125"},
        FieldLine{SubChunk("TRAN", Bytes().S16(64)), "tran: 0.25"},
        FieldLine{SubChunk("VLUM", Bytes().F32(0.5f)), "vlum: 0.5"},
        FieldLine{SubChunk("VDIF", Bytes().F32(0.75f)), "vdif: 0.75"},
        FieldLine{SubChunk("VSPC", Bytes().F32(0.125f)), "vspc: 0.125"},
        FieldLine{SubChunk("VRFL", Bytes().F32(2.0f)), "vrfl: 2"},
        FieldLine{SubChunk("VTRN", Bytes().F32(0.25f)), "vtrn: 0.25"},
        FieldLine{SubChunk("GLOS", Bytes().S16(64)), "glosiness: 64"},
        FieldLine{SubChunk("RFLT", Bytes().S16(-1)), "reflectMode: -1"},
        FieldLine{SubChunk("RIMG", Bytes().Name("sky.iff")), "reflect image: 'sky.iff'"},
        FieldLine{SubChunk("RSAN", Bytes().F32(1.5f)), "seam angle: 1.5"},
        FieldLine{SubChunk("RIND", Bytes().F32(1.33f)), "refractive index: 1.33"},
        FieldLine{SubChunk("EDGE", Bytes().F32(0.5f)), "edge transparency threshold: 0.5"},
        FieldLine{SubChunk("SMAN", Bytes().F32(89.5f)), "max smoothing angle: 89.5"},
        FieldLine{SubChunk("CTEX", Bytes().Name("Planar Image Map")), "ctex: 'Planar Image Map'"},
        FieldLine{SubChunk("DTEX", Bytes().Name("Fractal Noise")), "dtex: 'Fractal Noise'"},
        FieldLine{SubChunk("STEX", Bytes().Name("S")), "stex: 'S'"},
        FieldLine{SubChunk("RTEX", Bytes().Name("R")), "rtex: 'R'"},
        FieldLine{SubChunk("TTEX", Bytes().Name("T")), "ttex: 'T'"},
        FieldLine{SubChunk("LTEX", Bytes().Name("L")), "ltex: 'L'"},
        FieldLine{SubChunk("BTEX", Bytes().Name("Bumps")), "btex: 'Bumps'"},
        FieldLine{SubChunk("TFLG", Bytes().U16(5)), "texture flags: 5"},
        FieldLine{SubChunk("TSIZ", Bytes().F32(1).F32(2).F32(3)), "texture size: (1 2 3)"},
        FieldLine{SubChunk("TCTR", Bytes().F32(0).F32(-1).F32(0.5f)), "texture center: (0 -1 0.5)"},
        FieldLine{SubChunk("TFAL", Bytes().F32(4).F32(5).F32(6)), "texture falloff: (4 5 6)"},
        FieldLine{SubChunk("TVEL", Bytes().F32(0).F32(0).F32(1)), "texture velocity: (0 0 1)"},
        FieldLine{SubChunk("TCLR", Rgb(0, 0, 255)), "texture color: [0 0 1]"},
        FieldLine{SubChunk("TVAL", Bytes().S16(128)), "texture value: 0.5"},
        FieldLine{SubChunk("TAMP", Bytes().F32(3.5f)), "texture amplitude: 3.5"},
        FieldLine{SubChunk("TFP0", Bytes().F32(0.5f)), "tfp 0: 0.5"},
        FieldLine{SubChunk("TFP1", Bytes().F32(2.0f)), "tfp 1: 2"},
        FieldLine{SubChunk("TIP2", Bytes().S16(7)), "tip 2: 7"},
        FieldLine{SubChunk("TSP3", Bytes().F32(0.25f)), "tsp 3: 0.25"},
        FieldLine{SubChunk("TFRQ", Bytes().S16(3)), "freq: 3"},
        FieldLine{SubChunk("TIMG", Bytes().Name("wood.iff")), "timg: 'wood.iff'"},
        FieldLine{SubChunk("TALP", Bytes().Name("alpha.iff")), "talp: 'alpha.iff'"},
        FieldLine{SubChunk("TWRP", Bytes().S16(1).S16(2)), "width wrap: 1, height wrap: 2"},
        FieldLine{SubChunk("TAAS", Bytes().F32(1.0f)), "antialiasing strength: 1"},
        FieldLine{SubChunk("SHDR", Bytes().Name("plasma.p")), "shader: 'plasma.p'"},
        FieldLine{SubChunk("SDAT", Bytes().Text("12345")), "shader data: 5 bytes"},
        FieldLine{SubChunk("IMSQ", Bytes().S16(1).S16(2).S16(3)),
                  "seq options, offset: 1, flags: 2, loop length: 3"},
        FieldLine{SubChunk("FLYR", Bytes().S32(100000).S32(-5)),
                  "flyer clip, begin: 100000, end: -5"},
        FieldLine{SubChunk("IMCC", Bytes().S16(4).S16(0).S16(15)),
                  "color cycle options, sycle speed: 4, low index: 0, high index: 15"},
        FieldLine{SubChunk("WXYZ", Bytes().Text("abc")), "skip chunk WXYZ 3 bytes"}));

}  // namespace
