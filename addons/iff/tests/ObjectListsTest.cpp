/*
 * Runs the ObjectLists edits on objects built in memory and checks what remains in their lists.
 * The face tests share the Scene fixture, whose object has three vertices, so its valid indices
 * are 0 to 2. The line test builds its own object, because segments index linePoints and not
 * vertices. Where DropIndicesOutside is called, the trace text is checked as well.
 */
#include "addons/iff/ObjectLists.h"

#include "lib/sorvane/Sorvane.h"
#include "qev/QEVtextBufferedOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A scene with one object of three vertices and the given triangles.
struct Scene {
  std::unique_ptr<pScene> scene{new pScene("s", 1, 1, 1, 1, 1, 1)};
  pMaterial material{"m"};
  pObject* object = new pObject("tri", 4, 4, 4, 4);

  Scene(std::initializer_list<std::array<long, 3>> faces)
  {
    scene->objects.AddItem(object);
    for (int i = 0; i < 3; i++)
      object->vertices->AddItem(pPoint3(float(i), 0, 0));
    for (const auto& f : faces)
      object->faces.AddItem(new pFace(&material, f[0], f[1], f[2]));
  }
};

TEST(ObjectLists, FacesOutsideTheVerticesAreDroppedTheOthersKeepTheirOrder)
{
  // The second face names vertex 3 and the fourth -1. The survivors start with 0 and 2, so their
  // first indices show the order.
  Scene s({{0, 1, 2}, {0, 1, 3}, {2, 1, 0}, {-1, 0, 1}});
  QEVtextBufferedOutput trace(64, QEV_OUTPUT_KEEP);
  ObjectLists::DropIndicesOutside(*s.scene, trace);
  ASSERT_EQ(s.object->faces.CountItems(), 2);
  EXPECT_EQ((*s.object->faces[0])[0], 0);
  EXPECT_EQ((*s.object->faces[1])[0], 2);
  std::unique_ptr<char[]> text(trace.Detach());
  EXPECT_STREQ(text.get(), "object 'tri': 2 faces dropped, a vertex index beyond its 3 vertices\n");
}

TEST(ObjectLists, ACleanObjectIsLeftAndTracesNothing)
{
  Scene s({{0, 1, 2}});
  QEVtextBufferedOutput trace(64, QEV_OUTPUT_KEEP);
  ObjectLists::DropIndicesOutside(*s.scene, trace);
  EXPECT_EQ(s.object->faces.CountItems(), 1);
  std::unique_ptr<char[]> text(trace.Detach());
  // Either a null buffer or an empty string counts as no trace.
  EXPECT_TRUE(text == nullptr || text[0] == '\0');
}

TEST(ObjectLists, LinesOutsideTheLinePointsAreDropped)
{
  pObject object("lines");
  object.linePoints.SetAlloc(2, 0);
  object.linePoints.AddItem(pPoint3(0, 0, 0));
  object.linePoints.AddItem(pPoint3(1, 0, 0));
  object.lines.SetAlloc(3, 0);
  object.lines.AddItem(pSegment(0, 1));
  // Index 2 is one past the two line points, so this segment goes and (1, 0) moves up to position
  // 1.
  object.lines.AddItem(pSegment(1, 2));
  object.lines.AddItem(pSegment(1, 0));
  EXPECT_EQ(ObjectLists::DropLinesOutside(object), 1);
  ASSERT_EQ(object.lines.CountItems(), 2);
  EXPECT_EQ(object.lines[1].first, 1);
}

TEST(ObjectLists, ResetFacesDeletesThemAndSizesTheList)
{
  Scene s({{0, 1, 2}, {2, 1, 0}});
  // Both faces are valid, yet the reset removes them.
  ObjectLists::ResetFaces(*s.object, 8, 8);
  EXPECT_EQ(s.object->faces.CountItems(), 0);
}

}  // namespace
