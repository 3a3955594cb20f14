#pragma once

#include "qev/QEVtextBufferedOutput.h"

#include <string>

// The error output: a text output that knows which input a message is about.
// Its header is "name:line: " (text inputs), "name: offset N: " (binary
// inputs) or "name: ", read from the pointers at the time it is written.
class QEVtracer : public QEVtextBufferedOutput {
public:
  explicit QEVtracer(int32 bufferSize = 256, uint32 outputs = QEV_OUTPUT_ERROR);
  ~QEVtracer() override;

  // The pointers must stay valid while set; NULL leaves that part out.
  void SetHeader(const char* name, const int32* line, const uint64* offset = nullptr);
  void ClearHeader() { SetHeader(nullptr, nullptr, nullptr); }
  bool HeaderUses(const void* source) const;
  void WriteHeader(QEVtextBufferedOutput& out) const;
  const char* GetHeaderName() const { return fName.c_str(); }

private:
  std::string fName;
  const int32* fLine = nullptr;
  const uint64* fOffset = nullptr;
};
