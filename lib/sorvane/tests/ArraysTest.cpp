/*
 * GoogleTest checks of the library's lists: how capacity grows, when a list counts as allocated,
 * what a search returns and who deletes the items. Value lists, owning pointer lists and the face
 * list are each filled past their initial capacity, since growth is where items could be lost or
 * damaged. Each test builds its own lists; only the deletion counter is shared, and the test that
 * uses it resets it first.
 */
#include "SorvaneTestSupport.h"

#include <cmath>

namespace {

// Counts destructor runs, which makes deletions by a list visible to a test.
struct Counted {
  static int deleted;
  ~Counted() { deleted++; }
};
int Counted::deleted = 0;

}  // namespace

TEST(Arrays, LinearGrowthCapacities)
{
  SorvanePtrArray<Counted*> pointers(2, 3);
  pPointsArray points(2, 3);
  // Starting at 2 with step 3, the third append raises the capacity to 5 and the sixth to 8; the
  // others find room.
  int32 expected[] = {2, 2, 5, 5, 5, 8, 8};
  pPoint3 p(0, 0, 0);
  for (int i = 0; i < 7; i++) {
    pointers.AddItem(nullptr);
    points.AddItem(p);
    EXPECT_EQ(pointers.Capacity(), expected[i]) << "after append " << i + 1;
    EXPECT_EQ(points.Capacity(), expected[i]) << "after append " << i + 1;
  }
  EXPECT_EQ(points.CountItems(), 7);
}

TEST(Arrays, ZeroGrowStepStillGrowsAndKeepsValues)
{
  // With a step of 0, adding the step would never make room, so the list has to grow by some other
  // amount; the test fixes only that it does.
  pPointsArray points(2, 0);
  SorvanePtrArrayBase pointers(0, 0);
  static int slots[1000];
  for (int i = 0; i < 1000; i++) {
    points.AddItem(pPoint3(float(i), 0, 0));
    pointers.AddItem(&slots[i]);
  }
  ASSERT_EQ(points.CountItems(), 1000);
  EXPECT_GE(points.Capacity(), 1000);
  for (int i = 0; i < 1000; i++) {
    ASSERT_EQ(points[i].x, float(i));
    ASSERT_EQ(pointers[i], &slots[i]);
  }
  pPointsArray unallocated;
  EXPECT_FALSE(unallocated.IsAllocated());
  unallocated.AddItem(pPoint3(1, 2, 3));
  EXPECT_EQ(unallocated[0], pPoint3(1, 2, 3));
}

TEST(Arrays, AppendingOwnItemWhileFull)
{
  pPointsArray points(1, 1);
  points.AddItem(pPoint3(1, 2, 3));
  for (int i = 0; i < 100; i++)
    points.AddItem(points[points.CountItems() - 1]);
  for (int i = 0; i < points.CountItems(); i++)
    ASSERT_EQ(points[i], pPoint3(1, 2, 3));
}

TEST(Arrays, AllocationState)
{
  pVectorsArray v;
  EXPECT_FALSE(v.IsAllocated());
  // An initial capacity of 0 still counts as allocated, which sets this state apart from a
  // default-constructed list.
  v.SetAlloc(0, 4);
  EXPECT_TRUE(v.IsAllocated());
  v.AddItem(pVector3(1, 1, 1));
  v.DelAlloc();
  EXPECT_FALSE(v.IsAllocated());
  EXPECT_EQ(v.CountItems(), 0);
  EXPECT_EQ(v.Capacity(), 0);
  EXPECT_EQ(v.GrowStep(), 0);
  SorvanePtrArrayBase b(4, 2);
  b.GrowForItems(10);
  // The request is added to the present capacity, 4 + 10, even though the list is empty and its
  // step is 2.
  EXPECT_EQ(b.Capacity(), 14);
  b.GrowForItems(0);
  EXPECT_EQ(b.Capacity(), 14);
}

TEST(Arrays, SearchFindsLowestIndex)
{
  pMaterialsArray materials(2, 2);
  EXPECT_EQ(materials.Search("a"), -1);
  EXPECT_EQ(materials.Search(pSpectra(0.6f, 0.6f, 0.6f)), -1);
  materials.AddItem(new pMaterial("a"));
  materials.AddItem(new pMaterial("b"));
  materials.AddItem(new pMaterial("b"));
  EXPECT_EQ(materials.Search("b"), 1);
  EXPECT_EQ(materials.Search("B"), -1);
  materials[2]->diffuse.Set(0.25f, 0.5f, 0.75f);
  EXPECT_EQ(materials.Search(pSpectra(0.25f, 0.5f, 0.75f)), 2);
  // The next float above 0.75 must miss, so colours are compared exactly, without a tolerance.
  EXPECT_EQ(materials.Search(pSpectra(0.25f, 0.5f, std::nextafter(0.75f, 1.0f))), -1);
  // Relies on a new material having a diffuse colour of 0.6 in each component; the first two both
  // match and the lower index wins.
  EXPECT_EQ(materials.Search(pSpectra(0.6f, 0.6f, 0.6f)), 0);

  pLightsArray lights(1, 1);
  lights.AddItem(new pLight("sun"));
  EXPECT_EQ(lights.Search("sun"), 0);
  EXPECT_EQ(lights.Search("moon"), -1);
  pObjectsArray objects(1, 1);
  objects.AddItem(new pObject("x"));
  objects.AddItem(new pObject("x"));
  EXPECT_EQ(objects.Search("x"), 0);

  pPointsArray points(4, 4);
  points.AddItem(pPoint3(1, 1, 1));
  points.AddItem(pPoint3(0, 0, 0));
  points.AddItem(pPoint3(-0.0f, 0, 0));
  // Negative zero equals positive zero, so index 1 matches first; a comparison of raw bytes would
  // give 2.
  EXPECT_EQ(points.Search(pPoint3(-0.0f, 0, 0)), 1);
  EXPECT_EQ(points.Search(pPoint3(2, 2, 2)), -1);
}

