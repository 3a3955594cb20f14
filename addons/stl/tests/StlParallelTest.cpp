// ASCII STL loads of large files, whose facets are joined on threads,
// against the serial load of the same file, byte for byte through the probe.
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SerialParallel.h"

namespace {

void ExpectSameAsSerial(const std::string& dir, const std::string& file, bool fails = false)
{
  readertest::ExpectSameAsSerial("stl", dir, file, fails);
}

// Two solids of facets over shared corners (and -0 beside 0), some of them
// degenerate or of four corners.
std::string Solids(int side, const std::string& fault)
{
  std::string text;
  for (int solid = 0; solid < 2; solid++) {
    text += "solid part" + std::to_string(solid) + "\n";
    for (int j = 0; j + 1 < side; j++)
      for (int i = 0; i + 1 < side; i++) {
        std::string x = std::to_string(i), y = std::to_string(j);
        std::string x1 = std::to_string(i + 1), y1 = std::to_string(j + 1);
        text += " facet normal 0 0 1\n  outer loop\n";
        text += "   vertex " + x + " " + y + " 0\n   vertex " + x1 + " " + y + " -0\n";
        text += "   vertex " + (i % 13 ? x1 : x) + " " + (i % 13 ? y1 : y) + " 0\n";
        if (i % 17 == 0)
          text += "   vertex " + x + " " + y1 + " 0\n";
        text += "  endloop\n endfacet\n";
        if (solid == 1 && j == side / 2 && i == 0)
          text += fault;
      }
    text += "endsolid part" + std::to_string(solid) + "\n";
  }
  return text;
}

}  // namespace

TEST(StlParallel, SamplesLoadAsSerially)
{
  for (const char* sample : {"colored.stl", "two-solids.stl"})
    ExpectSameAsSerial(std::string(VELURN_SAMPLES_DIR) + "/stl", sample);
}

TEST(StlParallel, JoinedFacetsAsSerially)
{
  readertest::TempDir dir;
  dir.Write("solids.stl", Solids(50, ""));
  ExpectSameAsSerial(dir.Path(), "solids.stl");
  dir.Write("fault.stl", Solids(50, " facet normal 0 0 1\n  outer loop\n   vertex 1 x 2\n"));
  ExpectSameAsSerial(dir.Path(), "fault.stl", true);
}
