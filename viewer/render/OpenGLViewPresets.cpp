// The camera presets: the six sides and the isometric view.
#include "viewer/render/OpenGLView.h"

#include "lib/sorvane/pScene.h"

#include <cmath>

namespace {

// Where the eye is from the centre, by preset; the default camera looks
// from -z, the front.
// clang-format off
const float kFrom[][3] = {
    {0, 0, -1},  // front
    {0, 0, 1},   // back
    {-1, 0, 0},  // left
    {1, 0, 0},   // right
    {0, 1, 0},   // top
    {0, -1, 0},  // bottom
    {1, 1, -1},  // isometric: above, right and in front
};
// clang-format on

}  // namespace

bool OpenGLView::ShowFrom(CameraPreset preset)
{
  if (scene == nullptr || preset < kFront || preset > kWhole)
    return false;
  return TurnCamera([&](pViewSys& camera) {
    if (preset == kWhole) {
      Frame(camera, scene);
      return;
    }
    const float* from = kFrom[preset];
    const pPoint3& c = scene->sphere.center;
    camera.SetTo(pPoint3(c.x + from[0], c.y + from[1], c.z + from[2]), c, 0);
    // The distance that fits the model's picture from there.
    FitToModel(camera, scene);
  });
}
