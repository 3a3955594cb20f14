#pragma once

#include "addons/contract/ReaderFrame.h"

// The common part of the parsers that read an object's geometry and colours
// files into the header parser's scene. They share the header parser's
// outputs and its scene, which they never reset or delete.
class AoffSubParser : public TracingParser<QEVtextParser>, public SorvaneParser {
public:
  AoffSubParser(int32 bufferSize, QEVparser* parent, pScene* shared);
  ~AoffSubParser() override;

protected:
  int32 _Reset() override { return QEV_OK; }
  int32 _CheckInput() override { return QEV_OK; }

  // A count read from the file must fit in the bytes still unread, each
  // record taking at least recordBytes.
  void CheckCount(const char* where, long count, long recordBytes);
};
