#include "addons/contract/testing/FailureChecks.h"
#include "addons/dxf/tests/DxfText.h"

#include <gtest/gtest.h>

namespace {

using readertest::Reader;

struct Case {
  const char* what;
  std::string text;
  const char* message;  // a part of the one-line error
};

std::string Entities(const std::string& body)
{
  return "0\nSECTION\n2\nENTITIES\n" + body;
}

TEST(DxfMalformed, FailsWithOneLineAndNoScene)
{
  const Case cases[] = {
      {"group code is a word", Entities("0\n3DFACE\nten\n1.0\n"),
       "input:7: expected int, found 'ten'"},
      {"group code is a float", Entities("0\nLINE\n10.5\n1.0\n"),
       "input:7: expected int, found '10.5'"},
      {"cut in a point", Entities("0\n3DFACE\n10\n1.0\n20\n"),
       "input:10: expected a number, found a word"},
      {"word for a coordinate", Entities("0\nLINE\n10\nabc\n20\n0\n30\n0\n"),
       "input:8: expected a number, found 'abc'"},
      {"float colour", Entities("0\n3DFACE\n62\n1.5\n"),
       "input:8: expected an integer, found '1.5'"},
      {"header never closed", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1014\n",
       "expected 'ENDSEC', found 'EOF'"},
      {"$ACADVER without its text", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n0\nENDSEC\n",
       "expected group code 1, found 'ENDSEC'"},
      {"block section cut short", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n",
       "expected 'ENDSEC', found 'EOF'"},
      {"section without its name", "0\nSECTION\n0\nSECTION\n2\nENTITIES\n", "expected 'ENDSEC'"},
      {"layer table never closed", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n",
       "expected 'ENDTAB', found 'EOF'"},
      {"polyline without SEQEND", Entities("0\nPOLYLINE\n70\n16\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n"),
       "expected 'SEQEND', found 'EOF'"},
      {"binary after a good start", Entities(std::string("0\nLINE\n\x01\xff\x00garbage\n", 18)),
       "input:7: expected int, found '\\x01"},
  };
  Reader dxf("dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::ExpectOneLineFailure(dxf.RunBytes(c.text), "input:", c.message);
  }
}

}  // namespace
