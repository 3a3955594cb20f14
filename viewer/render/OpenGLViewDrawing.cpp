// The OpenGL side of the 3-D view: state from the render options, lights,
// and the drawing passes. Everything here runs with the GL context locked.
#define GL_GLEXT_PROTOTYPES
#include "viewer/render/OpenGLView.h"

#include "viewer/render/Frustum.h"
#include "viewer/render/RenderModes.h"
#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pScene.h"
#include "lib/sorvane/pSpotlight.h"
#include "platform/support/Autolock.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>

namespace {

void light_colour(GLenum light, GLenum what, const pSpectra& c)
{
  GLfloat rgba[4] = {c.r, c.g, c.b, 1.0f};
  glLightfv(light, what, rgba);
}

// Flat lit faces are lit by their own normals: OpenGL would take one
// corner's vertex normal for the whole face.
FaceNormals normals_for(const RenderModes& modes)
{
  bool lit = !(modes.lighting & RenderModes::kLightingOff);
  return lit && modes.shading == RenderModes::kFlat ? FaceNormals::kFace : FaceNormals::kVertex;
}

// Dots and lines carry neither colour nor normals: white and unlit, whatever
// the materials, so they neither take the colour the faces drawn before them
// left nor go dark with lighting on.
template <typename Draw>
void draw_plain(Draw draw)
{
  GLboolean lit = glIsEnabled(GL_LIGHTING);
  if (lit)
    glDisable(GL_LIGHTING);
  glColor4ub(255, 255, 255, 0);
  draw();
  if (lit)
    glEnable(GL_LIGHTING);
}

}  // namespace

void OpenGLView::ClearBuffers()
{
  glClearColor(clearColour->r, clearColour->g, clearColour->b, 1.0f);
  glClearDepth(1.0);
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  if (modes != nullptr && modes->zBuffer == RenderModes::kZBufferOn)
    buffers |= GL_DEPTH_BUFFER_BIT;
  glClear(buffers);
}

// Sets only the options that changed since they were last given to OpenGL.
bool OpenGLView::ApplyRenderModes()
{
  if (scene == nullptr || modes == nullptr)
    return false;
  bool changed = false;
  if (modes->projection != modes->appliedProjection) {
    SetProjection(1.0f);
    changed = true;
  }
  if (modes->frontFaces != modes->appliedFrontFaces
      || modes->backFaces != modes->appliedBackFaces) {
    glPolygonMode(GL_FRONT, modes->frontFaces == RenderModes::kFilled ? GL_FILL : GL_LINE);
    glPolygonMode(GL_BACK, modes->backFaces == RenderModes::kFilled ? GL_FILL : GL_LINE);
    changed = true;
  }
  if (modes->shading != modes->appliedShading) {
    glShadeModel(modes->shading == RenderModes::kFlat ? GL_FLAT : GL_SMOOTH);
    changed = true;
  }
  if (modes->culling != modes->appliedCulling) {
    if (modes->culling == RenderModes::kCullOff) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(modes->culling == RenderModes::kCullClockwise ? GL_BACK : GL_FRONT);
    }
    changed = true;
  }
  if (modes->zBuffer != modes->appliedZBuffer) {
    if (modes->zBuffer == RenderModes::kZBufferOff) {
      glDisable(GL_DEPTH_TEST);
    } else {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    }
    changed = true;
  }
  if (modes->lighting != modes->appliedLighting) {
    ApplyLighting();
    changed = true;
  }
  changed = changed || modes->transparency != modes->appliedTransparency
            || modes->reserved1 != modes->appliedReserved1
            || modes->reserved2 != modes->appliedReserved2;
  modes->MarkApplied();
  return changed;
}

void OpenGLView::ApplyLighting()
{
  if (modes->lighting & RenderModes::kLightingOff) {
    glDisable(GL_LIGHTING);
    return;
  }
  glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER,
                (modes->lighting & RenderModes::kLocalViewer) ? 1.0f : 0.0f);
  glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, (modes->lighting & RenderModes::kTwoSides) ? 1.0f : 0.0f);
  if (BAutolock lock(scene); lock.IsLocked()) {
    int32 count = std::min(maxLights, scene->lights.CountItems());
    for (int32 i = 0; i < count; i++) {
      pLight* light = scene->lights[i];
      if (light != nullptr && light->IsOn())
        glEnable(GL_LIGHT0 + i);
    }
  }
  if (fHeadlight)
    glEnable(GL_LIGHT0);
  glEnable(GL_LIGHTING);
}

// Leaves the matrix mode at projection.
void OpenGLView::SetProjection(float a)
{
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (modes == nullptr)
    return;
  if (modes->projection == RenderModes::kPerspective) {
    gluPerspective(60.0, 1.0 / heightToWidth, 0.15, 120.0);
    return;
  }
  float r = heightToWidth;
  float far = 4 * depth;
  a *= kFrameMargin;
  if (r < 1)
    glOrtho(-a / r, a / r, -a, a, -1.0, far);
  else
    glOrtho(-a, a, -a * r, a * r, -1.0, far);
}

