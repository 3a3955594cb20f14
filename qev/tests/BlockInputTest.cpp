// Inputs are read in blocks as the lexer goes: tokens across block ends,
// marks behind the block, files that change or are no regular files.
#include "TempInput.h"

#include "qev/QEV.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <memory>

namespace {

const size_t kBlock = 128 * 1024;
// The first block of a lexer of the default buffer size: its stride.
const size_t kFirstBlock = 4096;

class WordLexer : public QEVtextLexer {
public:
  void SetLexemes() override { GetLexemeTable().AddItem(QEVlexeme("v", 260)); }
};

class HookParser : public QEVtextParser {
public:
  HookParser()
  {
    SetLexer(new WordLexer);
    SetTo(new QEVtracer(64, QEV_OUTPUT_KEEP), nullptr, nullptr, QEV_OWN_ERRORS);
  }
  std::string Errors()
  {
    std::unique_ptr<char[]> text(GetErrorOutput()->Detach());
    return text.get();
  }
  std::function<int32(HookParser&)> check = [](HookParser&) { return 0; };
  std::function<int32(HookParser&)> parse = [](HookParser&) { return 0; };

protected:
  int32 _CheckInput() override { return check(*this); }
  int32 _Parse() override { return parse(*this); }
};

// Tokens of every kind whose ends fall on both sides of block ends, a word
// and an identifier longer than a block, and a word read again from a mark
// behind the block (LexWord gives back the token Peek read ahead).
TEST(BlockInput, TokensAcrossBlockEndsReadAsInOnePiece)
{
  std::string text;
  std::vector<std::string> expected;
  for (int i = 0; text.size() < 3 * kBlock; i++) {
    std::string number = std::to_string(i) + "." + std::to_string(i % 97) + "e-1";
    std::string word = "w" + std::string(size_t(i % 13), 'x') + std::to_string(i);
    text += number + " " + word + (i % 7 == 0 ? "\n" : " ");
    expected.push_back(number);
    expected.push_back(word);
  }
  std::string longWord(kBlock + 5000, 'q');
  text += longWord + " " + longWord + "z\n";
  TempInput file(text);
  HookParser parser;
  std::vector<std::string> read;
  parser.parse = [&read](HookParser& p) {
    while (!p.Peek(QEV_TOKEN_END)) {
      if (p.Peek(QEV_LITERAL_FLOAT)) {
        read.push_back(p.GetLexer()->GetStringLiteral());
        float f;
        p.LexFloat(f);
      } else if (read.size() % 4 == 1) {
        std::unique_ptr<char[]> word(p.LexIdentifier());
        read.push_back(word.get());
      } else {
        std::unique_ptr<char[]> word(p.LexWord());
        read.push_back(word.get());
      }
    }
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  ASSERT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
  expected.push_back(longWord);
  expected.push_back(longWord + "z");
  EXPECT_EQ(read, expected);
}

TEST(BlockInput, LinesAndSkipsAcrossBlockEnds)
{
  std::string line(kBlock + 100, 'a');
  TempInput file(line + "\n" + std::string(kBlock, ' ') + "v\n" + line + "b\n");
  HookParser parser;
  std::string first;
  int32 length = 0;
  parser.parse = [&](HookParser& p) {
    QEVtextLexer* lexer = p.GetLexer();
    length = lexer->ReadLine();
    first = lexer->GetStringLiteral();
    p.Match(260);
    p.SkipLine();
    p.SkipLine();
    p.Match(QEV_TOKEN_END);
    return 0;
  };
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  ASSERT_EQ(parser.Parse(), QEV_OK) << parser.Errors();
  EXPECT_EQ(length, int32(line.size()));
  EXPECT_EQ(first, line);
}

// A file re-saved while its format is checked: the check reads on past the
// new end. Read from a map this killed the process with SIGBUS.
TEST(BlockInput, AFileCutShortDuringItsCheckEndsTheCheckThere)
{
  std::string text = "v";
  while (text.size() < 3 * kBlock)
    text += " 1.5";
  TempInput file(text + "\n");
  HookParser parser;
  int count = 0;
  parser.check = [&](HookParser& p) {
    p.Match(260);
    EXPECT_EQ(truncate(file.Path().c_str(), 8), 0);
    float f;
    while (p.Peek(QEV_LITERAL_FLOAT)) {
      p.LexFloat(f);
      count++;
    }
    p.Match(QEV_TOKEN_END);
    return 0;
  };
  EXPECT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK) << parser.Errors();
  // What the first block held, and no more.
  EXPECT_EQ(count, int(kFirstBlock / 4));
}

TEST(BlockInput, ABinaryFileCutShortWhileReadIsAnEndOfInput)
{
  TempInput file(std::string(3 * kBlock, 'b'), "input.bin");
  struct Reader : QEVbinParser {
    std::string path;
    int32 _CheckInput() override
    {
      SkipBytes(2 * kBlock);
      EXPECT_EQ(truncate(path.c_str(), kBlock), 0);
      uint32 v;
      ReadInt32(v);
      return 0;
    }
    int32 _Parse() override { return 0; }
  } parser;
  parser.path = file.Path();
  parser.GetErrorOutput()->SetNoOutput();
  EXPECT_EQ(parser.SetInput(file.Ref(), 0), QEV_ERR_END_OF_INPUT);
}

TEST(BlockInput, BinaryReadsAcrossBlockEnds)
{
  std::string bytes(kBlock - 2, '\0');
  bytes += std::string("\x01\x02\x03\x04", 4) + "name" + std::string(1, '\0');
  bytes += std::string(kBlock, 'r');
  bytes += "tail";
  TempInput file(bytes, "input.bin");
  struct Reader : QEVbinParser {
    uint32 value = 0;
    char name[16] = {};
    std::string big;
    char tail[5] = {};
    int32 _CheckInput() override { return 0; }
    int32 _Parse() override
    {
      GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
      SkipBytes(kBlock - 2);
      ReadInt32(value);
      ReadString(name, sizeof(name));
      big.resize(kBlock);
      ReadBytes(big.data(), big.size());
      ReadBytes(tail, 4);
      return 0;
    }
  } parser;
  ASSERT_EQ(parser.SetInput(file.Ref(), 0), QEV_OK);
  ASSERT_EQ(parser.Parse(), QEV_OK);
  EXPECT_EQ(parser.value, 0x01020304u);
  EXPECT_STREQ(parser.name, "name");
  EXPECT_EQ(parser.big, std::string(kBlock, 'r'));
  EXPECT_STREQ(parser.tail, "tail");
}

// A FIFO (or device) would block open() until a writer comes, for good;
// directly or through a link it is refused at once.
TEST(BlockInput, AFifoIsRefusedWithoutWaiting)
{
  TempInput dir("x");
  std::string fifo = (dir.Dir() / "pipe").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string link = (dir.Dir() / "link").string();
  ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
  for (const std::string& path : {fifo, link}) {
    entry_ref ref;
    ASSERT_EQ(get_ref_for_path(path.c_str(), &ref), B_OK);
    HookParser parser;
    EXPECT_EQ(parser.SetInput(ref, 0), QEV_ERR_FILE);
    EXPECT_NE(parser.Errors().find("not a regular file"), std::string::npos);
  }
}

}  // namespace
