/*
 * Carries a length-mismatch error whose message is the base exception's text, then a colon and the
 * detail.
 */
#include "addons/iff/IffMismatchChunk.h"

#include "qev/QEVtextBufferedOutput.h"

IffMismatchChunk::IffMismatchChunk(const std::string& where, const std::string& detail)
    : QEVparserException(QEV_ERR_MISMATCH_LENGTH, where.c_str()), fDetail(detail)
{
}

void IffMismatchChunk::_Output(QEVtextBufferedOutput& out) const
{
  QEVexception::_Output(out);
  out << ": " << fDetail.c_str();
}
