/*
 * Checks the text that a buffered output builds from inserted values and manipulators, and the
 * header text a tracer writes into such an output. The tests insert into an output, then take the
 * result through Text, which empties it, so one object can be checked in stages. Indentation,
 * silence and the line state live in the output and carry over from one insertion to the next, so
 * the order of insertions decides the result. The screen tests capture stdout first, because an
 * output set to the screen writes there rather than keeping its text for Detach.
 */
#include "qev/QEVtextBufferedOutput.h"
#include "qev/QEVtracer.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The array from Detach belongs to the caller, so the unique_ptr frees it with delete[] once the
// string has copied it. A second call returns just what was inserted since the first.
std::string Text(QEVtextBufferedOutput& out)
{
  std::unique_ptr<char[]> text(out.Detach());
  return text.get();
}

TEST(TextBufferedOutput, WritesEveryInsertedType)
{
  QEVtextBufferedOutput out(64, 0, 0);
  // An 'x' goes out as a character but uint8(200) as the number 200. Floating values get six
  // significant digits, so 123456789.0f becomes 1.23457e+08.
  out << "n=" << 'x' << int32(-3) << ' ' << uint32(4000000000u) << ' ' << long(-5) << ' '
      << int64(-1234567890123LL) << ' ' << uint64(18446744073709551615ULL) << ' ' << 0.5f << ' '
      << 1e-7 << ' ' << 123456789.0f << ' ' << int16(-7) << ' ' << uint8(200);
  EXPECT_EQ(Text(out),
            "n=x-3 4000000000 -5 -1234567890123 18446744073709551615 0.5 1e-07 1.23457e+08 -7 200");
}

TEST(TextBufferedOutput, IndentationAppliesToFollowingLines)
{
  QEVtextBufferedOutput out(64, 0, 0);
  // Advance in mid-line leaves " still a" alone and indents "b" by two spaces, a second one "c" by
  // four. The retreat after "c" comes too late for its line, and two levels down "d" and "e" start
  // at the margin.
  out << "a" << QEVbufferAdvance << " still a" << QEVbufferEol << "b" << QEVbufferEol
      << QEVbufferAdvance << "c" << QEVbufferRetreat << QEVbufferEol << QEVbufferRetreat
      << QEVbufferRetreat << "d\ne" << QEVbufferEol;
  EXPECT_EQ(Text(out), "a still a\n  b\n    c\nd\ne\n");
}

TEST(TextBufferedOutput, DetachHandsOverAndEmpties)
{
  QEVtextBufferedOutput out(64, 0, 0);
  for (int i = 0; i < 1000; i++)
    out << char('a' + i % 26);
  std::string first = Text(out);
  EXPECT_EQ(first.size(), 1000u);
  EXPECT_EQ(first.substr(0, 3), "abc");
  out << "next";
  EXPECT_EQ(Text(out), "next");
}

TEST(TextBufferedOutput, SilentAndDiscardDropText)
{
  QEVtextBufferedOutput out(64, 0, 0);
  out << "kept ";
  out.SetSilent(true);
  EXPECT_TRUE(out.IsSilent());
  // The advance is given while silent and still counts: the text is lost, but "indented" later
  // gets its two spaces.
  out << "dropped" << QEVbufferAdvance;
  out.SetSilent(false);
  out << "kept" << QEVbufferEol << "indented";
  EXPECT_EQ(Text(out), "kept kept\n  indented");

  QEVtextBufferedOutput discard;
  EXPECT_EQ(discard.GetOutputs(), QEV_OUTPUT_DISCARD);
  discard << "nothing";
  EXPECT_EQ(discard.Length(), 0u);
}

// Dropped text is not formatted, but it still decides whether the next
// written text starts a line (and so is indented).
TEST(TextBufferedOutput, DroppedTextKeepsTheLineState)
{
  struct Case {
    const char* name;
    void (*drop)(QEVtextBufferedOutput&);
    const char* expected;
  };
  const Case cases[] = {
      {"line end as text", [](QEVtextBufferedOutput& o) { o << "a\n"; }, "  x"},
      {"line end as char", [](QEVtextBufferedOutput& o) { o << 'a' << '\n'; }, "  x"},
      {"manipulator", [](QEVtextBufferedOutput& o) { o << 1.5f << QEVbufferEol; }, "  x"},
      {"text", [](QEVtextBufferedOutput& o) { o << "a\nb"; }, "x"},
      {"number", [](QEVtextBufferedOutput& o) { o << "a\n"
                                                  << 7L; }, "x"},
      {"char", [](QEVtextBufferedOutput& o) { o << "a\n"
                                                << ')'; }, "x"},
      {"empty text",
       [](QEVtextBufferedOutput& o) {
         o << "a\n"
           << "";
       },
       "  x"},
  };
  for (const Case& c : cases) {
    // The last argument starts the output one level deep, hence "  w". That leaves the line open,
    // so "x" is indented just when the dropped text ended with a line end: "a\n" gives "  w  x",
    // "a\nb" gives "  wx".
    QEVtextBufferedOutput out(64, 0, 1);
    out << "w";
    out.SetSilent(true);
    c.drop(out);
    out.SetSilent(false);
    out << "x";
    EXPECT_EQ(Text(out), std::string("  w") + c.expected) << c.name;
  }
}

TEST(TextBufferedOutput, ScreenOutputHandsLinesToStdout)
{
  testing::internal::CaptureStdout();
  QEVtextBufferedOutput out;
  out.SetScreenOutput();
  // The line end passes the text to stdout at once, so it comes before the direct printf. Without
  // a line end, "partial" needs the Flush.
  out << "line" << QEVbufferEol;
  printf("printf\n");
  out << "partial";
  out.Flush();
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "line\nprintf\npartial");
}

TEST(TextBufferedOutput, ControlCharactersReachTheScreenEscaped)
{
  testing::internal::CaptureStdout();
  QEVtextBufferedOutput out;
  out.SetScreenOutput();
  // Escape turns into the four visible characters \x1b and the carriage return is dropped, while
  // tab and line end pass unchanged.
  out << "object '\x1b[2Jname\r'\t1" << QEVbufferEol;
  fflush(stdout);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "object '\\x1b[2Jname '\t1\n");
}

TEST(Tracer, HeaderNamesInputAndPlace)
{
  int32 line = 12;
  uint64 offset = 40;
  QEVtracer tracer;
  QEVtextBufferedOutput out(64, 0, 0);
  tracer.SetHeader("a.nff", &line);
  tracer.WriteHeader(out);
  // A new header replaces the old one whole: the line number of the first is gone, and the offset
  // takes its place. After ClearHeader, WriteHeader adds nothing.
  tracer.SetHeader("b.3ds", nullptr, &offset);
  tracer.WriteHeader(out);
  tracer.ClearHeader();
  tracer.WriteHeader(out);
  EXPECT_EQ(Text(out), "a.nff:12: b.3ds: offset 40: ");
}

}  // namespace
