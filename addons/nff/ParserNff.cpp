#include "addons/nff/ParserNff.h"

#include "addons/contract/RecordRoom.h"
#include "addons/nff/LexerNff.h"
#include "addons/nff/NffFormat.h"
#include "qev/QEVparallel.h"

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
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  if (parallel.Parallel(GetLexer()->GetInputSize()))
    ReadInParallel(parallel);
  while (GetToken() != QEV_TOKEN_END)
    ReadCommand();
  ChargeJoinedScene();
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
  float v[3];
  LexFloats(v, 3);
  Background(v);
}

void ParserNff::Background(const float* v)
{
  scene->background = pSpectra(v[0], v[1], v[2]);
  scene->backgroundGiven = true;
}

void ParserNff::ReadLight()
{
  float v[6];
  LexFloats(v, 3);
  bool colored = Peek(QEV_LITERAL_FLOAT);
  if (colored)
    LexFloats(v + 3, 3);
  Light(v, colored);
}

void ParserNff::Light(const float* v, bool colored)
{
  pSpectra color(0.25f, 0.3f, 0.3f);
  if (colored)
    color = pSpectra(v[3], v[4], v[5]);
  char name[32];
  std::snprintf(name, sizeof name, "light %d", int(scene->lights.CountItems() + 1));
  pLight* light = NewPositionalLight(name, pPoint3(v[0], v[1], v[2]));
  light->ambient.Set(0.2f, 0.2f, 0.2f);
  light->diffuse = color;
  light->specular.Set(0.7f, 0.7f, 0.7f);
}

void ParserNff::ReadFill()
{
  float v[8];
  LexFloats(v, 8);
  Fill(v);
}

// kd is in the diffuse colour already; transmittance and index of
// refraction are of no use in the viewer.
void ParserNff::Fill(const float* v)
{
  float ks = pSpectra::ComponentClamp(v[4], 0.0f, 1.0f);
  float shininess = pSpectra::ComponentClamp(5.0f * v[5], 0.0f, 128.0f);
  char name[32];
  std::snprintf(name, sizeof name, "material %d", int(scene->materials.CountItems()));
  fMaterial = NewMaterial(name);
  fMaterial->ambient.Set(0.2f, 0.2f, 0.2f);
  fMaterial->diffuse = pSpectra(v[0], v[1], v[2]);
  fMaterial->specular.Set(ks, ks, ks);
  fMaterial->shininess = shininess;
}

void ParserNff::ReadCone()
{
  float v[8];
  LexFloats(v, 8);
  Cone(v);
}

void ParserNff::Cone(const float* v)
{
  pCone cone(pPoint3(v[0], v[1], v[2]), std::fabs(v[3]), pPoint3(v[4], v[5], v[6]),
             std::fabs(v[7]));
  BuildCone(cone, fMaterial, fConeSides);
}

void ParserNff::ReadSphere()
{
  float v[4];
  LexFloats(v, 4);
  Sphere(v);
}

void ParserNff::Sphere(const float* v)
{
  pSphere sphere(pPoint3(v[0], v[1], v[2]), std::fabs(v[3]));
  BuildSphere(sphere, fMaterial, fSphereSubdivisions, fSphereSubdivisions);
}

void ParserNff::ReadTorus()
{
  float v[9];
  LexFloats(v, 9);
  Torus(v);
}

void ParserNff::Torus(const float* v)
{
  pTorus torus(pPoint3(v[0], v[1], v[2]), pVector3(v[3], v[4], v[5]), v[6], v[7], v[8]);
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
  AddFace(line, fCorners.data(), count);
}

void ParserNff::AddFace(int32 line, const pPoint3* corners, long count)
{
  if (count < 3) {
    TraceLine(line) << "polygon of " << count << " vertices dropped, 3 needed" << QEVbufferEol;
    return;
  }
  AddJoinedFace(fMesh, fMaterial, corners, int32(count));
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
