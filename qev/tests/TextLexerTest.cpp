/*
 * Checks the lexer on its own, without a parser: small texts are written to temporary files and
 * read back through NextToken or the character and line calls. The tests compare token numbers,
 * literal types, texts, values and line counts with what is expected. Number conversion gets the
 * most care, with strtod as the reference and the same number placed at different offsets. The
 * last test needs no input and covers the lexeme table's lookups.
 */
#include "TempInput.h"

#include "qev/QEVexception.h"
#include "qev/QEVtextBufferedOutput.h"
#include "qev/QEVtextLexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Its keywords have token numbers apart from the 257 and 258 that the tests expect for numbers and
// other words.
class KeywordLexer : public QEVtextLexer {
public:
  void SetLexemes() override
  {
    GetLexemeTable().AddItem(QEVlexeme("from", 260));
    GetLexemeTable().AddItem(QEVlexeme("at", 261));
  }
};

// Holds its own copy of the text, since the lexer's literal changes with the next token.
struct Token {
  int32 token;
  int32 literal;
  std::string text;
};

// Scans the whole input up to the end token, which is not put in the result.
std::vector<Token> Tokens(const std::string& input)
{
  TempInput file(input);
  KeywordLexer lexer;
  EXPECT_EQ(lexer._SetInput(file.Ref()), B_OK);
  std::vector<Token> tokens;
  for (;;) {
    int32 token = lexer.NextToken();
    if (token == QEV_TOKEN_END)
      return tokens;
    tokens.push_back({token, lexer.GetLiteralType(), lexer.GetStringLiteral()});
  }
}

TEST(TextLexer, ScansNumbersWordsAndKeywords)
{
  // The edge cases: "\r" counts as a blank, "x1e5" stays one word because it starts with a letter,
  // and "1e" has no exponent digits, so it splits into the integer 1 and the word "e".
  std::vector<Token> tokens = Tokens("from 12 -3.5 .5 1e3 2E-2 7. at\r\nname_2 x1e5 1e 8");
  std::vector<Token> expected = {
      {260, QEV_LITERAL_WORD, "from"},   {257, QEV_LITERAL_INTEGER, "12"},
      {257, QEV_LITERAL_FLOAT, "-3.5"},  {257, QEV_LITERAL_FLOAT, ".5"},
      {257, QEV_LITERAL_FLOAT, "1e3"},   {257, QEV_LITERAL_FLOAT, "2E-2"},
      {257, QEV_LITERAL_FLOAT, "7."},    {261, QEV_LITERAL_WORD, "at"},
      {258, QEV_LITERAL_WORD, "name_2"}, {258, QEV_LITERAL_WORD, "x1e5"},
      {257, QEV_LITERAL_INTEGER, "1"},   {258, QEV_LITERAL_WORD, "e"},
      {257, QEV_LITERAL_INTEGER, "8"},
  };
  ASSERT_EQ(tokens.size(), expected.size());
  for (size_t i = 0; i < tokens.size(); i++) {
    EXPECT_EQ(tokens[i].token, expected[i].token) << i;
    EXPECT_EQ(tokens[i].literal, expected[i].literal) << i;
    EXPECT_EQ(tokens[i].text, expected[i].text) << i;
  }
}

TEST(TextLexer, ConvertsNumberValues)
{
  // The third number is the largest int64 and stays an integer. The fourth does not fit, so it
  // becomes a float literal, whose nearest double is 1e20.
  TempInput file("-42 6.25e2 9223372036854775807 99999999999999999999 -0.125");
  QEVtextLexer lexer;
  ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
  lexer.NextToken();
  EXPECT_EQ(lexer.GetIntegerLiteral(), -42);
  lexer.NextToken();
  EXPECT_DOUBLE_EQ(lexer.GetFloatLiteral(), 625.0);
  lexer.NextToken();
  EXPECT_EQ(lexer.GetIntegerLiteral(), 9223372036854775807LL);
  lexer.NextToken();
  EXPECT_EQ(lexer.GetLiteralType(), QEV_LITERAL_FLOAT);
  EXPECT_DOUBLE_EQ(lexer.GetFloatLiteral(), 1e20);
  lexer.NextToken();
  EXPECT_DOUBLE_EQ(lexer.GetFloatLiteral(), -0.125);
}

TEST(TextLexer, FloatsAreCorrectlyRounded)
{
  // Chosen for hard rounding: 1e22 is exact as a double but 1e23 is not, and 9007199254740993 is
  // 2^53 + 1, halfway between two doubles. 1e-400 and 1e400 fall below and above the double range.
  const char* texts[] = {"0.1",
                         "123.456",
                         "1e22",
                         "1e23",
                         "9007199254740993.0",
                         "3.14159265358979323846",
                         "2.5e-3",
                         "0.000001",
                         "1e-400",
                         "1e400",
                         "00000000000000000000000.5",
                         "4.35"};
  for (const char* text : texts) {
    TempInput file(text);
    QEVtextLexer lexer;
    ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
    ASSERT_EQ(lexer.NextToken(), QEV_TOKEN_NUMBER) << text;
    // Compared for equality, not nearness: a result one unit off in the last place must fail.
    EXPECT_EQ(lexer.GetFloatLiteral(), std::strtod(text, nullptr)) << text;
    EXPECT_EQ(lexer.NextToken(), QEV_TOKEN_END);
  }
}

