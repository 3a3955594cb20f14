#include "addons/dxf/ParserDxf.h"

#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfParseStep.h"
#include "addons/dxf/LexerDxf.h"

#include <algorithm>

namespace {

const ReaderFrameValues kFrame = [] {
  ReaderFrameValues values;
  values.ambientGrey = 0.5f;
  return values;
}();

}  // namespace

const ParserDxf::ReaderEntry ParserDxf::kSections[] = {
    {DXF_HEADER, &ParserDxf::ReadHeader},
    {DXF_TABLES, &ParserDxf::ReadTables},
    {DXF_ENTITIES, &ParserDxf::ReadEntities},
};

const ParserDxf::ReaderEntry ParserDxf::kTables[] = {
    {DXF_APPID, &ParserDxf::ReadAppIdTable},
    {DXF_LAYER, &ParserDxf::ReadLayerTable},
    {DXF_VIEW, &ParserDxf::ReadViewTable},
};

const ParserDxf::ReaderEntry ParserDxf::kEntities[] = {
    {DXF_LINE, &ParserDxf::ReadLine},
    {DXF_POINT, &ParserDxf::ReadPoint},
    {DXF_3DFACE, &ParserDxf::Read3dFace},
    {DXF_POLYLINE, &ParserDxf::ReadPolyline},
};

ParserDxf::ParserDxf(int32 bufferSize)
{
  SetLexer(new LexerDxf(std::max<int32>(bufferSize, 1024), new QEVlexemeBuffer(128, true)));
}

// Anything that does not read as comments and then (0, SECTION) is another
// format, including text whose first line is no group code at all.
int32 ParserDxf::_CheckInput()
{
  try {
    SkipComments();
    return IsGroup(DXF_CODE_ENTITY, DXF_SECTION) ? QEV_OK : QEV_ERR_WRONG_FORMAT;
  } catch (const QEVparserException&) {
    return QEV_ERR_WRONG_FORMAT;
  }
}

int32 ParserDxf::_Parse()
{
  BeginScene(kFrame);
  StartScene();
  SkipComments();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_EOF))
    ReadSection();
  return FinishScene(kFrame);
}

void ParserDxf::ReadSection()
{
  Match(DXF_CODE_ENTITY, DXF_SECTION);
  for (const ReaderEntry& section : kSections) {
    if (IsGroup(DXF_CODE_NAME, section.token)) {
      (this->*section.read)();
      return;
    }
  }
  ParseTo(DXF_CODE_ENTITY, DXF_ENDSEC);
  Match(DXF_CODE_ENTITY, DXF_ENDSEC);
}

void ParserDxf::ReadHeader()
{
  SkipGroup();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_ENDSEC) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    if (IsGroup(DXF_CODE_VARIABLE, DXF_ACADVER)) {
      SkipGroup();
      std::string version;
      MatchString(DXF_CODE_TEXT, version);
    } else {
      SkipGroup();
    }
  }
  Match(DXF_CODE_ENTITY, DXF_ENDSEC);
}

void ParserDxf::ReadTables()
{
  SkipGroup();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_ENDSEC) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    if (IsGroup(DXF_CODE_ENTITY, DXF_TABLE))
      ReadTable();
    else
      SkipGroup();
  }
  Match(DXF_CODE_ENTITY, DXF_ENDSEC);
}

void ParserDxf::ReadTable()
{
  Match(DXF_CODE_ENTITY, DXF_TABLE);
  int32 name = IsGroup(DXF_CODE_NAME) ? GetToken() : 0;
  Match(DXF_CODE_NAME);
  long entries;
  MatchGroup(DXF_CODE_FLAGS, entries);
  for (const ReaderEntry& table : kTables) {
    if (name == table.token) {
      (this->*table.read)();
      return;
    }
  }
  ParseTo(DXF_CODE_ENTITY, DXF_ENDTAB);
  Match(DXF_CODE_ENTITY, DXF_ENDTAB);
}

// The ENTITIES section runs to the end of the file: its ENDSEC and whatever
// follows are passed over group by group.
void ParserDxf::ReadEntities()
{
  SkipGroup();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    ReadEntity();
  }
}

void ParserDxf::ReadEntity()
{
  for (const ReaderEntry& entity : kEntities) {
    if (IsGroup(DXF_CODE_ENTITY, entity.token)) {
      (this->*entity.read)();
      return;
    }
  }
  SkipGroup();
}
