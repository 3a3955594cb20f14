/*
 * Owns the input and rewinds whenever it is opened or closed.
 */
#include "qev/QEVlexer.h"

QEVlexer::QEVlexer(QEVbufferedInput* input) : fInput(input) {}

QEVlexer::~QEVlexer()
{
  delete fInput;
}

status_t QEVlexer::_SetInput(const entry_ref& ref)
{
  status_t status = fInput->Open(ref);
  // Needed even after a failed Open, which has already closed the previous input.
  Rewind();
  return status;
}

void QEVlexer::Close()
{
  fInput->Close();
  Rewind();
}

void QEVlexer::SetMonitor(QEVreadMonitor* monitor)
{
  fMonitor = monitor;
  _MonitorChanged();
}
