#include "addons/nff/ParserNff.h"

#include "addons/contract/RecordRoom.h"
#include "addons/nff/LexerNff.h"
#include "addons/nff/NffFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const ReaderFrameValues kFrame{.ambientGrey = 0.6f, .traceFlags = 620};

}  // namespace

// Each command with the numbers its line starts with, which the format check
// asks of a first command: a polygon's are its vertex count and first vertex.
const ParserNff::CommandEntry ParserNff::kCommands[] = {
    {NFF_BACKGROUND, 3, &ParserNff::ReadBackground},
    {NFF_LIGHT, 3, &ParserNff::ReadLight},
    {NFF_FILL, 8, &ParserNff::ReadFill},
    {NFF_CONE, 8, &ParserNff::ReadCone},
    {NFF_SPHERE, 4, &ParserNff::ReadSphere},
    {NFF_POLYGON, 4, &ParserNff::ReadPolygon},
    {NFF_PATCH, 4, &ParserNff::ReadPatch},
    {NFF_TORUS, 9, &ParserNff::ReadTorus},
};

ParserNff::ParserNff(int32 bufferSize)
{
  SetLexer(new LexerNff(std::max<int32>(bufferSize, 1024)));
}

// A file is NFF when it starts with the viewpoint block or with another
// command and its numbers; any other first word is another format.
int32 ParserNff::_CheckInput()
{
  return Silently([this] {
    const CommandEntry* command = Find(GetToken());
    if (command == nullptr) {
      ReadViewpoint();
      return 0;
    }
    Match(command->token);
    int32 first = 0;
    if (command->token == NFF_POLYGON || command->token == NFF_PATCH) {
      long count;
      LexInt(count);
      first = 1;
    }
    for (int32 i = first; i < command->numbers; i++)
      ReadFloat();
    return 0;
  });
}

int32 ParserNff::_Parse()
{
  BeginScene(kFrame);
  fMesh = NewObject(scene->name, 256, 256, 256, 256);
  fMaterial = NewMaterial("default material");
  fMaterial->ambient.Set(0.1f, 0.1f, 0.1f);
  fMaterial->diffuse.Set(0.4f, 0.5f, 0.6f);
  fMaterial->specular.Set(0.4f, 0.4f, 0.4f);
  fMaterial->shininess = 40.0f;
  fViewpointRead = false;
  while (GetToken() != QEV_TOKEN_END)
    ReadCommand();
  return FinishScene(kFrame);
}

// The viewpoint block may follow other commands; a second one is unknown.
void ParserNff::ReadCommand()
{
  int32 token = GetToken();
  if (token == NFF_VIEWPOINT && !fViewpointRead) {
    ReadViewpoint();
    fViewpointRead = true;
  } else if (const CommandEntry* command = Find(token)) {
    Match(token);
    (this->*command->read)();
  } else {
    ReportUnknown();
  }
}

const ParserNff::CommandEntry* ParserNff::Find(int32 token)
{
  for (const CommandEntry& command : kCommands)
    if (command.token == token)
      return &command;
  return nullptr;
}

// The camera the file describes is the file's view; its angle, hither and
// resolution are read for their syntax.
void ParserNff::ReadViewpoint()
{
  Match(NFF_VIEWPOINT);
  Match(NFF_FROM);
  pPoint3 eye = ReadPoint();
  Match(NFF_AT);
  pPoint3 target = ReadPoint();
  Match(NFF_UP);
  pPoint3 up = ReadPoint();
  SetFileCamera(eye, target, pVector3(up.x, up.y, up.z));
  Match(NFF_ANGLE);
  ReadFloat();
  Match(NFF_HITHER);
  ReadFloat();
  Match(NFF_RESOLUTION);
  long width, height;
  LexInt(width);
  LexInt(height);
}

void ParserNff::ReadBackground()
{
  scene->background = ReadColor();
  scene->backgroundGiven = true;
}

void ParserNff::ReadLight()
{
  pPoint3 position = ReadPoint();
  pSpectra color(0.25f, 0.3f, 0.3f);
  if (Peek(QEV_LITERAL_FLOAT))
    color = ReadColor();
  char name[32];
  std::snprintf(name, sizeof name, "light %d", int(scene->lights.CountItems() + 1));
  pLight* light = NewPositionalLight(name, position);
  light->ambient.Set(0.2f, 0.2f, 0.2f);
  light->diffuse = color;
  light->specular.Set(0.7f, 0.7f, 0.7f);
}

