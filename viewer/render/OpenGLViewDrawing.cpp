// The OpenGL side of the 3-D view: state from the render options, lights,
// and the drawing passes. Everything here runs with the GL context locked.
#define GL_GLEXT_PROTOTYPES
#include "viewer/render/OpenGLView.h"

#include "lib/sorvane/pDirectionalLight.h"
#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "lib/sorvane/pSpotlight.h"
#include "platform/support/Autolock.h"
#include "viewer/render/Frustum.h"
#include "viewer/render/RenderModes.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

void light_colour(GLenum light, GLenum what, const pSpectra& c)
{
  GLfloat rgba[4] = {c.r, c.g, c.b, 1.0f};
  glLightfv(light, what, rgba);
}

bool black(const pSpectra& c)
{
  return !(c.r > 0 || c.g > 0 || c.b > 0);
}

// What the shaders need to know of a light that is on; a spot of a cone
// OpenGL cannot draw lights all round, as OpenGL does.
LightingProgram::Light shader_light(const pLight& l)
{
  using Kind = LightingProgram::Kind;
  LightingProgram::Light light;
  light.kind = Kind::kDirectional;
  if (l.IsSpotlight() && static_cast<const pSpotlight&>(l).cutoff <= 90)
    light.kind = Kind::kSpot;
  else if (l.IsPositional())
    light.kind = Kind::kPositional;
  light.ambient = !black(l.ambient);
  light.specular = !black(l.specular);
  return light;
}

// Unit length, as the shaders take directions; none stays none.
void unit(GLfloat* v)
{
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length > 0) {
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
  }
}

// The lights that follow the camera, in its terms: a headlight along the
// line of sight, which lights every face towards the eye evenly; a key
// light from above left, whose highlights fall off a face seen head-on; and
// a fill from below right, so that faces turned down or aside are seen too.
// With the soft ambient a face seen head-on shows its diffuse colour.
struct CameraLight {
  GLfloat direction[4];
  float strength;
  bool highlights;
};
const CameraLight kCameraLights[] = {
    {{0, 0, 1, 0}, 0.35f, false},
    {{-0.42426f, 0.56569f, 0.70711f, 0}, 0.55f, true},
    {{0.39801f, -0.59702f, 0.69652f, 0}, 0.3f, false},
};
const float kSoftAmbient = 0.05f;

// The gradient behind models whose file gives no background colour.
const GLfloat kGradientTop[3] = {0.34f, 0.35f, 0.37f};
const GLfloat kGradientBottom[3] = {0.09f, 0.09f, 0.10f};

// Dots and lines carry neither colour nor normals: white and unlit, whatever
// the materials, so they neither take the colour the faces drawn before them
// left nor go dark with lighting on.
template <typename Draw>
void draw_plain(Draw draw)
{
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  if (program != 0)
    LightingProgram::UseNone();
  GLboolean lit = glIsEnabled(GL_LIGHTING);
  if (lit)
    glDisable(GL_LIGHTING);
  glColor4ub(255, 255, 255, 0);
  draw();
  if (lit)
    glEnable(GL_LIGHTING);
  if (program != 0)
    glUseProgram(GLuint(program));
}

}  // namespace

// Filled faces are drawn multisampled; outlines and dots alone, one pixel
// wide, are sharper without. The viewport follows the pixels drawn; lines
// and dots among faces are then a pixel and a half wide, so that one whole
// pixel of each shows at full strength wherever it falls.
void OpenGLView::PrepareFrame()
{
  bool filled = modes == nullptr || (modes->frontFaces == RenderModes::kFilled);
  // A moving picture is drawn at one sample a pixel: its edges are not
  // looked at, its speed is.
  SetMultisampled(filled && !fSimplifiedPass);
  int32 scale = PixelScale();
  BRect bounds = Bounds();
  glViewport(0, 0, (int32(bounds.Width()) + 1) * scale, (int32(bounds.Height()) + 1) * scale);
  float width = scale > 1 ? 1.5f * float(scale) : 1.0f;
  glLineWidth(width);
  glPointSize(width);
}

