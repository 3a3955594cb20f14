#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfParseStep.h"
#include "addons/dxf/ParserDxf.h"

#include <cstdlib>

// Only the first entry is read; the tables loop passes over the rest.
void ParserDxf::ReadAppIdTable()
{
  if (IsGroup(DXF_CODE_ENTITY, DXF_ENDTAB)) {
    SkipGroup();
    return;
  }
  Match(DXF_CODE_ENTITY, DXF_APPID);
  ReadGroups([&](long code) {
    std::string name;
    long flags;
    if (code == DXF_CODE_NAME)
      MatchString(code, name);
    else if (code == DXF_CODE_FLAGS)
      MatchGroup(code, flags);
    return code == DXF_CODE_NAME || code == DXF_CODE_FLAGS;
  });
}

void ParserDxf::ReadLayerTable()
{
  while (!IsGroup(DXF_CODE_ENTITY, DXF_ENDTAB) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    if (IsGroup(DXF_CODE_ENTITY, DXF_LAYER))
      ReadLayerEntry();
    else
      SkipGroup();
  }
  Match(DXF_CODE_ENTITY, DXF_ENDTAB);
}

// A negative colour number marks a layer that is off; it is drawn all the
// same, in its colour.
void ParserDxf::ReadLayerEntry()
{
  Match(DXF_CODE_ENTITY, DXF_LAYER);
  std::string name;
  long color = DXF_WHITE, trueColor = -1;
  ReadGroups([&](long code) {
    long flags;
    std::string lineType;
    switch (code) {
      case DXF_CODE_NAME:
        MatchName(code, name);
        return true;
      case DXF_CODE_FLAGS:
        MatchGroup(code, flags);
        return true;
      case DXF_CODE_COLOR:
        MatchGroup(code, color);
        return true;
      case DXF_CODE_TRUE_COLOR:
        MatchGroup(code, trueColor);
        return true;
      case DXF_CODE_LINETYPE:
        MatchString(code, lineType);
        return true;
      default:
        return false;
    }
  });
  AddLayer(name, trueColor >= 0 ? DxfColor::True(uint32(trueColor))
                                : DxfColor::Index(uint8(std::labs(color) & 255)));
}

// Read for its syntax only: the first entry's values must have their types.
void ParserDxf::ReadViewTable()
{
  if (IsGroup(DXF_CODE_ENTITY, DXF_ENDTAB)) {
    SkipGroup();
    return;
  }
  Match(DXF_CODE_ENTITY, DXF_VIEW);
  ReadGroups([&](long code) {
    std::string name;
    long integer;
    double number;
    if (code == DXF_CODE_NAME)
      MatchString(code, name);
    else if (code == 70 || code == 71)
      MatchGroup(code, integer);
    else if ((code >= 10 && code <= 32) || (code >= 40 && code <= 50))
      MatchNumber(code, number);
    else
      return false;
    return true;
  });
}