TEST(Arrays, ClearItemsGivesItemsAway)
{
  Counted::deleted = 0;
  Counted* items[3] = {new Counted, new Counted, new Counted};
  {
    // The inner scope makes the list's destructor run before the counter is read. As nothing is
    // deleted in the first two blocks, the same three items serve again in the next.
    SorvanePtrArray<Counted*> owner(2, 2);
    for (Counted* c : items)
      owner.AddItem(c);
    owner.ClearItems();
    EXPECT_EQ(owner.CountItems(), 3);
    for (int i = 0; i < 3; i++)
      EXPECT_EQ(owner[i], nullptr);
  }
  EXPECT_EQ(Counted::deleted, 0);
  {
    SorvanePtrArray<Counted*> owner(2, 2);
    for (Counted* c : items)
      owner.AddItem(c);
    // Dropping the pointers deletes nothing either.
    owner.SetAlloc(1, 1);
    EXPECT_EQ(owner.CountItems(), 0);
  }
  EXPECT_EQ(Counted::deleted, 0);
  {
    SorvanePtrArray<Counted*> owner(2, 2);
    for (Counted* c : items)
      owner.AddItem(c);
    // The list gives up slot 1, so its destructor deletes items 0 and 2 only, and the null it also
    // holds adds nothing to the count. Item 1 is left for the test to delete.
    owner.ClearItem(1);
    owner.AddItem(nullptr);
  }
  EXPECT_EQ(Counted::deleted, 2);
  delete items[1];
}

namespace {

std::vector<int32> CornersOf(const pFace& f)
{
  return std::vector<int32>(f.Indices(), f.Indices() + f.CountVertices());
}

}  // namespace

// The face list holds its faces in one block: faces handed over by pointer,
// by value, or taken from the list itself while it grows keep their corners,
// polygons beyond four corners included.
TEST(Arrays, FaceListKeepsFacesThroughGrowth)
{
  // Faces point to their material, so it is declared before the list and outlives it.
  pMaterial m("m");
  const int32 six[] = {5, 4, 3, 2, 1, 0};
  pFacesArray faces(1, 1);
  faces.AddItem(new pFace(&m, 6, six));
  faces.AddItem(pFace(&m, 0, 1, 2));
  for (int i = 0; i < 50; i++) {
    faces.AddItem(*faces[0]);
    // Index 1 + 2 * i is the newest triangle: 1 is moved to 3, then 3 to 5, and finally 99 to 101.
    // The odd slots in between are moved from, so only the last is checked.
    faces.AddItem(std::move(*faces[1 + 2 * i]));
  }
  ASSERT_EQ(faces.CountItems(), 102);
  EXPECT_EQ(CornersOf(*faces[0]), std::vector<int32>(six, six + 6));
  EXPECT_EQ(CornersOf(*faces[100]), std::vector<int32>(six, six + 6));
  EXPECT_EQ(CornersOf(*faces[101]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(faces[101]->material, &m);
}

TEST(Arrays, FaceListRemovesInOrderAndDropsOnSetAlloc)
{
  pMaterial m("m");
  const int32 five[] = {0, 1, 2, 3, 4};
  pFacesArray faces(4, 4);
  for (int32 i = 0; i < 6; i++) {
    if (i % 2 == 0)
      faces.AddItem(pFace(&m, i, i, i));
    else
      faces.AddItem(pFace(&m, 5, five));
  }
  std::vector<int32> seen;
  // The predicate must see each face once, in order, under its index from before the removal.
  // Dropping 0, 3 and 4 leaves the old faces 1, 2 and 5: a pentagon, the triangle (2, 2, 2) and a
  // pentagon.
  int32 removed = faces.RemoveIf([&](const pFace&, int32 i) {
    seen.push_back(i);
    return i == 0 || i == 3 || i == 4;
  });
  EXPECT_EQ(removed, 3);
  EXPECT_EQ(seen, (std::vector<int32>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(faces.CountItems(), 3);
  EXPECT_EQ(faces[0]->CountVertices(), 5);
  EXPECT_EQ(CornersOf(*faces[1]), (std::vector<int32>{2, 2, 2}));
  EXPECT_EQ(CornersOf(*faces[2]), std::vector<int32>(five, five + 5));
  faces.SetAlloc(2, 0);
  EXPECT_EQ(faces.CountItems(), 0);
  EXPECT_TRUE(faces.IsAllocated());
}