void OpenGLView::ClearBuffers()
{
  glClearColor(clearColour->r, clearColour->g, clearColour->b, 1.0f);
  glClearDepth(1.0);
  GLbitfield buffers = GL_COLOR_BUFFER_BIT;
  if (modes != nullptr && modes->zBuffer == RenderModes::kZBufferOn)
    buffers |= GL_DEPTH_BUFFER_BIT;
  glClear(buffers);
}

// Cleared, and the gradient behind a model that asks for one.
void OpenGLView::ClearFrame()
{
  ClearBuffers();
  if (GradientBehind())
    DrawGradient();
}

bool OpenGLView::GradientBehind() const
{
  return scene != nullptr && !fPlainBackground && !scene->backgroundGiven;
}

// Over the whole view, beneath everything, band by band of one shade:
// clearing costs no shader to compile, where drawing a shaded quad would.
void OpenGLView::DrawGradient()
{
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  int32 height = viewport[3];
  if (height <= 0)
    return;
  glEnable(GL_SCISSOR_TEST);
  auto shade = [&](int32 row) {
    float t = height > 1 ? float(row) / float(height - 1) : 0.0f;
    uint32 rgb = 0;
    for (int32 c = 0; c < 3; c++) {
      float value = kGradientBottom[c] + (kGradientTop[c] - kGradientBottom[c]) * t;
      rgb = rgb << 8 | uint32(value * 255.0f + 0.5f);
    }
    return rgb;
  };
  int32 first = 0;
  while (first < height) {
    uint32 rgb = shade(first);
    int32 end = first + 1;
    while (end < height && shade(end) == rgb)
      end++;
    glScissor(viewport[0], viewport[1] + first, viewport[2], end - first);
    glClearColor(float(rgb >> 16) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
                 float(rgb & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    first = end;
  }
  glDisable(GL_SCISSOR_TEST);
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
  for (int32 i = 0; i < std::min(maxLights, LightingProgram::kLights); i++) {
    if (fLights[i].kind != LightingProgram::Kind::kOff)
      glEnable(GL_LIGHT0 + i);
  }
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
  a *= OrthographicHalfHeight();
  if (r < 1)
    glOrtho(-a / r, a / r, -a, a, -1.0, far);
  else
    glOrtho(-a, a, -a * r, a * r, -1.0, far);
}

// Every light gets its whole state, so that nothing of the world shown
// before stays on it; the positions follow at each pass (PlaceLights). The
// reader's stand-in for lights a file does not give counts as none.
void OpenGLView::SetupLights()
{
  for (int32 i = 0; i < maxLights; i++)
    ResetLight(GL_LIGHT0 + i);
  for (LightingProgram::Light& light : fLights)
    light = LightingProgram::Light();
  fHeadlight = false;
  bool anyOn = false;
  {
    BAutolock lock(scene);
    if (!lock.IsLocked())
      return;
    GLfloat ambient[4] = {scene->ambientLight.r, scene->ambientLight.g, scene->ambientLight.b,
                          1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    for (int32 i = 0; i < scene->lights.CountItems(); i++) {
      const pLight* l = scene->lights[i];
      anyOn = anyOn || (l != nullptr && l->IsOn() && !l->IsStandIn());
    }
    int32 count = std::min({maxLights, scene->lights.CountItems(), LightingProgram::kLights});
    for (int32 i = 0; anyOn && i < count; i++) {
      const pLight* l = scene->lights[i];
      if (l != nullptr) {
        SetupLight(GL_LIGHT0 + i, *l);
        if (l->IsOn())
          fLights[i] = shader_light(*l);
      }
    }
  }
  if (!anyOn && maxLights >= int32(std::size(kCameraLights)))
    SetupCameraLights();
}

void OpenGLView::SetupCameraLights()
{
  fHeadlight = true;
  GLfloat ambient[4] = {kSoftAmbient, kSoftAmbient, kSoftAmbient, 1.0f};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  for (size_t i = 0; i < std::size(kCameraLights); i++) {
    const CameraLight& light = kCameraLights[i];
    GLenum name = GLenum(GL_LIGHT0 + i);
    float k = light.strength;
    light_colour(name, GL_DIFFUSE, pSpectra(k, k, k));
    if (light.highlights)
      light_colour(name, GL_SPECULAR, pSpectra(1, 1, 1));
    glEnable(name);
    fLights[i].kind = LightingProgram::Kind::kDirectional;
    fLights[i].specular = light.highlights;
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
    for (size_t i = 0; i < std::size(kCameraLights); i++)
      glLightfv(GLenum(GL_LIGHT0 + i), GL_POSITION, kCameraLights[i].direction);
    glPopMatrix();
    return;
  }
  int32 count = std::min({maxLights, scene->lights.CountItems(), LightingProgram::kLights});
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
      unit(position);
      glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
    }
    if (l->IsSpotlight()) {
      const pVector3& d = static_cast<const pSpotlight*>(l)->direction;
      GLfloat direction[3] = {d.x, d.y, d.z};
      unit(direction);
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
  // Its field follows the camera's distance.
  if (modes->projection == RenderModes::kOrthographic)
    SetProjection(1.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  viewSys->BuildMatrix();
  glLoadMatrixf(viewSys->GetMatrix());
  PlaceLights();
  Frustum view = Frustum::Current();
  FaceStyle style;
  TextureLookup textures = [this](const pMaterial& m) { return fTextures.Find(m); };
  if (fTextures.Source() != nullptr)
    style.textures = &textures;
  bool lit = !(modes->lighting & RenderModes::kLightingOff);
  LightingProgram::Setup setup;
  std::copy(std::begin(fLights), std::end(fLights), setup.lights);
  // An outline has no plane to take a normal from: it is lit by the
  // vertices' normals.
  bool outlines =
      modes->frontFaces != RenderModes::kFilled || modes->backFaces != RenderModes::kFilled;
  setup.flat = modes->shading == RenderModes::kFlat && !outlines;
  setup.twoSides = (modes->lighting & RenderModes::kTwoSides) != 0;
  setup.localViewer = (modes->lighting & RenderModes::kLocalViewer) != 0;
  if (lit && fProgram.Use(setup))
    style.program = &fProgram;
  int32 count = scene->objects.CountItems();
  if (modes->frontFaces == RenderModes::kDots) {
    for (int32 i = 0; i < count; i++)
      DrawDots(i);
  } else if (modes->transparency == RenderModes::kTransparencyOff) {
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kAll, view, style);
  } else {
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kOpaque, view, style);
    for (int32 i = 0; i < count; i++)
      DrawObject(i, FacePass::kTransparent, view, style);
  }
  LightingProgram::UseNone();
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glPopMatrix();
}

// On the render thread, with the GL context locked: a big world moving, its
// copy ready and wanted. A copy made is uploaded here whether the view moves
// or not.
bool OpenGLView::ChooseSimplified()
{
  if (scene == nullptr || modes == nullptr)
    return false;
  BAutolock lock(scene);
  if (!lock.IsLocked())
    return false;
  bool ready = fSimplified.Prepare(*scene, modes->simplify == RenderModes::kSimplifyOn);
  return ready && fSettle->Moving();
}

// After a pass, so that a copy's working memory comes after that of the
// world's first compile.
void OpenGLView::StartSimplifying()
{
  if (scene == nullptr || modes == nullptr)
    return;
  BAutolock lock(scene);
  if (lock.IsLocked())
    fSimplified.Start(*scene, modes->simplify == RenderModes::kSimplifyOn);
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
void OpenGLView::DrawObject(int32 index, FacePass pass, const Frustum& view, const FaceStyle& style)
{
  const pObject* source = scene->objects[index];
  if (source == nullptr)
    return;
  ObjectGeometry& object = fGeometry.Find(*scene, index);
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
  if (fSimplifiedPass)
    fSimplified.DrawFaces(object, *source, index, pass, view, style);
  else
    object.DrawFaces(*source, pass, &view, style);
  if (blended) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (culled)
      glEnable(GL_CULL_FACE);
  }
  glPopMatrix();
}
