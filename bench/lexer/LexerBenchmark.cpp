// Tokenises a generated 100 MB text of numbers and words.

#include "platform/storage/Entry.h"
#include "qev/QEVtextLexer.h"
#include "qev/QEVtextParser.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// 104,857,600 bytes; the file passes this by less than one line, as the size is checked before
// each line is added.
const size_t kInputBytes = 100u << 20;

// Made once per run, removed at exit.
class Input {
public:
  // The process id in the name keeps runs at the same time apart. The first line reads "v 0 -0.125
  // 0.5e-3 vertex_0 name", and the differing moduli vary the numbers from line to line. The stream
  // is closed when the constructor ends, so a benchmark that holds the Input reads a complete
  // file.
  Input()
  {
    fPath = std::filesystem::temp_directory_path() / ("bench-lexer-" + std::to_string(getpid()));
    std::ofstream out(fPath, std::ios::binary);
    std::string line;
    size_t written = 0;
    for (unsigned i = 0; written < kInputBytes; i++) {
      line = "v " + std::to_string(i % 1000) + " -" + std::to_string(i % 97) + ".125 "
             + std::to_string(i % 13) + ".5e-3 vertex_" + std::to_string(i % 7) + " name\n";
      out << line;
      written += line.size();
    }
    fSize = written;
    get_ref_for_path(fPath.c_str(), &fRef);
  }
  ~Input() { std::filesystem::remove(fPath); }

  const entry_ref& Ref() const { return fRef; }
  size_t Size() const { return fSize; }

private:
  std::filesystem::path fPath;
  entry_ref fRef;
  size_t fSize = 0;
};

// The benchmark library may call a benchmark function several times to settle the iteration count;
// the static keeps the text from being written again each time, and both benchmarks share it.
const Input& TheInput()
{
  static Input input;
  return input;
}

class Keywords : public QEVtextLexer {
public:
  void SetLexemes() override
  {
    GetLexemeTable().AddItem(QEVlexeme("v", 260));
    GetLexemeTable().AddItem(QEVlexeme("name", 261));
  }
};

// Does nothing with the tokens but count them; the count runs on over all iterations.
class TokenParser : public QEVtextParser {
public:
  TokenParser() { SetLexer(new Keywords); }
  int64 tokens = 0;

protected:
  int32 _CheckInput() override { return 0; }
  int32 _Parse() override
  {
    while (NextToken() != QEV_TOKEN_END)
      tokens++;
    return 0;
  }
};

void BM_LexerTokens(benchmark::State& state)
{
  const Input& input = TheInput();
  Keywords lexer;
  int64 tokens = 0;
  for (auto _ : state) {
    // The previous iteration read up to the end token, so the input has to be set again.
    lexer._SetInput(input.Ref());
    while (lexer.NextToken() != QEV_TOKEN_END)
      tokens++;
  }
  benchmark::DoNotOptimize(tokens);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.Size()));
}

// Same text and same lexer class as BM_LexerTokens, so the difference between the two results is
// what the parser layer costs.
void BM_ParserTokens(benchmark::State& state)
{
  const Input& input = TheInput();
  TokenParser parser;
  for (auto _ : state) {
    parser.SetInput(input.Ref(), 0);
    parser.Parse();
  }
  benchmark::DoNotOptimize(parser.tokens);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(input.Size()));
}

BENCHMARK(BM_LexerTokens)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParserTokens)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
