/*
 * Parses a small format of numbers and words and keeps the sum of the numbers as the parser's
 * data. The first token decides whether the input is accepted; _Parse then adds up numbers and
 * counts words, while two keywords make it fail on purpose. The sum is a double on the heap that
 * this class frees itself.
 */
#include "ParserTest.h"

#include "qev/QEVexception.h"
#include "qev/QEVtextBufferedOutput.h"

#include <algorithm>

namespace {

enum { kTokenMagic = 260, kTokenFail = 261, kTokenOk = 262, kTokenChunk = 263 };

// A reader's own exception, as readers define them: it must cross from the
// add-on into the framework's handler.
class TestMismatchChunk : public QEVparserException {
public:
  TestMismatchChunk() : QEVparserException(25, "ParserTest::Match") {}
  void _Output(QEVtextBufferedOutput& out) const override
  {
    QEVexception::_Output(out);
    out << ": mismatch chunk" << QEVbufferEol << QEVbufferFlush;
  }
};

class LexerTest : public QEVtextLexer {
public:
  LexerTest(int32 bufferSize, QEVlexemeBuffer* lexemes) : QEVtextLexer(bufferSize, lexemes) {}

  void SetLexemes() override
  {
    GetLexemeTable().AddItem(QEVlexeme("velurn_test", kTokenMagic));
    GetLexemeTable().AddItem(QEVlexeme("fail", kTokenFail));
    GetLexemeTable().AddItem(QEVlexeme("ok", kTokenOk));
    GetLexemeTable().AddItem(QEVlexeme("chunk", kTokenChunk));
  }
};

}  // namespace

ParserTest::ParserTest(int32 bufferSize)
{
  // Sizes below 1024 are raised to it.
  SetLexer(new LexerTest(std::max<int32>(bufferSize, 1024), new QEVlexemeBuffer(128, true)));
}

ParserTest::~ParserTest()
{
  // The data has to be cast back to double to be deleted; deleting null does nothing.
  delete static_cast<double*>(DetachData());
}

int32 ParserTest::_Reset()
{
  delete static_cast<double*>(DetachData());
  return 0;
}

int32 ParserTest::_CheckInput()
{
  return Peek(kTokenMagic) ? 0 : QEV_ERR_WRONG_FORMAT;
}

int32 ParserTest::_Parse()
{
  QEVtextBufferedOutput& trace = *GetTraceOutput();
  Match(kTokenMagic);
  double sum = 0;
  int32 words = 0;
  while (!Peek(QEV_TOKEN_END)) {
    if (Peek(kTokenFail))
      GenerateMismatchToken("ParserTest::_Parse", kTokenOk, kTokenFail);
    if (Peek(kTokenChunk))
      throw TestMismatchChunk();
    if (Peek(QEV_LITERAL_FLOAT)) {
      float value;
      LexFloat(value);
      sum += value;
    } else {
      // The word's text is not needed, but the array returned has to be freed here.
      delete[] LexIdentifier();
      words++;
    }
  }
  trace << "sum " << sum << QEVbufferEol << QEVbufferAdvance << "words " << words << QEVbufferEol
        << QEVbufferRetreat;
  // Frees an earlier sum before the new one takes its place.
  delete static_cast<double*>(DetachData());
  SetData(new double(sum));
  return 0;
}
