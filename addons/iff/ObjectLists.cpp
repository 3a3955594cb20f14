/*
 * Filters faces and line segments whose indices fall outside the points they refer to.
 * DropIndicesOutside runs both filters on each object of a scene, faces against its vertices and
 * lines against its linePoints, and traces the counts they return. Objects must have their points
 * filled in first, since the limits are the counts at the time of the call.
 */
#include "addons/iff/ObjectLists.h"

#include "lib/sorvane/Sorvane.h"
#include "qev/QEVtextBufferedOutput.h"

#include <vector>

namespace {

bool Inside(const pFace& face, int32 count)
{
  for (int32 i = 0; i < face.CountVertices(); i++) {
    // With 3 vertices the valid indices are 0 to 2, so both -1 and 3 fail.
    if (face[i] < 0 || face[i] >= count)
      return false;
  }
  return true;
}

bool Inside(const pSegment& segment, int32 count)
{
  return segment.first >= 0 && segment.first < count && segment.second >= 0
         && segment.second < count;
}

}  // namespace

void ObjectLists::ResetFaces(pObject& object, long initial, long step)
{
  object.faces.SetAlloc(initial, step);
}

int32 ObjectLists::DropFacesOutside(pObject& object)
{
  int32 count = object.CountVertices();
  return object.faces.RemoveIf([count](const pFace& face, int32) { return !Inside(face, count); });
}

int32 ObjectLists::DropLinesOutside(pObject& object)
{
  int32 count = object.linePoints.CountItems();
  // The good segments are copied out first, in order, because SetAlloc below empties the list.
  std::vector<pSegment> kept;
  for (int32 i = 0; i < object.lines.CountItems(); i++) {
    if (Inside(object.lines[i], count))
      kept.push_back(object.lines[i]);
  }
  int32 dropped = object.lines.CountItems() - int32(kept.size());
  if (dropped == 0)
    return 0;
  object.lines.SetAlloc(long(kept.size()), 0);
  for (const pSegment& segment : kept)
    object.lines.AddItem(segment);
  return dropped;
}

void ObjectLists::DropIndicesOutside(pScene& scene, QEVtextBufferedOutput& trace)
{
  for (int32 i = 0; i < scene.objects.CountItems(); i++) {
    pObject& object = *scene.objects[i];
    // A count of 0 is false, so an unchanged object adds no trace line.
    if (int32 faces = DropFacesOutside(object))
      trace << "object '" << object.name << "': " << faces
            << " faces dropped, a vertex index beyond its " << object.CountVertices() << " vertices"
            << QEVbufferEol;
    if (int32 lines = DropLinesOutside(object))
      trace << "object '" << object.name << "': " << lines << " lines dropped, an end beyond its "
            << object.linePoints.CountItems() << " line points" << QEVbufferEol;
  }
}
