/*
 * Checks the text that SorvaneParser::Output writes for scenes, objects, lights, materials, faces
 * and small values. Most tests build an item, write it to a StringOutput and compare the text
 * exactly, so blanks and line ends count as well. The larger scene is built once through the
 * parser's own builders, preprocessed, and compared with stored files under three sets of flags.
 */
#include "SorvaneTestSupport.h"

#include "qev/QEVtextBufferedOutput.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#ifndef SORVANE_GOLDEN_DIR
#error "SORVANE_GOLDEN_DIR names the folder of the expected traces"
#endif

namespace {

class StringOutput : public QEVtextBufferedOutput {
public:
  // The second argument is 0 where the discarding stream in the last test passes
  // QEV_OUTPUT_DISCARD, so the text is kept for String().
  StringOutput() : QEVtextBufferedOutput(64, 0, 0) {}
};

std::string Trace(const pScene* scene, uint32 flags)
{
  StringOutput out;
  SorvaneParser::Output(out, scene, flags);
  // The return type makes a copy of the text before out, which holds it, goes away.
  return out.String();
}

// Two lights, two materials and two objects, the second drawn on the first
// one's vertices, plus dots and a segment; preprocessed as a reader does.
pScene* GoldenScene()
{
  TestParser parser;
  parser.scene = new pScene("golden.nff", 2, 2, 16, 16, 16, 16);
  pMaterial* red = parser.NewMaterial("red", pSpectra(1, 0, 0));
  pMaterial* glass = parser.NewMaterial("glass", 0.5f, pSpectra(0, 0, 0.25f), 10);
  pDirectionalLight* sun = parser.NewDirectionalLight("sun", pVector3(-0.5f, 0.5f, 0.8f));
  sun->SetAmbientAndDiffuse(pSpectra(1, 1, 1));
  pSpotlight* spot = parser.NewSpotlight("spot", pPoint3(0, 4, 0), pVector3(0, -1, 0), 2, 30);
  spot->SetAttenuation(1, 0.5f, 0.25f);

  pObject* base = parser.NewObject("base", 4, 4, 2, 2);
  pPoint3 corners[] = {pPoint3(0, 0, 0), pPoint3(2, 0, 0), pPoint3(2, 2, 0), pPoint3(0, 2, 0)};
  for (const pPoint3& p : corners)
    parser.NewVertex(base, p);
  base->faces.AddItem(new pFace(red, 0, 1, 2, 3));
  base->linePoints.SetAlloc(2, 2);
  base->linePoints.AddItem(pPoint3(0, 0, 1));
  base->linePoints.AddItem(pPoint3(2, 2, 1));
  base->dots.SetAlloc(2, 2);
  base->dots.AddItem(1);
  base->lines.SetAlloc(1, 1);
  base->lines.AddItem(pSegment(0, 1));

  // Built on base's lists, so it adds no vertices of its own and its face indices refer to base's
  // corners.
  pObject* lid = parser.NewObject("lid", base->vertices, base->normals);
  lid->faces.SetAlloc(1, 1);
  lid->faces.AddItem(new pFace(glass, 0, 2, 1));
  lid->transform.Translate(4, 0, -2);

  pSphere unit(pPoint3(0, 0, 0), 1);
  parser.scene->Preprocess(&unit, nullptr, 0, 1);
  pScene* scene = parser.scene;
  // The scene is detached before the parser goes out of scope, because the caller owns it and
  // deletes it.
  parser.scene = nullptr;
  return scene;
}

// A file that cannot be opened gives an empty string, so a missing golden file shows up as a
// failed comparison that prints the trace.
std::string ReadFile(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(Trace, GoldenScenes)
{
  std::unique_ptr<pScene> scene(GoldenScene());
  // Being set is what counts; even an empty value turns updating on.
  bool update = std::getenv("VELURN_GOLDEN_UPDATE") != nullptr;
  // All three contain 4 + 8 + 32 = 44; 620 adds 64 and 512, and 110 adds 2 and 64.
  for (uint32 flags : {620u, 44u, 110u}) {
    std::string path = std::string(SORVANE_GOLDEN_DIR) + "/scene-" + std::to_string(flags) + ".txt";
    std::string text = Trace(scene.get(), flags);
    // The stream is a temporary that closes at the end of its statement, so the comparison below
    // already reads the new text.
    if (update)
      std::ofstream(path) << text;
    EXPECT_EQ(text, ReadFile(path)) << "flags " << flags;
  }
}

TEST(Trace, FlagsZeroWritesCountsOnly)
{
  pScene scene("empty", 1, 1, 1, 1, 1, 1);
  scene.lights.AddItem(new pLight("one"));
  EXPECT_EQ(Trace(&scene, 0),
            "scene 'empty'\n"
            "  ambient light: [0.2 0.2 0.2]\n"
            "  1 light\n"
            "  0 material\n"
            "  0 object\n"
            "done empty\n");
  // The bits 16 and 2048 add nothing on their own for this scene, not even the light's details.
  EXPECT_EQ(Trace(&scene, 16 | 2048), Trace(&scene, 0));
}

TEST(Trace, EmptyBlocksAndPlurals)
{
  pScene scene("s", 1, 1, 1, 1, 1, 1);
  scene.materials.AddItem(new pMaterial("a"));
  scene.materials.AddItem(new pMaterial("b"));
  std::string text = Trace(&scene, 4);
  // The scene writer uses the singular for 0 and 1 and the plural from 2 on, unlike the object
  // writer, which prints "0 vertices".
  EXPECT_NE(text.find("  0 light\n  2 materials\n"), std::string::npos) << text;
}

TEST(Trace, FaceWriter)
{
  // Declared before the face, which points to it, so that it outlives the face.
  pMaterial m("default material");
  pFace face(&m, 0, 1, 2);
  StringOutput out;
  SorvaneParser::Output(out, &face);
  EXPECT_STREQ(out.String(), "'default material': 0 1 2");
}

TEST(Trace, SpotlightPositionRunsIntoExponent)
{
  pSpotlight spot("s", pPoint3(0, 0, 0), pVector3(0, 0, 1), 1, 45);
  StringOutput out;
  SorvaneParser::Output(out, &spot);
  // The position ends without a line break, and the expected text holds the writer to that.
  EXPECT_EQ(std::string(out.String()),
            "spotlight: s\n"
            "  position: (0 0 0)exponent 1, cutoff 45\n"
            "  ambient = [0 0 0]\n"
            "  diffuse = [0 0 0]\n"
            "  specular = [0 0 0]\n"
            "  attenuation = 1, 0, 0\n");
}

TEST(Trace, SegmentsAndDots)
{
  pObject o("wire");
  o.linePoints.SetAlloc(4, 4);
  for (int i = 0; i < 4; i++)
    o.linePoints.AddItem(pPoint3(float(i), 0, 0));
  o.dots.SetAlloc(10, 0);
  // The dots run 0 1 2 3 0 1 2 3 0 1, so points repeat; the trace gives just their number.
  for (int i = 0; i < 10; i++)
    o.dots.AddItem(i % 4);
  o.lines.SetAlloc(3, 0);
  o.lines.AddItem(pSegment(0, 1));
  o.lines.AddItem(pSegment(1, 2));
  // Index 9 is beyond the four points; the writer has to name it instead of reading past the list.
  o.lines.AddItem(pSegment(2, 9));
  StringOutput out;
  SorvaneParser::Output(out, &o, 256);
  EXPECT_EQ(std::string(out.String()),
            "object 'wire'\n"
            "  4 stupid vertices\n"
            "  10 dots\n"
            "  3 lines\n"
            "    (0 0 0) -> (1 0 0)\n"
            "    (1 0 0) -> (2 0 0)\n"
            "    (2 0 0) -> (no point 9)\n"
            "  0 vertices\n"
            "  0 faces\n");
}

TEST(Trace, SilentStreamsGetNoBlocks)
{
  pScene scene("s", 1, 1, 1, 1, 1, 1);
  pObject object("o");
  pLight light("l");
  pMaterial material("m");
  pFace face(&material, 1, 2, 3);
  StringOutput out;
  // All bits are set in the flags below, so silence has to win over every block they ask for.
  out.SetSilent(true);
  SorvaneParser::Output(out, &scene, 0xffffffff);
  SorvaneParser::Output(out, &object, 0xffffffff);
  SorvaneParser::Output(out, &light);
  SorvaneParser::Output(out, &material);
  // Nothing written while silent may turn up once the stream is audible again.
  out.SetSilent(false);
  EXPECT_STREQ(out.String(), "");
  SorvaneParser::Output(out, pPoint3(1, 2, 3));
  SorvaneParser::Output(out, pColor(1, 2, 255));
  SorvaneParser::Output(out, pTexPoint(0, 0, 0, 1));
  SorvaneParser::Output(out, pSpectra4(0.5f, 0, 0, 1));
  SorvaneParser::Output(out, pColor4(0, 0, 0, 9));
  // The values follow one another without separators: round brackets for a point, square ones for
  // colours and spectra, braces for a texture point.
  EXPECT_STREQ(out.String(), "(1 2 3)[1 2 255]{0 0 0 1}[0.5 0 0 1][0 0 0 9]");

  QEVtextBufferedOutput discarding(64, QEV_OUTPUT_DISCARD, 0);
  SorvaneParser::Output(discarding, &scene, 0);
  // A discarding stream must not even count the characters.
  EXPECT_EQ(discarding.Length(), 0u);
}