// Every light gets its whole state, so that nothing of the world shown
// before stays on it; the positions follow at each pass (PlaceLights).
void OpenGLView::SetupLights()
{
  for (int32 i = 0; i < maxLights; i++)
    ResetLight(GL_LIGHT0 + i);
  fHeadlight = false;
  bool anyOn = false;
  {
    BAutolock lock(scene);
    if (!lock.IsLocked())
      return;
    GLfloat ambient[4] = {scene->ambientLight.r, scene->ambientLight.g, scene->ambientLight.b,
                          1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    int32 count = std::min(maxLights, scene->lights.CountItems());
    for (int32 i = 0; i < count; i++) {
      const pLight* l = scene->lights[i];
      if (l != nullptr) {
        SetupLight(GL_LIGHT0 + i, *l);
        anyOn = anyOn || l->IsOn();
      }
    }
  }
  if (!anyOn && maxLights > 0) {
    fHeadlight = true;
    light_colour(GL_LIGHT0, GL_DIFFUSE, pSpectra(1, 1, 1));
    glEnable(GL_LIGHT0);
  }
}

// OpenGL's own defaults for a light other than light 0: black, unattenuated,
// no spot, off.
void OpenGLView::ResetLight(uint32 light)
{
  pSpectra black(0, 0, 0);
  light_colour(light, GL_AMBIENT, black);
  light_colour(light, GL_DIFFUSE, black);
  light_colour(light, GL_SPECULAR, black);
  GLfloat position[4] = {0, 0, 1, 0};
  glLightfv(light, GL_POSITION, position);
  GLfloat down[3] = {0, 0, -1};
  glLightfv(light, GL_SPOT_DIRECTION, down);
  glLightf(light, GL_SPOT_EXPONENT, 0);
  glLightf(light, GL_SPOT_CUTOFF, 180);
  glLightf(light, GL_CONSTANT_ATTENUATION, 1);
  glLightf(light, GL_LINEAR_ATTENUATION, 0);
  glLightf(light, GL_QUADRATIC_ATTENUATION, 0);
  glDisable(light);
}

void OpenGLView::SetupLight(uint32 light, const pLight& l)
{
  light_colour(light, GL_SPECULAR, l.specular);
  light_colour(light, GL_DIFFUSE, l.diffuse);
  light_colour(light, GL_AMBIENT, l.ambient);
  glLightf(light, GL_CONSTANT_ATTENUATION, l.constantAttenuation);
  glLightf(light, GL_LINEAR_ATTENUATION, l.linearAttenuation);
  glLightf(light, GL_QUADRATIC_ATTENUATION, l.quadraticAttenuation);
  if (l.IsSpotlight()) {
    const pSpotlight& spot = static_cast<const pSpotlight&>(l);
    glLightf(light, GL_SPOT_EXPONENT, spot.exponent);
    glLightf(light, GL_SPOT_CUTOFF, spot.cutoff);
  }
  if (l.IsOn())
    glEnable(light);
}

// With the model-view matrix at the camera: positions and spot directions
// are in the scene's terms, so the lights stay where the file put them while
// the camera turns. The headlight sits at the eye, shining along the view.
void OpenGLView::PlaceLights()
{
  if (fHeadlight) {
    glPushMatrix();
    glLoadIdentity();
    GLfloat eye[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, eye);
    glPopMatrix();
    return;
  }
  int32 count = std::min(maxLights, scene->lights.CountItems());
  for (int32 i = 0; i < count; i++) {
    const pLight* l = scene->lights[i];
    if (l == nullptr)
      continue;
    if (l->IsPositional()) {
      const pPoint3& p = static_cast<const pPositionalLight*>(l)->position;
      GLfloat position[4] = {p.x, p.y, p.z, 1.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
    } else if (l->IsDirectional()) {
      const pVector3& d = static_cast<const pDirectionalLight*>(l)->direction;
      GLfloat position[4] = {d.x, d.y, d.z, 0.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
    }
    if (l->IsSpotlight()) {
      const pVector3& d = static_cast<const pSpotlight*>(l)->direction;
      GLfloat direction[3] = {d.x, d.y, d.z};
      glLightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, direction);
    }
  }
}

// All opaque faces of the scene are drawn before any transparent one.
void OpenGLView::RenderScene()
{
  if (modes == nullptr)
    return;
  BAutolock lock(scene);
  if (!lock.IsLocked())
    return;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  viewSys->BuildMatrix();
  glLoadMatrixf(viewSys->GetMatrix());
  PlaceLights();
  Frustum view = Frustum::Current();
  int32 count = scene->objects.CountItems();
  if (modes->frontFaces == RenderModes::kDots) {
    for (int32 i = 0; i < count; i++)
      DrawDots(i);
  } else if (modes->transparency == RenderModes::kTransparencyOff) {
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kAll, view);
  } else {
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kOpaque, view);
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kTransparent, view);
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glPopMatrix();
}

void OpenGLView::DrawDots(int32 index)
{
  if (scene->objects[index] == nullptr)
    return;
  ObjectGeometry& object = fGeometry.Find(*scene, index);
  glPushMatrix();
  draw_plain([&] { object.DrawDots(); });
  glPopMatrix();
}

// Transparent faces add their colour weighted by their opacity, leave the
// depth buffer alone and show both sides; culling comes back as it was.
void OpenGLView::DrawObject(int32 index, FacePass pass, const Frustum& view)
{
  const pObject* source = scene->objects[index];
  if (source == nullptr)
    return;
  ObjectGeometry& object = fGeometry.Find(*scene, index, normals_for(*modes));
  glPushMatrix();
  draw_plain([&] { object.DrawDotsAndLines(); });
  bool blended = pass == FacePass::kTransparent && object.HasFaces(pass);
  GLboolean culled = GL_FALSE;
  if (blended) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    culled = glIsEnabled(GL_CULL_FACE);
    glDisable(GL_CULL_FACE);
  }
  object.DrawFaces(*source, pass, &view);
  if (blended) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (culled)
      glEnable(GL_CULL_FACE);
  }
  glPopMatrix();
}
