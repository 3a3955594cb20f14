#pragma once

#include "qev/QEVexception.h"

#include <string>

// A chunk whose header, length or content does not fit where it stands: a
// length beyond its parent or the file, a reader that needed more than the
// chunk holds, a count that promises more than is left.
class IffMismatchChunk : public QEVparserException {
public:
  IffMismatchChunk(const std::string& where, const std::string& detail);
  void _Output(QEVtextBufferedOutput& out) const override;

private:
  std::string fDetail;
};
