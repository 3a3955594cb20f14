/*
 * Checks the form type, then has the derived reader's ReadMainChunk fill a scene between
 * BeginScene and FinishScene.
 */
#include "addons/iff/IffReaderParser.h"

IffReaderParser::IffReaderParser(int32 bufferSize, uint32 formId, const ReaderFrameValues& frame)
    : ReaderParser<QEVbinParser>(bufferSize), fWalker(*this), fFormId(formId), fFrame(frame)
{
  GetInput()->SetInputEndianness(QEV_BIG_ENDIAN);
}

int32 IffReaderParser::_CheckInput()
{
  return fWalker.IsForm(fFormId) ? QEV_OK : QEV_ERR_WRONG_FORMAT;
}

int32 IffReaderParser::_Parse()
{
  SorvaneParser::Reset();
  IffChunk form;
  // False means another form; a bad length throws instead.
  if (!fWalker.ReadForm(fFormId, form))
    return QEV_ERR_WRONG_FORMAT;
  BeginScene(fFrame);
  ReadMainChunk(form);
  return FinishScene(fFrame);
}
