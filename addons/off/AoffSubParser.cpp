/*
 * Connects a sub-parser to the header parser's scene and outputs, and checks record counts against
 * the unread input.
 */
#include "addons/off/AoffSubParser.h"

#include "addons/contract/RecordRoom.h"
#include "addons/off/LexerGeom.h"

#include <algorithm>

AoffSubParser::AoffSubParser(int32 bufferSize, QEVparser* parent, pScene* shared)
{
  SetLexer(new LexerGeom(std::max<int32>(bufferSize, 1024), new QEVlexemeBuffer(128, true)));
  SetTo(parent->GetErrorOutput(), parent->GetTraceOutput(), parent->GetDisplay(), 0);
  scene = shared;
  // The shared scene's memory budget holds while a sibling file is read.
  GetMonitor().SetCheckpoint([this](uint64 position) { ChargeScene(position); });
}

AoffSubParser::~AoffSubParser()
{
  // The scene belongs to the header parser, so the pointer is cleared before the base class
  // destructors run.
  scene = nullptr;
}

void AoffSubParser::CheckCount(const char* where, long count, long recordBytes)
{
  RecordRoom room(*GetLexer(), recordBytes);
  if (!room.Holds(count))
    throw QEVmismatchLength(where, room.most, count);
}
