/*
 * Drives the parser as an application would: SetInput runs the check hook, Parse runs the parse
 * hook, and each test supplies these hooks as lambdas. Results come back through captured
 * variables, the return codes, the error text kept by the tracer and the calls recorded by
 * Recorder. The tests cover the life of an input, the token and character calls, progress reports,
 * abort and pause from another thread, and the quick reading of numbers in a row. A successful
 * SetInput has to come before Parse, and an abort lasts until the next SetInput.
 */
#include "TempInput.h"

#include "platform/kernel/OS.h"
#include "qev/QEV.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Numbered above the lexer's own number and word tokens, so that a keyword cannot be mistaken for
// them.
enum { kV = 260, kFrom = 261 };

class TestLexer : public QEVtextLexer {
public:
  void SetLexemes() override
  {
    GetLexemeTable().AddItem(QEVlexeme("v", kV));
    GetLexemeTable().AddItem(QEVlexeme("from", kFrom));
  }
};

// A parser whose hooks are set by each test.
class TestParser : public QEVtextParser {
public:
  TestParser()
  {
    // The lexer comes first, since the hooks need it as soon as an input is set. The tracer keeps
    // its text so that Errors() can take it.
    SetLexer(new TestLexer);
    SetTo(new QEVtracer(64, QEV_OUTPUT_KEEP), nullptr, nullptr, QEV_OWN_ERRORS);
  }
  // Frees a string that Give stored and no test took. DetachData gives null once the data is
  // taken, and deleting null does nothing.
  ~TestParser() override { delete static_cast<std::string*>(DetachData()); }

  // Takes the text out of the tracer, so a second call returns only what was written since. Tests
  // also call it just to clear earlier messages.
  std::string Errors()
  {
    std::unique_ptr<char[]> text(GetErrorOutput()->Detach());
    return text.get();
  }
  void Give(const std::string& text) { SetData(new std::string(text)); }

  std::function<int32(TestParser&)> check = [](TestParser&) { return 0; };
  std::function<int32(TestParser&)> parse = [](TestParser&) { return 0; };

protected:
  int32 _CheckInput() override { return check(*this); }
  int32 _Parse() override { return parse(*this); }
};

// Records what the framework reports.
class Recorder : public QEVappliInterface {
public:
  int32 Progress(float done, float total, float seconds) override
  {
    std::lock_guard<std::mutex> guard(lock);
    reports.push_back({done, total, seconds});
    count++;
    return 0;
  }
  int32 ReportMessage(int32 code, const char* text) override
  {
    std::lock_guard<std::mutex> guard(lock);
    messages.push_back(std::to_string(code) + " " + text);
    return 0;
  }

  struct Report {
    float done, total, seconds;
  };
  std::mutex lock;
  std::vector<Report> reports;
  std::vector<std::string> messages;
  std::atomic<int> count{0};
};

// Repeats a 12-byte line until at least bytes are reached, so the text always ends with a whole
// line. It overshoots by at most 11 bytes, which the reserve covers.
std::string Numbers(size_t bytes)
{
  std::string text;
  text.reserve(bytes + 16);
  while (text.size() < bytes)
    text += "12.5 word 7\n";
  return text;
}

TEST(ParserLifecycle, FileThatCannotBeOpenedIsAnErrorWithMessage)
{
  // The file itself is empty; the test mostly uses its directory, where "missing.nff" does not
  // exist.
  TempInput dir("");
  TestParser parser;
  entry_ref missing;
  get_ref_for_path((dir.Dir() / "missing.nff").c_str(), &missing);
  EXPECT_EQ(parser.SetInput(missing, 0), QEV_ERR_FILE);
  EXPECT_EQ(parser.Errors(), "cannot open \"" + (dir.Dir() / "missing.nff").string()
                                 + "\": no such file or directory\n");
  EXPECT_EQ(parser.SetInput(entry_ref(), 0), QEV_ERR_FILE);
  EXPECT_EQ(parser.SetInput(dir.Ref(), 0), QEV_OK) << "an empty file opens";
  entry_ref folder;
  get_ref_for_path(dir.Dir().c_str(), &folder);
  EXPECT_EQ(parser.SetInput(folder, 0), QEV_ERR_FILE);
  // Clears the messages of the failed inputs, so that the last check sees only what Parse writes.
  parser.Errors();
  // The empty file was accepted earlier, but the failed SetInput after it leaves nothing to parse.
  EXPECT_EQ(parser.Parse(), QEV_ERR_NO_INPUT);
  EXPECT_EQ(parser.Errors(), "no input accepted\n");
}

