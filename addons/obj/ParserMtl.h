#pragma once

#include "addons/contract/ReaderFrame.h"
#include "addons/obj/MtlLibrary.h"

#include <string_view>

class ObjStatement;

// Reads one material library into the OBJ parser's table. It writes on the
// OBJ parser's trace; its own error output keeps the line of a failure,
// which the OBJ parser passes on to the trace, since a library that cannot
// be read costs the model its materials, not its geometry. A statement it
// cannot read is left out with a line on the trace.
class ParserMtl : public TracingParser<QEVtextParser> {
public:
  // name: the library as the model names it, for the trace.
  ParserMtl(QEVparser* parent, MtlLibrary& library, const std::string& name);

protected:
  int32 _Reset() override { return QEV_OK; }
  int32 _CheckInput() override { return QEV_OK; }
  int32 _Parse() override;

private:
  void ReadStatement(std::string_view keyword, ObjStatement& statement);
  void ReadColor(ObjStatement& statement, pSpectra& color, bool& given);
  float ReadNumber(ObjStatement& statement);
  void ReadTexture(ObjStatement& statement, MtlTexture* texture);
  [[noreturn]] void Refuse(std::string_view keyword, const char* expected, ObjStatement& statement);

  MtlLibrary& fLibrary;
  std::string fName;
  std::string_view fKeyword;
  MtlMaterial* fMaterial = nullptr;
  int32 fDefined = 0;
};
