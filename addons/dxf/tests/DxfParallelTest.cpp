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
// between them, -0 beside 0, colours, application groups, numbers of other
// spellings, a layer named by a number and lines ending in CR LF.
std::string Faces(int side, const std::string& fault)
{
  std::string text = "  0\nSECTION\n  2\nENTITIES\n";
  int faces = 0;
  for (int j = 0; j + 1 < side; j++)
    for (int i = 0; i + 1 < side; i++) {
      std::string x = std::to_string(i), y = std::to_string(j);
      std::string x1 = std::to_string(i + 1), y1 = std::to_string(j + 1);
      std::string layer = (faces++ / 300) % 2 ? "SAND" : "GROUND";
      // Now and then the forms the ranges leave to the lexer, or take.
      if (faces % 91 == 0)
        layer = "7";
      std::string face = "  0\n3DFACE\n  8\n" + layer + "\n";
      if (faces % 50 == 0)
        face += " 62\n" + std::string(faces % 100 ? "5" : "256") + "\n";
      if (faces % 130 == 0)
        face += "102\n{ACAD_REACTORS\n330\n1F\n102\n}\n";
      const std::string corners[4][2] = {{x, y}, {x1, y}, {x1, y1}, {x1, y1}};
      for (int k = 0; k < 4; k++)
        face += " 1" + std::to_string(k) + "\n" + corners[k][0] + "\n 2" + std::to_string(k) + "\n"
                + corners[k][1] + "\n 3" + std::to_string(k) + "\n"
                + (k % 2         ? "-0"
                   : faces % 113 ? "0"
                                 : "1e1")
                + "\n";
      if (faces % 77 == 0)
        for (size_t at = face.find('\n'); at != std::string::npos; at = face.find('\n', at + 2))
          face.replace(at, 1, "\r\n");
      text += face;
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
  // A fault in a later range: the serial error, with its line.
  for (const char* fault : {"  0\n3DFACE\n  8\nSAND\n 10\n1\nxx\n5\n", "  0\n3DFACE\n 62\n1.5\n"}) {
    dir.Write("fault.dxf", Faces(70, fault));
    ExpectSameAsSerial(dir.Path(), "fault.dxf", true);
  }
}
