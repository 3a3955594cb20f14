/*
 * Feeds broken drawings to the reader and checks that each one is refused with a single line of
 * error. The cases fall into two kinds: text the lexer or parser cannot match, and sections,
 * tables or polylines that stop before their closing keyword. The expected messages spell out
 * token numbers and names, so a change to the grammar's tokens shows up here.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/dxf/tests/DxfText.h"

#include <gtest/gtest.h>

namespace {

using readertest::Reader;

struct Case {
  const char* what;
  std::string text;
  // Searched for within the error, so a case may leave out the line number or the end of the
  // message.
  const char* message;  // a part of the one-line error
};

std::string Entities(const std::string& body)
{
  return "0\nSECTION\n2\nENTITIES\n" + body;
}

TEST(DxfMalformed, FailsWithOneLineAndNoScene)
{
  // The binary case gives its length of 18 because the text holds a zero byte, at which a plain C
  // string would end.
  const Case cases[] = {
      {"group code is a word", Entities("0\n3DFACE\nten\n1.0\n"),
       "input:7: LexerDxf::_NextToken: expected <int> (token 257), found <word> (token 258) "
       "\"ten\""},
      {"group code is a float", Entities("0\nLINE\n10.5\n1.0\n"),
       "input:7: LexerDxf::_NextToken: expected <int> (token 257), found <number> (token 257) "
       "\"10.5\""},
      {"cut in a point", Entities("0\n3DFACE\n10\n1.0\n20\n"),
       "input:10: ParserDxf::Match: expected <number> (token 257), found <word> (token 258)"},
      {"word for a coordinate", Entities("0\nLINE\n10\nabc\n20\n0\n30\n0\n"),
       "input:8: ParserDxf::Match: expected <number> (token 257), found <word> (token 258) "
       "\"abc\""},
      {"float colour", Entities("0\n3DFACE\n62\n1.5\n"),
       "input:8: ParserDxf::MatchGroup: expected an integer (4098), found a number (4099) <number> "
       "(token 257) \"1.5\""},
      {"header never closed", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1014\n",
       "ParserDxf::Match: expected 'ENDSEC' (token 277), found 'EOF' (token 278)"},
      {"$ACADVER without its text", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n0\nENDSEC\n",
       "ParserDxf::Match: expected <group code 1> (token 257), found <group code 0> (token 257)"},
      {"block section cut short", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n",
       "ParserDxf::Match: expected 'ENDSEC' (token 277), found 'EOF' (token 278)"},
      {"section without its name", "0\nSECTION\n0\nSECTION\n2\nENTITIES\n",
       "ParserDxf::ParseTo: expected 'ENDSEC' (token 277)"},
      {"layer table never closed", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n",
       "ParserDxf::Match: expected 'ENDTAB' (token 268), found 'EOF' (token 278)"},
      {"polyline without SEQEND", Entities("0\nPOLYLINE\n70\n16\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n"),
       "ParserDxf::Match: expected 'SEQEND' (token 276), found 'EOF' (token 278)"},
      {"binary after a good start", Entities(std::string("0\nLINE\n\x01\xff\x00garbage\n", 18)),
       "input:7: LexerDxf::_NextToken: expected <int> (token 257), found <word> (token 258) "
       "\"\\x01"},
  };
  // One reader serves all cases, so each failure also has to leave it fit for the next.
  Reader dxf("dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::ExpectOneLineFailure(dxf.RunBytes(c.text), "input:", c.message);
  }
}

}  // namespace
