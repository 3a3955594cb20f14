/*
 * Builds a scene from a header file, one command at a time. _Parse prepares the scene and a
 * default material, then ReadCommand finds the handler for the current keyword in kCommands. The
 * geometry and colours handlers run a sub-parser on the named file, while the vertex order is only
 * noted and applied at the end.
 */
#include "addons/off/ParserAoff.h"

#include "addons/off/AoffFormat.h"
#include "addons/off/LexerAoff.h"
#include "addons/off/ParserGeom.h"
#include "addons/off/ParserIpcol.h"

#include <algorithm>
#include <memory>

namespace {

const ReaderFrameValues kFrame;

}  // namespace

const ParserAoff::CommandEntry ParserAoff::kCommands[] = {
    {AOFF_GEOMETRY, &ParserAoff::ParseGeometry},
    {AOFF_POLYGON_COLORS, &ParserAoff::ParseColors},
    {AOFF_VERTEX_ORDER, &ParserAoff::ParseVertexOrder},
};

ParserAoff::ParserAoff(int32 bufferSize)
{
  SetLexer(new LexerAoff(std::max<int32>(bufferSize, 1024), new QEVlexemeBuffer(128, true)));
}

int32 ParserAoff::_CheckInput()
{
  return Silently([this] {
    Match(AOFF_NAME);
    return QEV_OK;
  });
}

int32 ParserAoff::_Parse()
{
  BeginScene(kFrame);
  // Reset for each parse, or a second file would start with the order of the one before.
  fClockwise = false;
  // Made before any command is read, because SetDefaultColor looks this material up by name.
  pMaterial* material = NewMaterial(kAoffDefaultMaterial);
  material->ambient.Set(0.1f, 0.1f, 0.1f);
  material->diffuse.Set(0.4f, 0.4f, 0.4f);
  material->specular.Set(0.5f, 0.5f, 0.5f);
  material->shininess = 40.0f;
  // Only the failure of a geometry or colours file is caught here; errors in the header file
  // itself pass on to the caller.
  try {
    while (GetToken() != QEV_TOKEN_END)
      ReadCommand();
  } catch (const SubFileFailed& failed) {
    // Memory ran out or the budget was passed: what was built goes at once.
    if (failed.code == QEV_ERR_NO_MEMORY)
      SorvaneParser::Reset();
    return failed.code;
  }
  // Done after the last command, since vertex_order may stand before or after the geometry. If it
  // is given twice, the last one counts.
  if (fClockwise)
    scene->ReverseFaces();
  return FinishScene(kFrame);
}

// Lines of other keywords (name, description, copyright, type, back_faces)
// and of no keyword are passed over.
void ParserAoff::ReadCommand()
{
  // GetToken() leaves the keyword in place, so each handler begins by matching it again.
  for (const CommandEntry& command : kCommands) {
    if (GetToken() == command.token) {
      (this->*command.read)();
      return;
    }
  }
  SkipLine();
}

void ParserAoff::ParseGeometry()
{
  Match(AOFF_GEOMETRY);
  Match(AOFF_INDEXED_POLY);
  Match(AOFF_FFF);
  std::unique_ptr<char[]> name(LexWord());
  entry_ref ref = ResolveSibling(name.get(), "ParserAoff::ParseGeometry");
  Trace() << "geometry in " << name.get() << '/' << ref.name << QEVbufferEol;
  RunSubParser<ParserGeom>(ref);
}

void ParserAoff::ParseColors()
{
  Match(AOFF_POLYGON_COLORS);
  if (Peek(AOFF_DEFAULT)) {
    SetDefaultColor();
    return;
  }
  // Both words name the same files: the file's first line tells its form.
  if (!Peek(AOFF_GENERIC) && !Peek(AOFF_INDEXED))
    GenerateMismatchToken("ParserAoff::ParseColors", AOFF_INDEXED, GetToken());
  // Takes whichever of the two words was found.
  Match(GetToken());
  Match(AOFF_FFF);
  std::unique_ptr<char[]> name(LexWord());
  entry_ref ref = ResolveSibling(name.get(), "ParserAoff::ParseColors");
  Trace() << "colors in " << name.get() << '/' << ref.name << QEVbufferEol;
  RunSubParser<ParserIpcol>(ref);
}

void ParserAoff::SetDefaultColor()
{
  Match(AOFF_DEFAULT);
  Match(AOFF_FFF);
  pSpectra color;
  LexFloat(color.r);
  LexFloat(color.g);
  LexFloat(color.b);
  pMaterial* material = scene->materials[scene->materials.Search(kAoffDefaultMaterial)];
  // The material is changed in place, so faces that already point to it take the new colour too.
  material->SetAmbientAndDiffuse(color);
  material->specular.Set(0.7f, 0.7f, 0.7f);
  material->shininess = 60.0f;
  Trace() << "color by default: ";
  Output(Trace(), material->diffuse);
  Trace() << QEVbufferEol;
}

void ParserAoff::ParseVertexOrder()
{
  Match(AOFF_VERTEX_ORDER);
  Match(AOFF_DEFAULT);
  Match(AOFF_S);
  if (Peek(AOFF_CLOCKWISE)) {
    Match(AOFF_CLOCKWISE);
    fClockwise = true;
  } else {
    Match(AOFF_COUNTER_CLOCKWISE);
    fClockwise = false;
  }
}
