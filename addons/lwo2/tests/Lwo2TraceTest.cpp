/*
 * Pins the text the reader writes to its trace while it walks the chunks. The first test loads a
 * file with known and skipped chunks and compares the reader's lines with an exact listing, where
 * indentation shows the nesting. The second runs a failing file and then a good one through the
 * same parser, to prove that no state of the failed parse leaks into the next trace. A change in
 * wording, indentation or chunk order in the reader shows up here.
 */
#include "addons/lwo2/tests/Lwo2Fixtures.h"

#include <gtest/gtest.h>

using namespace lwo2test;

namespace {

using readertest::ReaderLines;

TEST(Lwo2Trace, ChunkWalkLines)
{
  std::string chunks = Tags({"A", "B"}) + Layer(2, "Top", {0.5f, 0, 0}, 1) + SquarePoints()
                       + Chunk("BBOX", std::string(24, '\0'))
                       + Polygons("FACE", {{0, 1, 2}, {0, 2, 3}}) + PolygonTags("COLR", {{0, 0}})
                       + PolygonTags("SURF", {{0, 1}}) + Polygons("CURV", {{0, 1}})
                       + PolygonTags("SURF", {{0, 0}})
                       + Surface("B",
                                 Color(1, 0, 0) + Level("DIFF", 0.5f) + Level(kSpecularLevel, 0.25f)
                                     + Level("GLOS", 0.5f) + Level("TRAN", 0.125f)
                                     + Level("LUMI", 0) + SubChunk("SIDE", Bytes().U16(3))
                                     + Level("SMAN", 1.5f) + SubChunk("NODS", "abc"),
                                 "A");
  auto t = RunTraced(Lwo2(chunks));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  // The number after each reader's name is the length of the chunk body, without its 8-byte
  // header; the first line gives all the chunks together, without the 12 bytes of the FORM header.
  // LAYR has 16 bytes of number, flags and pivot, 4 of padded name and 2 of parent, 22 in all. In
  // SURF the two names take 4 bytes, the colour 20, six levels 12 each, SIDE 8 and NODS 10 with
  // its pad byte, which makes 114.
  EXPECT_EQ(ReaderLines(t.trace), "ReadMainChunk: " + std::to_string(chunks.size()) + "\n"
                                      "  ReadTagsChunk: 4\n"
                                      "    2 tags\n"
                                      "  ReadLayerChunk: 22\n"
                                      "    layer 2 'Top', pivot (0.5 0 0), parent 1\n"
                                      "  ReadPointsChunk: 60\n"
                                      "    5 vertices\n"
                                      "  skip chunk BBOX 24 bytes\n"
                                      "  ReadPolygonsChunk: 20\n"
                                      "    FACE: 2 polygons\n"
                                      "  ReadPolygonTagsChunk: 8\n"
                                      "    skip COLR tags\n"
                                      "  ReadPolygonTagsChunk: 8\n"
                                      "    SURF: 1 polygons\n"
                                      "  ReadPolygonsChunk: 10\n"
                                      "    skip CURV polygons\n"
                                      "  ReadPolygonTagsChunk: 8\n"
                                      "    skip SURF tags of CURV polygons\n"
                                      "  ReadSurfaceChunk: 114\n"
                                      "    surface name: 'B'\n"
                                      "    source: 'A'\n"
                                      "    color: [1 0 0]\n"
                                      "    diff: 0.5\n"
                                      "    specular: 0.25\n"
                                      "    glossiness: 0.5\n"
                                      "    tran: 0.125\n"
                                      "    lumi: 0\n"
                                      "    sides: 3 (double-sided)\n"
                                      "    max smoothing angle: 1.5\n"
                                      "    skip chunk NODS 3 bytes\n");
  // The layer's pivot is the translation of its object's matrix.
  EXPECT_NE(t.trace.find("    object 'Top'\n"), std::string::npos) << t.trace;
}

// A parse that fails inside a surface leaves two levels open in the trace;
// the next file's trace is as a fresh parser's.
TEST(Lwo2Trace, AFailedParseLeavesTheTraceAsItFoundIt)
{
  readertest::TempDir dir;
  // Two bytes where a colour needs twelve, so the parse stops inside the sub-chunk.
  std::string bad = dir.Write("bad.lwo", Lwo2(Surface("S", SubChunk("COLR", "\xff\xff"))));
  std::string good = dir.Write("good.lwo", Lwo2(SquarePoints() + Polygons("FACE", {{0, 1, 2}})
                                                + Surface("A", Color(0, 0, 1))));
  // One parser must serve both runs, since a new one for the second would have nothing left over
  // to show.
  std::unique_ptr<QEVparser> parser(Lwo2Reader().NewParser());
  readertest::Traced failed = Lwo2Reader().RunTraced(*parser, bad);
  ASSERT_NE(failed.result.parse, 0);
  readertest::Traced again = Lwo2Reader().RunTraced(*parser, good);
  ASSERT_TRUE(again.result.Ok()) << again.result.errors;
  // Both traces come from the same path, so a file name in them cannot make them differ.
  EXPECT_EQ(again.trace, Lwo2Reader().RunTraced(good).trace);
}

}  // namespace
