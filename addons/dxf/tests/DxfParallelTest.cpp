// DXF loads of large files, whose faces are joined on threads, against the
// serial load of the same file, byte for byte through the probe.
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SerialParallel.h"

namespace {

void ExpectSameAsSerial(const std::string& dir, const std::string& file, bool fails = false)
{
  readertest::ExpectSameAsSerial("dxf", dir, file, fails);
}

// Faces over shared corners on two layers in runs, with lines and circles
// between them and -0 beside 0.
std::string Faces(int side, const std::string& fault)
{
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  int faces = 0;
  for (int j = 0; j + 1 < side; j++)
    for (int i = 0; i + 1 < side; i++) {
      std::string x = std::to_string(i), y = std::to_string(j);
      std::string x1 = std::to_string(i + 1), y1 = std::to_string(j + 1);
      const char* layer = (faces++ / 300) % 2 ? "SAND" : "GROUND";
      text += std::string("  0\n3DFACE\n  8\n") + layer + "\n";
      const std::string corners[4][2] = {{x, y}, {x1, y}, {x1, y1}, {x1, y1}};
      for (int k = 0; k < 4; k++)
        text += " 1" + std::to_string(k) + "\n" + corners[k][0] + "\n 2" + std::to_string(k) + "\n"
                + corners[k][1] + "\n 3" + std::to_string(k) + "\n" + (k % 2 ? "-0" : "0") + "\n";
      if (faces % 997 == 0)
        text += "  0\nLINE\n  8\nSAND\n 10\n0\n 20\n0\n 30\n0\n 11\n" + x + "\n 21\n" + y
                + "\n 31\n1\n  0\nCIRCLE\n  8\nGROUND\n 10\n" + x + "\n 20\n" + y + "\n 40\n2\n";
      if (faces == 2000)
        text += fault;
    }
  return text + "  0\nENDSEC\n  0\nEOF\n";
}

}  // namespace

TEST(DxfParallel, SamplesLoadAsSerially)
{
  for (const char* sample : {"house.dxf", "bracket.dxf"})
    ExpectSameAsSerial(std::string(VELURN_SAMPLES_DIR) + "/dxf", sample);
}

TEST(DxfParallel, JoinedFacesAsSerially)
{
  readertest::TempDir dir;
  dir.Write("faces.dxf", Faces(70, ""));
  ExpectSameAsSerial(dir.Path(), "faces.dxf");
  dir.Write("fault.dxf", Faces(70, "  0\n3DFACE\n  8\nSAND\n 10\n1\nxx\n5\n"));
  ExpectSameAsSerial(dir.Path(), "fault.dxf", true);
}
