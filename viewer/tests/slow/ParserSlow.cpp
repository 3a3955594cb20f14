/*
 * Holds a parse open for as long as a test needs. The lexer knows one word, which _CheckInput
 * looks for and _Parse consumes before it waits in WaitForGate; only then is the scene filled with
 * its triangle. SetInput works out the gate's path that the wait polls.
 */
#include "ParserSlow.h"

#include "platform/storage/Path.h"

#include <unistd.h>
#include <algorithm>

namespace {

enum { kTokenMagic = 260 };

class LexerSlow : public QEVtextLexer {
public:
  explicit LexerSlow(int32 bufferSize) : QEVtextLexer(bufferSize, new QEVlexemeBuffer(128, true)) {}

  void SetLexemes() override { GetLexemeTable().AddItem(QEVlexeme("velurn_slow", kTokenMagic)); }
};

const ReaderFrameValues kFrame{};

}  // namespace

ParserSlow::ParserSlow(int32 bufferSize)
{
  SetLexer(new LexerSlow(std::max<int32>(bufferSize, 1024)));
}

int32 ParserSlow::SetInput(entry_ref ref, unsigned char option)
{
  BPath path(&ref);
  // For model.txt the gate is model.txt.go in the same directory. Without a path it stays empty,
  // and then only an abort ends the wait.
  gate = path.InitCheck() == B_OK ? std::string(path.Path()) + ".go" : std::string();
  return ReaderParser<QEVtextParser>::SetInput(ref, option);
}

int32 ParserSlow::_CheckInput()
{
  return Peek(kTokenMagic) ? 0 : QEV_ERR_WRONG_FORMAT;
}

int32 ParserSlow::_Parse()
{
  BeginScene(kFrame);
  Match(kTokenMagic);
  WaitForGate();
  pMaterial* red = NewMaterial("slow red", pSpectra(1, 0, 0));
  pObject* triangle = NewObject("slow triangle");
  triangle->vertices->AddItem(pPoint3(-1, -1, 0));
  triangle->vertices->AddItem(pPoint3(1, -1, 0));
  triangle->vertices->AddItem(pPoint3(0, 1, 0));
  triangle->faces.AddItem(new pFace(red, 0, 1, 2));
  return FinishScene(kFrame);
}

// Reports half of the file read, as a reader stuck in a large file would.
void ParserSlow::WaitForGate()
{
  bigtime_t start = system_time();
  while (gate.empty() || access(gate.c_str(), F_OK) != 0) {
    // Checked on every round, about each 2 ms, so an abort leaves by exception before any object
    // is made.
    GetMonitor().ThrowIfAborted();
    if (QEVappliInterface* appli = GetAppliInterface())
      appli->Progress(512, 1024, float(system_time() - start) / 1e6f);
    snooze(2000);
  }
}
