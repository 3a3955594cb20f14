#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfParseStep.h"
#include "addons/dxf/ParserDxf.h"

// Only the first entry is read; the tables loop passes over the rest.
void ParserDxf::ReadAppIdTable()
{
  if (IsGroup(DXF_CODE_ENTITY, DXF_ENDTAB)) {
    SkipGroup();
    return;
  }
  Match(DXF_CODE_ENTITY, DXF_APPID);
  std::string name;
  MatchString(DXF_CODE_NAME, name);
  long flags;
  MatchGroup(DXF_CODE_FLAGS, flags);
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

// A layer entry's groups come in this fixed order.
void ParserDxf::ReadLayerEntry()
{
  Match(DXF_CODE_ENTITY, DXF_LAYER);
  std::string name;
  MatchName(DXF_CODE_NAME, name);
  long flags, color;
  MatchGroup(DXF_CODE_FLAGS, flags);
  MatchGroup(DXF_CODE_COLOR, color);
  std::string lineType;
  MatchString(DXF_CODE_LINETYPE, lineType);
  AddLayer(name, uint8(color & 255));
}

// Read for its syntax only: the first entry's values must have their types.
void ParserDxf::ReadViewTable()
{
  if (IsGroup(DXF_CODE_ENTITY, DXF_ENDTAB)) {
    SkipGroup();
    return;
  }
  Match(DXF_CODE_ENTITY, DXF_VIEW);
  std::string name;
  long integer;
  float number;
  pPoint3 point;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 2:
        MatchString(code, name);
        break;
      case 70:
      case 71:
        MatchGroup(code, integer);
        break;
      case 10:
      case 20:
      case 40:
      case 41:
      case 42:
      case 43:
      case 44:
      case 50:
        MatchGroup(code, number);
        break;
      case 11:
      case 12:
        MatchPoint(code, point);
        break;
      default:
        SkipGroup();
    }
  }
}
