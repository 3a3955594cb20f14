// The camera presets: the six sides and the isometric view.
#include "viewer/render/OpenGLView.h"

#include "lib/sorvane/pScene.h"

#include <cmath>

bool OpenGLView::ShowFrom(CameraPreset preset)
{
  if (scene == nullptr)
    return false;
  return TurnCamera([&](pViewSys& camera) {
    if (preset == kWhole) {
      Frame(camera, scene);
      return;
    }
    float d = FramingDistance(scene);
    const pPoint3& c = scene->sphere.center;
    // The default camera looks from -z; the others follow from it.
    float k = d / std::sqrt(3.0f);
    pPoint3 eye = c;
    switch (preset) {
      case kFront:
        eye.z -= d;
        break;
      case kBack:
        eye.z += d;
        break;
      case kLeft:
        eye.x -= d;
        break;
      case kRight:
        eye.x += d;
        break;
      case kTop:
        eye.y += d;
        break;
      case kBottom:
        eye.y -= d;
        break;
      case kIsometric:
        eye = pPoint3(c.x + k, c.y + k, c.z - k);
        break;
      case kWhole:
        break;
    }
    camera.SetTo(eye, c, 0);
  });
}