void ParserNff::ReadFill()
{
  pSpectra color = ReadColor();
  ReadFloat();  // kd: the diffuse colour already carries it
  float ks = pSpectra::ComponentClamp(ReadFloat(), 0.0f, 1.0f);
  float shininess = pSpectra::ComponentClamp(5.0f * ReadFloat(), 0.0f, 128.0f);
  ReadFloat();  // transmittance and index of refraction: no use in the viewer
  ReadFloat();
  char name[32];
  std::snprintf(name, sizeof name, "material %d", int(scene->materials.CountItems()));
  fMaterial = NewMaterial(name);
  fMaterial->ambient.Set(0.2f, 0.2f, 0.2f);
  fMaterial->diffuse = color;
  fMaterial->specular.Set(ks, ks, ks);
  fMaterial->shininess = shininess;
}

void ParserNff::ReadCone()
{
  pPoint3 base = ReadPoint();
  float baseRadius = std::fabs(ReadFloat());
  pPoint3 apex = ReadPoint();
  float apexRadius = std::fabs(ReadFloat());
  BuildCone(pCone(base, baseRadius, apex, apexRadius), fMaterial, fConeSides);
}

void ParserNff::ReadSphere()
{
  pPoint3 center = ReadPoint();
  float radius = std::fabs(ReadFloat());
  BuildSphere(pSphere(center, radius), fMaterial, fSphereSubdivisions, fSphereSubdivisions);
}

void ParserNff::ReadTorus()
{
  pPoint3 center = ReadPoint();
  pPoint3 axis = ReadPoint();
  float major = ReadFloat();
  float radial = ReadFloat();
  float axial = ReadFloat();
  pTorus torus(center, pVector3(axis.x, axis.y, axis.z), major, radial, axial);
  BuildTorus(torus, fMaterial, fTorusSubdivisions, fTorusSubdivisions);
}

void ParserNff::ReadPolygon()
{
  ReadFace(false);
}

void ParserNff::ReadPatch()
{
  ReadFace(true);
}

// A face needs three corners: the normals of the scene are computed from
// them, so a shorter polygon is read and dropped.
void ParserNff::ReadFace(bool skipNormals)
{
  int32 line = Line();
  long count = ReadVertexCount();
  QEVtextBufferedOutput& trace = Trace();
  fCorners.clear();
  for (long i = 0; i < count; i++) {
    fCorners.push_back(ReadPoint());
    if (skipNormals)
      SkipLine();
    Output(trace, fCorners.back());
  }
  if (count < 3) {
    TraceLine(line) << "polygon of " << count << " vertices dropped, 3 needed" << QEVbufferEol;
    return;
  }
  AddJoinedFace(fMesh, fMaterial, fCorners.data(), int32(count));
}

void ParserNff::ReportUnknown()
{
  int32 token = GetToken();
  QEVtextLexer* lexer = GetLexer();
  TraceLine(Line()) << "unknown token (" << long(token) << ' ' << lexer->GetLexeme(token) << ' '
                    << lexer->GetStringLiteral() << ')' << QEVbufferEol;
  SkipLine();
}

QEVtextBufferedOutput& ParserNff::TraceLine(int32 line)
{
  return Trace() << "line " << long(line) << ": ";
}

pPoint3 ParserNff::ReadPoint()
{
  float xyz[3];
  LexFloats(xyz, 3);
  return pPoint3(xyz[0], xyz[1], xyz[2]);
}

pSpectra ParserNff::ReadColor()
{
  pPoint3 c = ReadPoint();
  return pSpectra(c.x, c.y, c.z);
}

float ParserNff::ReadFloat()
{
  float value;
  ParseFloat(value);
  return value;
}

// The count sizes what is read next: it may not promise more vertices than
// the rest of the input can hold.
long ParserNff::ReadVertexCount()
{
  long count;
  LexInt(count);
  RequireRoom(*GetLexer(), "polygon vertex count", count, kNffVertexBytes);
  return count;
}
