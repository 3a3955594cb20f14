#pragma once

#include "lib/sorvane/FloatColor.h"
#include "lib/sorvane/pBox.h"
#include "lib/sorvane/pLightsArray.h"
#include "lib/sorvane/pMaterialsArray.h"
#include "lib/sorvane/pObjectsArray.h"
#include "lib/sorvane/pSphere.h"
#include "lib/sorvane/pViewSys.h"
#include "platform/support/Locker.h"

#include <limits>

class SorvaneProgress;

// The whole model a reader builds and the viewer shows. The library takes
// no lock itself: once a scene is shown, every thread that reads or changes
// it brackets the access with Lock and Unlock.
//
// The operations taking `progress` report to it, when it is not null,
// `from` first, then values rising in equal steps per object towards `to`.
class pScene {
public:
  // The bounding sphere of the data as read, kept by Preprocess.
  pSphere unnormalizedSphere;
  char* name;
  pSpectra background;
  // The file gives the background colour; without, a viewer may set the
  // model off its own way.
  bool backgroundGiven = false;
  pBox box;
  pSphere sphere;
  pSpectra ambientLight;
  pViewSys view;
  // The camera the file describes, moved and scaled with the scene, when it
  // gives one; `view` is the camera in use.
  bool hasFileView = false;
  pViewSys fileView;
  pLightsArray lights;
  pMaterialsArray materials;
  pObjectsArray objects;

  // The (initial, step) pairs of the lights, materials and objects lists.
  pScene(const char* name, long lightInitial, long lightStep, long materialInitial,
         long materialStep, long objectInitial, long objectStep);
  ~pScene();

  pScene(const pScene&) = delete;
  pScene& operator=(const pScene&) = delete;

  bool Lock() { return fLock.Lock(); }
  void Unlock() { fLock.Unlock(); }

  void SetMaterialCounts();
  void SetNormals(SorvaneProgress* progress, float from, float to);
  void SetBounds(SorvaneProgress* progress, float from, float to);
  void MoveTo(const pPoint3& center, SorvaneProgress* progress, float from, float to);
  // Leaves the scene unscaled when its bounding sphere has no radius.
  void ScaleTo(float radius, SorvaneProgress* progress, float from, float to);
  void NormalizeTo(const pSphere& target, SorvaneProgress* progress, float from, float to);
  // Material counts, normals, bounds, and the fit into `target` (none when
  // null), in five equal slices of the progress range.
  void Preprocess(const pSphere* target, SorvaneProgress* progress, float from, float to);

  // Drops the faces, dots and lines that use a vertex or point that is no
  // finite number (or has a coordinate beyond `reach`), and moves such
  // points onto `onto`, else onto a finite one of their list; returns how
  // many went.
  int32 DropNonFiniteVertices(float reach = std::numeric_limits<float>::infinity(),
                              const pPoint3* onto = nullptr);

  bool IsNormalized() const;
  // Undoes the fit of Preprocess: back to the unnormalised sphere.
  void Unnormalize();
  void ReverseFaces();
  bool HasTransparentFaces() const;
  void SetDefaultView();
  // Takes over the other scene's materials and objects, appended after this
  // scene's; its lights stay with it. The caller deletes the other scene.
  void Merge(pScene* other);

private:
  // After SetBounds: the bounds of the bulk when a few points lie far out.
  bool FitBoundsToBulk();

  void ClearMaterialCounts();
  void SetNormals(SorvaneProgress* progress, float from, float to, bool countMaterials);
  float ScaleFactor(float radius) const;
  void ScaleBy(float f, SorvaneProgress* progress, float from, float to);
  void MoveBy(const pVector3& t, SorvaneProgress* progress, float from, float to);

  BLocker fLock;
};