TEST(ParserLifecycle, CheckInputDecidesAndParseStartsAtTheBeginning)
{
  TempInput file("v from 1 2\n");
  TestParser parser;
  // The check uses up two tokens. The parse hook matches the same two again, which works only if
  // the input goes back to its start in between.
  parser.check = [](TestParser& p) {
    p.Match(kV);
    p.Match(kFrom);
    return 0;
  };
  long seen = 0;
  parser.parse = [&](TestParser& p) {
    p.Match(kV);
    p.Match(kFrom);
    p.LexInt(seen);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 1), QEV_OK);
  EXPECT_EQ(parser.GetInputOption(), 1);
  EXPECT_EQ(parser.Parse(), QEV_OK);
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(parser.Parse(), QEV_OK) << "a second parse starts over";

  // A check that returns this code says that the file is not its format. The code is passed on
  // without a message, and the input does not stay set for Parse.
  parser.check = [](TestParser&) { return int32(QEV_ERR_WRONG_FORMAT); };
  EXPECT_EQ(parser.SetInput(file.Ref(), 0), QEV_ERR_WRONG_FORMAT);
  EXPECT_EQ(parser.Errors(), "") << "a refusal is not an error";
  EXPECT_EQ(parser.Parse(), QEV_ERR_NO_INPUT);
}

TEST(ParserLifecycle, ExceptionsBecomeCodesAndOneLine)
{
  // Writes its text in pieces with a line end and a flush of its own. The report must still be one
  // line, "mismatch chunk" after the header, without the name, the leading colon or a second line
  // end.
  struct MultiLine : QEVparserException {
    MultiLine() : QEVparserException(25, "Reader::Match") {}
    void _Output(QEVtextBufferedOutput& out) const override
    {
      QEVexception::_Output(out);
      out << ": mismatch chunk" << QEVbufferEol << QEVbufferFlush;
    }
  };
  // One parse hook with the code and message it must lead to. A thrown code of 0 has to turn into
  // QEV_ERR_INTERNAL, or the failure would look like a hook that returned 0. Control characters in
  // a message come out as escapes such as \x1b, a tab becomes a blank and a final "\r" is dropped.
  struct Case {
    std::function<int32(TestParser&)> parse;
    int32 code;
    const char* message;
  };
  // clang-format off
  const Case cases[] = {
    {[](TestParser& p) { p.Match(kFrom); return 0; }, QEV_ERR_MISMATCH_TOKEN,
     "input.txt:1: expected 'from', found 'v'"},
    {[](TestParser& p) { p.Match(kV); long i; p.LexInt(i); return 0; }, QEV_ERR_MISMATCH_LITERAL,
     "input.txt:1: expected an integer, found '1.5'"},
    {[](TestParser& p) { p.SkipLine(); p.Match(kV); return 0; }, QEV_ERR_MISMATCH_TOKEN,
     "input.txt:2: expected 'v', found 'second'"},
    {[](TestParser&) -> int32 { throw MultiLine(); }, 25,
     "input.txt:1: mismatch chunk"},
    {[](TestParser&) -> int32 { throw std::runtime_error("boom"); }, QEV_ERR_INTERNAL,
     "input.txt:1: boom"},
    {[](TestParser&) -> int32 { throw QEVparserException(0, "Zero"); }, QEV_ERR_INTERNAL,
     "input.txt:1: Zero"},
    {[](TestParser&) -> int32 { throw std::runtime_error("object '\x02\x1b[2J'\tcut\r"); },
     QEV_ERR_INTERNAL, "input.txt:1: object '\\x02\\x1b[2J' cut"},
  };
  // clang-format on
  TempInput file("v 1.5\nsecond line\n");
  for (const Case& c : cases) {
    TestParser parser;
    Recorder recorder;
    parser.SetAppliInterface(&recorder);
    parser.parse = c.parse;
    ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
    EXPECT_EQ(parser.Parse(), c.code) << c.message;
    // The tracer's text ends with a newline; the application gets the same line without it, after
    // the code.
    EXPECT_EQ(parser.Errors(), std::string(c.message) + "\n");
    // Exactly one message, however many pieces the exception wrote.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], std::to_string(c.code) + " " + c.message);
  }
}

