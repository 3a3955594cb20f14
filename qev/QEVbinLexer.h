#pragma once

#include "qev/QEVbinBufferedInput.h"
#include "qev/QEVlexer.h"

// The lexer of binary parsers: a binary input and its position.
class QEVbinLexer : public QEVlexer {
public:
  explicit QEVbinLexer(int32 bufferSize = 1024);

  QEVbinBufferedInput* GetInput() const { return static_cast<QEVbinBufferedInput*>(fInput); }
  void Rewind() override { GetInput()->Rewind(); }
  int64 GetPosition() const override { return int64(GetInput()->Position()); }

protected:
  void _MonitorChanged() override { GetInput()->SetMonitor(fMonitor); }
};
