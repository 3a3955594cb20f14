#pragma once

#include "platform/support/SupportDefs.h"

class QEVtextBufferedOutput;
class pObject;
class pScene;

// Edits of an object's lists that the binary readers share, so that no
// index read from a file reaches a scene unchecked.
class ObjectLists {
public:
  // Deletes the faces the object holds and gives its face list room for
  // `initial` faces growing by `step`.
  static void ResetFaces(pObject& object, long initial, long step);
  // Removes the faces with a vertex index outside the object's vertices;
  // returns how many.
  static int32 DropFacesOutside(pObject& object);
  // Removes the segments with an end outside the object's line points.
  static int32 DropLinesOutside(pObject& object);
  // Both, for every object of the scene, with a trace line for each object
  // that lost something.
  static void DropIndicesOutside(pScene& scene, QEVtextBufferedOutput& trace);
};
