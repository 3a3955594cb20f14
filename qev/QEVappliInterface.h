#pragma once

#include "platform/support/SupportDefs.h"

// Implemented by hosts that want to follow a parse.
class QEVappliInterface {
public:
  virtual ~QEVappliInterface();
  // While reading: bytes read, input size, seconds since Parse started.
  // The scene library reports (value, 1, 1) while it processes.
  virtual int32 Progress(float done, float total, float seconds) = 0;
  // A failed SetInput or Parse reports its one-line message here too.
  virtual int32 ReportMessage(int32 code, const char* text) = 0;
};