TEST(ParserTokens, LiteralPeeksAndCharacterOperations)
{
  TempInput file("v 3 2.5 from\nname.ext rest of line\nnext 4\n");
  TestParser parser;
  parser.parse = [](TestParser& p) {
    p.Match(kV);
    EXPECT_TRUE(p.Peek(QEV_LITERAL_FLOAT)) << "an integer is a number too";
    EXPECT_TRUE(p.Peek(QEV_LITERAL_INTEGER));
    float f;
    p.LexFloat(f);
    EXPECT_EQ(f, 3.0f);
    // The integer 3 has been consumed, so the peek now sees 2.5, which is a number but not an
    // integer.
    EXPECT_FALSE(p.Peek(QEV_LITERAL_INTEGER));
    p.ParseFloat(f);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(p.GetToken(), kFrom);
    EXPECT_EQ(p.NextToken(), QEV_TOKEN_WORD) << "moves past 'from' to 'name'";
    // NextToken has already read "name". LexWord returns to its start and reads up to the next
    // blank, so the word includes ".ext", which the token did not.
    std::unique_ptr<char[]> word(p.LexWord());
    EXPECT_STREQ(word.get(), "name.ext") << "the token read ahead is given back";
    EXPECT_TRUE(p.Peek(QEV_LITERAL_WORD));
    p.SkipLine();
    std::unique_ptr<char[]> next(p.LexIdentifier());
    EXPECT_STREQ(next.get(), "next");
    long i;
    p.LexInt(i);
    EXPECT_EQ(i, 4);
    p.Match(QEV_TOKEN_END);
    // With no word left, LexWord throws and does not return an empty string.
    EXPECT_THROW(p.LexWord(), QEVmismatchToken);
    p.Give("parsed");
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  ASSERT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
  // The caller owns the data from here on; the second DetachData finds null, so the parser's
  // destructor has nothing to free.
  std::unique_ptr<std::string> data(static_cast<std::string*>(parser.DetachData()));
  ASSERT_TRUE(data);
  EXPECT_EQ(*data, "parsed");
  EXPECT_EQ(parser.DetachData(), nullptr);
}

TEST(ParserProgress, EndsAtDoneEqualsTotalAtABoundedRate)
{
  // About 4 MiB, large enough for the parse to last over several progress reports.
  TempInput file(Numbers(4 << 20));
  TestParser parser;
  Recorder recorder;
  parser.SetAppliInterface(&recorder);
  parser.parse = [](TestParser& p) {
    while (p.NextToken() != QEV_TOKEN_END)
      snooze(0);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  // Drops whatever SetInput reported, so that only the reports of Parse are judged.
  recorder.reports.clear();
  bigtime_t start = system_time();
  ASSERT_EQ(parser.Parse(), QEV_OK);
  double seconds = double(system_time() - start) / 1e6;

  ASSERT_FALSE(recorder.reports.empty());
  const Recorder::Report& last = recorder.reports.back();
  // The size is 4194312 bytes, below 2^24, so the float holds it exactly and the equality checks
  // below are sound.
  float size = float(std::filesystem::file_size(file.Path()));
  EXPECT_EQ(last.done, size);
  EXPECT_EQ(last.total, size);
  EXPECT_GT(last.seconds, 0.0f);
  // At most ten reports a second and two more: a parse of 0.35 seconds may make 3 + 2 = 5.
  EXPECT_LE(recorder.reports.size(), size_t(seconds * 10) + 2);
  // The amount done may stand still between two reports but must not go back.
  for (size_t i = 1; i < recorder.reports.size(); i++)
    EXPECT_LE(recorder.reports[i - 1].done, recorder.reports[i].done);
}

TEST(ParserProgress, ParseThatStopsEarlyStillEndsAtTotal)
{
  TempInput file("v 1 2 3\n");
  TestParser parser;
  Recorder recorder;
  parser.SetAppliInterface(&recorder);
  // Leaves the three numbers unread, yet the single report must say 8 of 8, the size of the file
  // in bytes.
  parser.parse = [](TestParser& p) {
    p.Match(kV);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  recorder.reports.clear();
  ASSERT_EQ(parser.Parse(), QEV_OK);
  ASSERT_EQ(recorder.reports.size(), 1u);
  EXPECT_EQ(recorder.reports[0].done, 8.0f);
  EXPECT_EQ(recorder.reports[0].total, 8.0f);
}

// Reads the input over and over: only Abort ends it.
int32 ReadForever(TestParser& p)
{
  for (;;) {
    // The parser still holds the end token after the rewind. The next NextToken drops it and reads
    // the first token of the file again. On the way it finds a token held and so asks the monitor
    // for an abort, which is how the loop ends.
    if (p.NextToken() == QEV_TOKEN_END)
      p.GetLexer()->Rewind();
  }
}

TEST(ParserAbort, AnotherThreadStopsARunningParse)
{
  TempInput file(Numbers(1 << 16));
  TestParser parser;
  parser.parse = ReadForever;
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  // Lock succeeds as long as the input is not aborted, and each success needs its Unlock. After
  // the abort it returns false and there is nothing to unlock.
  EXPECT_TRUE(parser.Lock());
  parser.Unlock();

  std::thread stopper([&] {
    // Gives Parse 30 milliseconds to get going before the abort.
    snooze(30000);
    parser.Abort();
  });
  EXPECT_EQ(parser.Parse(), QEV_ERR_ABORTED);
  stopper.join();
  std::string message = parser.Errors();
  // The line at which the abort strikes differs from run to run, so only the text on both sides of
  // the number is compared.
  EXPECT_EQ(message.rfind("input.txt:", 0), 0u) << message;
  EXPECT_NE(message.find(": parse aborted\n"), std::string::npos) << message;
  EXPECT_FALSE(parser.Lock());
  EXPECT_EQ(parser.Parse(), QEV_ERR_ABORTED) << "the abort holds for this input";
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  EXPECT_TRUE(parser.Lock()) << "a new input clears it";
  parser.Unlock();
}

TEST(ParserAbort, PausedParseStopsAtItsSafePoint)
{
  TempInput file(Numbers(1 << 16));
  TestParser parser;
  Recorder recorder;
  parser.SetAppliInterface(&recorder);
  parser.parse = ReadForever;
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);

  // A lambda without captures can serve as the thread function; the parser goes in through the
  // data pointer, and the result of Parse becomes the thread's exit status. The parser has to
  // outlive the thread, which is waited for at the end.
  thread_id thread =
      spawn_thread([](void* data) -> int32 { return static_cast<TestParser*>(data)->Parse(); },
                   "parse", B_NORMAL_PRIORITY, &parser);
  ASSERT_GT(thread, 0);
  resume_thread(thread);
  // Waits for reports instead of a fixed time, so that the pause meets a parse that is under way.
  while (recorder.count.load() < 2)
    snooze(5000);

  ASSERT_EQ(suspend_thread(thread), B_OK);
  thread_info info;
  ASSERT_EQ(get_thread_info(thread, &info), B_OK);
  EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
  // Lets a report already on its way arrive before the count is taken. The 300 milliseconds after
  // it would bring about three more at ten a second if the thread were still running.
  snooze(150000);
  int paused = recorder.count.load();
  snooze(300000);
  EXPECT_EQ(recorder.count.load(), paused) << "no progress while paused";

  resume_thread(thread);
  // Two further reports show that the parse went on after the pause and did not just finish a
  // pending call.
  while (recorder.count.load() < paused + 2)
    snooze(5000);
  parser.Abort();
  status_t result = 0;
  ASSERT_EQ(wait_for_thread(thread, &result), B_OK);
  EXPECT_EQ(result, QEV_ERR_ABORTED);
}

}  // namespace

// A huge run of digits is quoted cut short: the message stays one short line.
TEST(ParserTokens, NumbersBeyondTheFloatRangeAreErrors)
{
  // Too large for a float or a double. The message must show only the first kQEVmaxQuoted digits
  // and "...", while the short "1e999" is quoted whole.
  const std::string digits(100000, '9');
  const struct {
    std::string number, shown;
  } cases[] = {
      {"1e999", "1e999"},
      {digits, digits.substr(0, kQEVmaxQuoted) + "..."},
  };
  for (const auto& c : cases) {
    TempInput file("v " + c.number + "\n");
    TestParser parser;
    parser.parse = [](TestParser& p) {
      p.Match(kV);
      float f;
      p.LexFloat(f);
      return 0;
    };
    ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
    EXPECT_EQ(parser.Parse(), QEV_ERR_BAD_VALUE);
    EXPECT_EQ(parser.Errors(),
              "input.txt:1: number outside the float "
              "range: "
                  + c.shown + "\n");
  }
}

// The parse reads the file afresh from its start, so a file cut short
// after its check is read as it is then.
TEST(ParserLifecycle, AFileCutShortAfterItsCheckIsParsedAsItIsThen)
{
  std::string text = "v";
  for (int i = 0; i < 20000; i++)
    text += " 1.5";
  TempInput file(text + "\n");
  TestParser parser;
  // Reads only the first token, so the check ends long before the place where the file is cut.
  parser.check = [](TestParser& p) {
    p.Match(kV);
    return 0;
  };
  int count = 0;
  parser.parse = [&count](TestParser& p) {
    p.Match(kV);
    float f;
    while (p.Peek(QEV_LITERAL_FLOAT)) {
      p.LexFloat(f);
      count++;
    }
    p.Match(QEV_TOKEN_END);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  // Keeps the "v" and 1000 times the 4 bytes of " 1.5": 1 + 4000 = 4001. The cut falls right after
  // a whole number, hence the count of 1000.
  ASSERT_EQ(truncate(file.Path().c_str(), 4001), 0);
  EXPECT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
  EXPECT_EQ(count, 1000);
}

// Numbers read where a number is expected take a one-pass path; whatever the
// number, its place and the blanks before it, they read as token by token.
TEST(ParserTokens, NumbersInARowReadAsTokenByToken)
{
  // A mix of plain decimals and of forms that need more care: exponents, more digits than a double
  // can hold, the edges of int64 and signed zero. All lie within the float range, 3e38 only just,
  // or LexFloats would throw.
  const char* numbers[] = {"0",
                           "-0",
                           "-0.0",
                           "12",
                           "-3.5",
                           ".5",
                           "-.25",
                           "7.",
                           "1e3",
                           "2E-2",
                           "9007199254740993",
                           "9007199254740993.0",
                           "123456789012345678.9",
                           "0.1234567890123456789",
                           "00000000000000000000000.5",
                           "3e38",
                           "9223372036854775808",
                           "-9223372036854775807",
                           "4.35"};
  const char* blanks[] = {" ", "\t", "\n", "\r\n", "   \n\n"};
  std::string text;
  std::vector<std::string> expected;
  uint32 seed = 7;
  // A small generator with a fixed start, so each run tests the same text. The comma first steps
  // the seed, which wraps at 32 bits, and then yields its bits 16 to 30, a value from 0 to 32767.
  auto next = [&seed] { return seed = seed * 1103515245 + 12345, (seed >> 16) & 0x7FFF; };
  for (int i = 0; i < 3000; i++) {
    std::string number = numbers[next() % std::size(numbers)];
    // About one number in three is replaced by a random one.
    if (next() % 3 == 0) {
      // A random plain decimal, up to 24 digits either side.
      number = next() % 2 ? "-" : "";
      for (uint32 n = next() % 25; n > 0; n--)
        number += char('0' + next() % 10);
      if (next() % 2) {
        number += '.';
        for (uint32 n = next() % 25; n > 0; n--)
          number += char('0' + next() % 10);
      }
      // Both digit runs can come out empty, leaving "", "-", "." or "-.", none of which is a
      // number. The added digit turns "-." into "-.1".
      if (number.find_first_of("0123456789") == std::string::npos)
        number += '1';
    }
    text += number + blanks[next() % std::size(blanks)];
    expected.push_back(number);
  }
  TempInput file(text.c_str());
  // The reference: the lexer token by token.
  struct Read {
    // Bits are compared so that a lost sign of -0 shows up.
    uint32 bits;
    int32 type;
    std::string lexeme;
    int32 line;
  };
  std::vector<Read> reference;
  {
    TestLexer lexer;
    ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
    // Stops at the first token that is no number; the size check below makes sure that this was
    // the end of the text.
    while (lexer.NextToken() == QEV_TOKEN_NUMBER) {
      float value = float(lexer.GetFloatLiteral());
      uint32 bits;
      std::memcpy(&bits, &value, sizeof bits);
      reference.push_back(
          {bits, lexer.GetLiteralType(), lexer.GetStringLiteral(), lexer.GetLineNumber()});
    }
  }
  ASSERT_EQ(reference.size(), expected.size());
  // LexFloats takes plain numbers at once and, from the first one it cannot take that way, reads
  // the rest of the group one by one. Groups of 3 and 7 therefore mix both ways within one call,
  // and a group of 1 uses one way or the other.
  for (int32 group : {1, 3, 7}) {
    TestParser parser;
    parser.parse = [&](TestParser& p) {
      std::vector<float> values(static_cast<size_t>(group));
      // Only whole groups are read: with 3000 numbers and groups of 7, the last 4 stay unread.
      for (size_t i = 0; i + size_t(group) <= reference.size(); i += size_t(group)) {
        p.LexFloats(values.data(), group);
        for (int32 k = 0; k < group; k++) {
          uint32 bits;
          std::memcpy(&bits, &values[size_t(k)], sizeof bits);
          EXPECT_EQ(bits, reference[i + size_t(k)].bits) << expected[i + size_t(k)];
        }
        // After a run the lexer must look as if the last number had just been read as a token,
        // because callers and error messages use its text, type and line.
        const Read& last = reference[i + size_t(group) - 1];
        QEVtextLexer* lexer = p.GetLexer();
        EXPECT_EQ(lexer->GetStringLiteral(), last.lexeme);
        EXPECT_EQ(lexer->GetLiteralType(), last.type) << last.lexeme;
        EXPECT_EQ(lexer->GetLineNumber(), last.line) << last.lexeme;
      }
      return 0;
    };
    ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
    ASSERT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
  }
}

// A run of numbers cut by another token fails as the token-by-token read
// does, and the token stays for what comes next.
TEST(ParserTokens, NumbersInARowStopAtAnotherToken)
{
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"v 1 2 from 3\n", "input.txt:1: expected a number"},
      {"v 1\n2.5 1e999\n", "input.txt:2: number outside the float"},
  };
  for (const Case& c : cases) {
    TempInput file(c.text);
    TestParser parser;
    parser.parse = [](TestParser& p) {
      p.Match(kV);
      float values[3];
      p.LexFloats(values, 3);
      return 0;
    };
    ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
    EXPECT_NE(parser.Parse(), QEV_OK);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the rest of the message is left open.
    EXPECT_EQ(parser.Errors().rfind(c.error, 0), 0u) << parser.Errors();
  }
  TempInput file("1 2.5 v 3\n");
  TestParser parser;
  parser.check = [](TestParser&) { return 0; };
  parser.parse = [](TestParser& p) {
    float values[2];
    p.LexFloats(values, 2);
    EXPECT_EQ(values[1], 2.5f);
    // The run ended exactly before "v", and asking for the current token now reads it.
    EXPECT_EQ(p.GetToken(), kV);
    long integer = 0;
    // Moves past "v" and holds the 3, so LexInt here works on a token already read, not on the
    // quick path.
    p.NextToken();
    p.LexInt(integer);
    EXPECT_EQ(integer, 3);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  EXPECT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
}
