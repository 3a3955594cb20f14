#include "addons/dxf/ParserDxf.h"
#include "qev/QEVparallel.h"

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
    {DXF_BLOCKS, &ParserDxf::ReadBlocks},
    {DXF_ENTITIES, &ParserDxf::ReadEntities},
};

const ParserDxf::ReaderEntry ParserDxf::kTables[] = {
    {DXF_APPID, &ParserDxf::ReadAppIdTable},
    {DXF_LAYER, &ParserDxf::ReadLayerTable},
    {DXF_VIEW, &ParserDxf::ReadViewTable},
};

const ParserDxf::BuilderEntry ParserDxf::kEntities[] = {
    {DXF_LINE, &ParserDxf::BuildLine},
    {DXF_POINT, &ParserDxf::BuildPoint},
    {DXF_3DFACE, &ParserDxf::Build3dFace},
    {DXF_SOLID, &ParserDxf::BuildSolid},
    {DXF_TRACE, &ParserDxf::BuildSolid},
    {DXF_POLYLINE, &ParserDxf::BuildPolyline},
    {DXF_LWPOLYLINE, &ParserDxf::BuildLwPolyline},
    {DXF_CIRCLE, &ParserDxf::BuildCircle},
    {DXF_ARC, &ParserDxf::BuildArc},
    {DXF_ELLIPSE, &ParserDxf::BuildEllipse},
    {DXF_INSERT, &ParserDxf::BuildInsert},
    {DXF_DIMENSION, &ParserDxf::BuildDimension},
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
  // A large drawing's faces are joined on other threads while it is read.
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  if (parallel.Parallel(GetLexer()->GetInputSize()))
    JoinOnThreads(parallel.threads);
  SkipComments();
  while (!IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    // Some writers close the header early and go on with its variables:
    // groups between sections are passed over.
    if (IsGroup(DXF_CODE_ENTITY, DXF_SECTION))
      ReadSection();
    else
      SkipGroup();
  }
  ChargeJoinedScene();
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

// The table's name comes first; its other groups (entry count, handle,
// owner) in any order.
void ParserDxf::ReadTable()
{
  Match(DXF_CODE_ENTITY, DXF_TABLE);
  int32 name = IsGroup(DXF_CODE_NAME) ? GetToken() : 0;
  Match(DXF_CODE_NAME);
  ReadGroups([&](long code) {
    long entries;
    if (code != DXF_CODE_FLAGS)
      return false;
    MatchGroup(code, entries);
    return true;
  });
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
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  if (parallel.Parallel(GetLexer()->GetInputSize()))
    ReadEntitiesInParallel(parallel);
  while (!IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    DxfParseStep step(*this);
    ReadEntity();
  }
}

void ParserDxf::ReadEntity()
{
  if (IsGroup(DXF_CODE_ENTITY)) {
    int32 token = GetToken();
    for (const BuilderEntry& entity : kEntities) {
      if (token == entity.token) {
        SkipGroup();
        fEntity.Reset(token == DXF_LWPOLYLINE);
        ReadEntityGroups(fEntity);
        (this->*entity.build)(fEntity);
        return;
      }
    }
  }
  SkipGroup();
}
