#pragma once

#include "qev/QEVbufferedInput.h"

class QEVreadMonitor;

// Base of the text and binary lexers: owns the input.
class QEVlexer {
public:
  virtual ~QEVlexer();

  // Opens the input and starts at its beginning.
  virtual status_t _SetInput(const entry_ref& ref);
  // Back to the start of the input.
  virtual void Rewind() = 0;
  // Byte offset of the next read.
  virtual int64 GetPosition() const = 0;
  void Close();
  // Before a parse: the input is read afresh from its start.
  void Restart()
  {
    fInput->Restart();
    Rewind();
  }

  bool HasInput() const { return fInput->IsOpen(); }
  uint64 GetInputSize() const { return fInput->Size(); }
  const char* GetInputName() const { return fInput->GetName(); }
  const entry_ref& GetInputRef() const { return fInput->GetRef(); }
  const QEVbufferedInput* GetBufferedInput() const { return fInput; }

  void SetMonitor(QEVreadMonitor* monitor);
  QEVreadMonitor* GetMonitor() const { return fMonitor; }

  QEVlexer(const QEVlexer&) = delete;
  QEVlexer& operator=(const QEVlexer&) = delete;

protected:
  // Takes ownership of input.
  explicit QEVlexer(QEVbufferedInput* input);
  virtual void _MonitorChanged() {}

  QEVbufferedInput* fInput;
  QEVreadMonitor* fMonitor = nullptr;
};