// Short plain decimals well inside the window take a quicker conversion than
// the rest; both must give the same literal, whatever the place of the number.
TEST(TextLexer, NumberPlaceDoesNotChangeItsValue)
{
  const char* texts[] = {"0",
                         "-0.0",
                         "-12.",
                         ".5",
                         "-.25",
                         "1.99",
                         "0.1",
                         "4.35",
                         "1234567890123456789",
                         "9223372036854775807",
                         "9223372036854775808",
                         "-9223372036854775807",
                         "12345678901234567890",
                         "9007199254740993",
                         "9007199254740993.0",
                         "123456789012345678.9",
                         "0.1234567890123456789",
                         "0.12345678901234567891",
                         "00000000000000000000000.5",
                         "2.5e-3",
                         "7E2",
                         "3e",
                         "1.2.3"};
  // The value is kept as its bit pattern because == would take -0.0 and 0.0 for equal.
  struct Literal {
    int32 type;
    int64 integer;
    uint64 bits;
    std::string text;
  };
  // Returns the number literals of input without the first skip ones. Other tokens are passed
  // over, such as the word "e" that "3e" leaves behind its number.
  auto lex = [](const std::string& input, size_t skip) {
    TempInput file(input.c_str());
    QEVtextLexer lexer;
    EXPECT_EQ(lexer._SetInput(file.Ref()), B_OK);
    std::vector<Literal> literals;
    for (int32 token = lexer.NextToken(); token != QEV_TOKEN_END; token = lexer.NextToken()) {
      if (token != QEV_TOKEN_NUMBER)
        continue;
      double value = lexer.GetFloatLiteral();
      uint64 bits;
      std::memcpy(&bits, &value, sizeof bits);
      literals.push_back(
          {lexer.GetLiteralType(), lexer.GetIntegerLiteral(), bits, lexer.GetStringLiteral()});
    }
    EXPECT_GE(literals.size(), skip) << input;
    // EXPECT_GE does not stop the lambda, so min keeps the erase within the vector when too few
    // numbers were read.
    literals.erase(literals.begin(), literals.begin() + std::min(skip, literals.size()));
    return literals;
  };
  for (const char* text : texts) {
    // At the end of the input, inside a long window, and across the first
    // block's end.
    std::vector<Literal> alone = lex(text, 0);
    ASSERT_FALSE(alone.empty()) << text;
    // The second: numbers to skip before the one tested.
    std::vector<std::pair<std::string, size_t>> inputs = {
        {std::string(text) + std::string(40, ' ') + "\n", 0}};
    // Puts the text at offsets 4064, 4067 and so on up to 4097, around the end of a first block of
    // 4096 bytes. A 19-digit number at 4088, for example, has 8 digits before that end and 11
    // after it. The leading "1 " counts in the offset and is the number skipped.
    for (size_t at = 4064; at < 4100; at += 3)
      inputs.push_back({"1 " + std::string(at - 2, ' ') + text + std::string(40, ' '), 1});
    for (const auto& [input, skip] : inputs) {
      std::vector<Literal> placed = lex(input, skip);
      // A text may hold several numbers, so the counts must agree before they are compared one by
      // one.
      ASSERT_EQ(placed.size(), alone.size()) << text;
      for (size_t i = 0; i < alone.size(); i++) {
        EXPECT_EQ(placed[i].type, alone[i].type) << text;
        EXPECT_EQ(placed[i].integer, alone[i].integer) << text;
        EXPECT_EQ(placed[i].bits, alone[i].bits) << text;
        EXPECT_EQ(placed[i].text, alone[i].text) << text;
      }
    }
    // So far both readings could be wrong in the same way; this ties the first number to strtod.
    // For "1.2.3" strtod stops at the second point and gives 1.2, the first number alone.
    if (alone[0].type == QEV_LITERAL_FLOAT && std::strchr(text, '.') && !std::strchr(text, 'e')) {
      double value;
      std::memcpy(&value, &alone[0].bits, sizeof value);
      EXPECT_EQ(value, std::strtod(text, nullptr)) << text;
    }
  }
}

TEST(TextLexer, LineOperationsCountLines)
{
  TempInput file("# comment\nvalue line\r\n  after\nlast");
  QEVtextLexer lexer;
  ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
  lexer.SkipLine();
  EXPECT_EQ(lexer.GetLineNumber(), 2);
  // The line end is read but not counted, while the "\r" before it stays in the text: 10
  // characters and 1 make 11.
  EXPECT_EQ(lexer.ReadLine(), 11);
  EXPECT_STREQ(lexer.GetStringLiteral(), "value line\r");
  EXPECT_EQ(lexer.GetLineNumber(), 3);
  lexer.NextToken();
  EXPECT_STREQ(lexer.GetStringLiteral(), "after");
  lexer.SkipSpaces();
  EXPECT_EQ(lexer.GetLineNumber(), 4);
  lexer.GetLexemeBuffer()->Reset();
  // The last line has no newline; it ends with the input and still gives its 4 characters.
  EXPECT_EQ(lexer.ReadLine(), 4);
  EXPECT_TRUE(lexer.AtEnd());
  EXPECT_EQ(lexer.NextToken(), QEV_TOKEN_END);
}

TEST(TextLexer, CharacterOperations)
{
  TempInput file("-x y.z/w");
  QEVtextLexer lexer;
  // With '.' as a letter, "y.z" below is one identifier. The setting made before _SetInput is
  // still in force afterwards.
  lexer.SetCharCode('.', QEV_CLASS_LETTER);
  ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
  EXPECT_EQ(lexer.CurrentChar(), '-');
  EXPECT_EQ(lexer.Fwd(), '-');
  // Fwd and Skip both return the character they pass, but only Fwd adds it to the literal, which
  // therefore stays "-".
  EXPECT_EQ(lexer.Skip(), 'x');
  EXPECT_STREQ(lexer.GetStringLiteral(), "-");
  // Detaching hands over the text and leaves the lexer's buffer empty, as the length of 0 shows.
  std::unique_ptr<char[]> detached(lexer.DetachStringLiteral());
  EXPECT_STREQ(detached.get(), "-");
  EXPECT_EQ(lexer.GetLexemeBuffer()->Length(), 0u);
  lexer.SkipSpaces();
  EXPECT_EQ(lexer.LexIdentifier(), QEV_TOKEN_WORD);
  EXPECT_STREQ(lexer.GetStringLiteral(), "y.z");
  EXPECT_EQ(lexer.GetCharCode('/'), QEV_CLASS_OTHER);
  // A value below the character range is answered as an ordinary other character.
  EXPECT_EQ(lexer.GetCharCode(-1), QEV_CLASS_OTHER);
}

TEST(TextLexer, IllegalCharactersRaise)
{
  struct Case {
    const char* input;
    const char* message;
  };
  // A lone minus is no token: the error names the character after it, here the blank 0x20 without
  // quotes, or the end of the input.
  const Case cases[] = {
      {"12 @", "illegal character '@' (0x40)"},
      {"- 3", "illegal character 0x20"},
      {"-", "unexpected end of input"},
  };
  for (const Case& c : cases) {
    TempInput file(c.input);
    QEVtextLexer lexer;
    ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
    try {
      while (lexer.NextToken() != QEV_TOKEN_END) {
      }
      // Reached only if the scan came to its end without an exception.
      ADD_FAILURE() << c.input;
    } catch (const QEVexception& error) {
      QEVtextBufferedOutput out(64, 0, 0);
      error._Output(out);
      EXPECT_STREQ(out.String(), c.message);
    }
  }
}

TEST(TextLexer, NamesTokens)
{
  KeywordLexer lexer;
  // No input is set here, so the keyword table has to be filled by hand before names are asked
  // for.
  lexer.Initialize();
  EXPECT_STREQ(lexer.GetLexeme(261), "at");
  EXPECT_STREQ(lexer.GetLexeme(QEV_TOKEN_NUMBER), "<number>");
  EXPECT_STREQ(lexer.GetLexeme(QEV_TOKEN_END), "<end of input>");
  EXPECT_STREQ(lexer.GetLexeme(999), "<unknown>");
}

TEST(TextLexer, FixedLexemeBufferRefusesLongLexemes)
{
  TempInput file("short averyveryverylongidentifier");
  // The buffer has room for 8 and may not grow: "short" fits, the second word must raise an error
  // and not be cut.
  QEVtextLexer lexer(1024, new QEVlexemeBuffer(8, false));
  ASSERT_EQ(lexer._SetInput(file.Ref()), B_OK);
  EXPECT_EQ(lexer.NextToken(), QEV_TOKEN_WORD);
  EXPECT_THROW(lexer.NextToken(), QEVmismatchLength);
}

TEST(LexemeTable, KeepsOrderAndFindsFirst)
{
  QEVlexemeTable table;
  table.AddItem(QEVlexeme("MAIN", 0x4D4D));
  table.AddItem(QEVlexeme("EDIT", 0x3D3D));
  // Shares its number with "MAIN", as the second "EDIT" shares its name with the first. Duplicates
  // stay in the table by position, but a lookup by number or name answers with the first one
  // added.
  table.AddItem(QEVlexeme("ALIAS", 0x4D4D));
  table.AddItem(QEVlexeme("EDIT", 7));
  ASSERT_EQ(table.CountItems(), 4);
  EXPECT_STREQ(table.ItemAt(2)->GetName(), "ALIAS");
  EXPECT_EQ(table.ItemAt(3)->GetToken(), 7);
  // An index just past the end gives null; unknown names give -1 and unknown numbers null.
  EXPECT_EQ(table.ItemAt(4), nullptr);
  EXPECT_STREQ(table.GetName(0x4D4D), "MAIN");
  EXPECT_EQ(table.GetToken("EDIT"), 0x3D3D);
  EXPECT_EQ(table.GetToken("NONE"), -1);
  EXPECT_EQ(table.GetName(1), nullptr);
}

}  // namespace
