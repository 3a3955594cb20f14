#include "viewer/render/OpenGLView.h"

#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pScene.h"
#include "lib/sorvane/pViewSys.h"
#include "platform/app/AppDefs.h"
#include "platform/app/Message.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/Control.h"
#include "platform/interface/Window.h"
#include "platform/support/Autolock.h"
#include "viewer/render/OpenGLConfigView.h"
#include "viewer/render/RenderModes.h"
#include "viewer/render/ViewerMessages.h"

#include <GL/gl.h>

#include <malloc.h>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

const float kPi = 3.14159265358979f;
// Vertical field of view of the perspective projection, in degrees.
const float kFieldOfView = 60.0f;
const float kWheelSteps = 3.0f;
// How long the render thread waits for the window at a time before it looks
// again whether the view is leaving it.
const bigtime_t kWindowLockRetry = 20000;

// The GL context, current on this thread until the end of the scope.
class ContextLock {
public:
  explicit ContextLock(BGLView* view) : fView(view) { fView->LockGL(); }
  ~ContextLock() { fView->UnlockGL(); }
  ContextLock(const ContextLock&) = delete;
  ContextLock& operator=(const ContextLock&) = delete;

private:
  BGLView* fView;
};

const char* gl_string(GLenum name)
{
  const char* s = reinterpret_cast<const char*>(glGetString(name));
  return s != nullptr ? s : "";
}

// Software OpenGL frees its per-frame working memory (tens of megabytes of
// bins for a large scene) at the end of each frame; with glibc's defaults the
// heap is given back to the system and faulted in again every frame, which
// costs a large scene about a third of its redraw time. The trim threshold
// keeps the main heap; the top pad keeps a thread's heap, which is unmapped
// whole once empty unless the pad covers it.
void keep_freed_heap()
{
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
  });
}

}  // namespace

OpenGLView::OpenGLView(BRect frame, const char* name, uint32 resizingMode, uint32 flags,
                       uint32 glOptions)
    : BGLView(frame, name, resizingMode, flags, glOptions | BGL_MULTISAMPLE),
      maxLights(0),
      glVendor(""),
      fGlRenderer(""),
      fGlVersion(""),
      fGlExtensions(""),
      defaultBackground(0, 0, 0),
      defaultAmbient(0.3f, 0.3f, 0.3f),
      clearColour(&defaultBackground),
      heightToWidth(frame.Height() / frame.Width()),
      depth(30.0f),
      zoomSteps(0.002f * depth, 0.002f * depth, 0.002f * depth),
      rotateSteps(kPi / 32, kPi / 32, kPi / 32),
      viewSys(nullptr),
      scene(nullptr),
      modes(nullptr),
      configView(nullptr),
      renderThread(-1),
      renderSem(create_sem(0, "render sem")),
      quitSem(create_sem(1, "quit sem")),
      quitting(false),
      fPassWindow(nullptr),
      fSettle(std::make_unique<SettleTimer>(kSettleDelay, [this] {
        if (fShowingSimplified)
          RequestRedraw();
      }))
{
  keep_freed_heap();
  ContextLock context(this);
  GLint lights = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  maxLights = lights;
  glVendor = gl_string(GL_VENDOR);
  fGlRenderer = gl_string(GL_RENDERER);
  fGlVersion = gl_string(GL_VERSION);
  fGlExtensions = gl_string(GL_EXTENSIONS);
}

OpenGLView::~OpenGLView()
{
  fSettle->Stop();
  StopRenderThread();
  {
    ContextLock context(this);
    fSimplified.Release();
    fGeometry.Clear();
    fTextures.Clear();
    fProgram.Release();
  }
  delete_sem(renderSem);
  delete_sem(quitSem);
}

void OpenGLView::SetConfigView(OpenGLConfigView* view)
{
  configView = view;
}

// The textures of the world shown before go with its geometry.
void OpenGLView::SetScene(pScene* newScene, RenderModes* newModes, TextureCache* textures)
{
  if (newScene != scene || textures != fTextures.Source()) {
    ContextLock context(this);
    if (newScene != scene) {
      fSimplified.Show(newScene);
      fGeometry.Clear();
    }
    fTextures.SetSource(newScene != nullptr ? textures : nullptr);
  }
  scene = newScene;
  modes = newModes;
  if (scene == nullptr) {
    if (configView != nullptr)
      configView->SetModes(modes);
    clearColour = &defaultBackground;
    ContextLock context(this);
    ClearBuffers();
    SwapBuffers();
    return;
  }
  viewSys = &scene->view;
  if (configView != nullptr) {
    configView->SetModes(modes);
    configView->SetPlainBackground(fPlainBackground);
    bool transparentFaces = false;
    if (BAutolock lock(scene); lock.IsLocked())
      transparentFaces = scene->HasTransparentFaces();
    if (!transparentFaces)
      configView->DisableTransparent();
  }
  if (modes != nullptr)
    modes->Invalidate();
  clearColour = &scene->background;
  if (fPlainBackground && fHasBackgroundColour)
    clearColour = &fBackgroundColour;
  else if (!scene->backgroundGiven)
    clearColour = &defaultBackground;
  {
    ContextLock context(this);
    SetupLights();
  }
  RequestRedraw();
  MakeFocus(true);
}

void OpenGLView::MessageReceived(BMessage* message)
{
  if (message->what == RENDER_MODE_CHANGED) {
    OptionChanged(message);
    return;
  }
  if (message->what == B_MOUSE_WHEEL_CHANGED) {
    float delta = 0;
    message->FindFloat("be:wheel_delta_y", &delta);
    Wheel(delta);
    return;
  }
  BGLView::MessageReceived(message);
}

// The new value is read back from the panel, not from the message.
void OpenGLView::OptionChanged(BMessage* message)
{
  int32 mode;
  if (modes == nullptr || configView == nullptr
      || message->FindInt32(kRenderModeField, &mode) != B_OK)
    return;
  switch (mode & 0xFF00) {
    case RenderModes::kProjectionGroup:
      modes->projection = int16(configView->GetProjection());
      break;
    case RenderModes::kFrontFacesGroup:
      modes->frontFaces = int16(configView->GetFrontFaces());
      break;
    case RenderModes::kBackFacesGroup:
      modes->backFaces = int16(configView->GetBackFaces());
      break;
    case RenderModes::kShadingGroup:
      modes->shading = int16(configView->GetShading());
      break;
    case RenderModes::kCullingGroup:
      modes->culling = int16(configView->GetCulling());
      break;
    case RenderModes::kZBufferGroup:
      modes->zBuffer = int16(configView->GetZBuffer());
      break;
    case RenderModes::kLightingGroup:
      modes->lighting = int16(configView->GetLighting());
      EnableLightingOptions((modes->lighting & RenderModes::kLightingOff) == 0);
      break;
    case RenderModes::kTransparencyGroup:
      modes->transparency = int16(configView->GetTransparency());
      break;
    case RenderModes::kBackgroundGroup:
      SetPlainBackground(configView->GetPlainBackground());
      return;
    case RenderModes::kSimplifyGroup:
      modes->simplify = int16(configView->GetSimplify());
      break;
    default:
      return;
  }
  RequestRedraw();
}

void OpenGLView::SetBackgroundColour(const pSpectra& colour)
{
  fBackgroundColour = colour;
  fHasBackgroundColour = true;
  SetPlainBackground(true);
}

// The shown scene's clear colour follows, as SetScene sets it.
void OpenGLView::SetPlainBackground(bool plain)
{
  fPlainBackground = plain;
  if (configView != nullptr)
    configView->SetPlainBackground(plain);
  if (scene != nullptr) {
    clearColour = &scene->background;
    if (fPlainBackground && fHasBackgroundColour)
      clearColour = &fBackgroundColour;
    else if (!scene->backgroundGiven)
      clearColour = &defaultBackground;
    RequestRedraw();
  }
}

void OpenGLView::EnableLightingOptions(bool enabled)
{
  for (const char* name : {"local", "2 sides"}) {
    if (BControl* control = dynamic_cast<BControl*>(configView->FindView(name)))
      control->SetEnabled(enabled);
  }
}

void OpenGLView::AttachedToWindow()
{
  BGLView::AttachedToWindow();
  {
    ContextLock context(this);
    PrepareFrame();
    ClearBuffers();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
  }
  SwapBuffers();
  quitting = false;
  fPassWindow = Window();
  renderThread = spawn_thread(RenderLoop, "renderer", B_NORMAL_PRIORITY, this);
  if (renderThread >= 0)
    resume_thread(renderThread);
}

void OpenGLView::DetachedFromWindow()
{
  BGLView::DetachedFromWindow();
  StopRenderThread();
}

// Waits for the pass in progress, if any, and for the thread's end.
void OpenGLView::StopRenderThread()
{
  if (renderThread < 0)
    return;
  CancelDrawing();
  quitting = true;
  release_sem(renderSem);
  acquire_sem(quitSem);
  status_t result;
  wait_for_thread(renderThread, &result);
  release_sem(quitSem);
  renderThread = -1;
}

void OpenGLView::Draw(BRect)
{
  ContextLock context(this);
  PrepareFrame();
  ClearFrame();
  if (scene != nullptr)
    RenderScene();
  SwapBuffers();
}

void OpenGLView::WindowActivated(bool active)
{
  MakeFocus(active);
}

void OpenGLView::KeyDown(const char* bytes, int32 numBytes)
{
  if (scene == nullptr || numBytes < 1)
    return;
  // clang-format off
  switch (bytes[0]) {
    case '4': TurnCamera([&](pViewSys& c) { c.RotateV(-rotateSteps.y); }); break;
    case '6': TurnCamera([&](pViewSys& c) { c.RotateV(rotateSteps.y); }); break;
    case '8': TurnCamera([&](pViewSys& c) { c.RotateU(-rotateSteps.x); }); break;
    case '2': TurnCamera([&](pViewSys& c) { c.RotateU(rotateSteps.x); }); break;
    case '1': TurnCamera([&](pViewSys& c) { c.RotateN(-rotateSteps.z); }); break;
    case '3': TurnCamera([&](pViewSys& c) { c.RotateN(rotateSteps.z); }); break;
    case '7': TurnCamera([&](pViewSys& c) { c.Zoom(zoomSteps.z); }); break;
    case '9': TurnCamera([&](pViewSys& c) { c.Zoom(-zoomSteps.z); }); break;
    case 'c': ToggleFileCamera(); break;
    case B_ESCAPE:
      TurnCamera([&](pViewSys& c) { Frame(c, scene); });
      break;
    default: break;
  }
  // clang-format on
}

// Changes the camera under the scene's lock and asks for a redraw.
bool OpenGLView::TurnCamera(const std::function<void(pViewSys&)>& turn)
{
  {
    BAutolock lock(scene);
    if (!lock.IsLocked())
      return false;
    turn(*viewSys);
  }
  fSettle->Moved();
  RequestRedraw();
  return true;
}

// The front view, unless the model is flat across it (a wall or a sheet seen
// edge-on draws nothing): then along its thinnest side, from above or from
// the left.
void OpenGLView::Frame(pViewSys& camera, const pScene* shown) const
{
  float d = shown->sphere.radius > 0 ? 3 * shown->sphere.radius : 3.0f;
  const pPoint3& c = shown->sphere.center;
  pVector3 extent(shown->box.min, shown->box.max);
  float widest = std::max({extent.x, extent.y, extent.z});
  bool edgeOn = std::min(extent.x, extent.y) < kFlatShare * widest;
  // From the centre to the eye.
  pVector3 back(0, 0, d);
  if (edgeOn && extent.z > std::min(extent.x, extent.y))
    back = extent.y <= extent.x ? pVector3(0, -d, 0) : pVector3(d, 0, 0);
  pPoint3 eye = c + back;
  camera.SetTo(pPoint3(-eye.x, -eye.y, -eye.z), pPoint3(-c.x, -c.y, -c.z), 0);
  FitToModel(camera, shown);
}

namespace {

// A point in the camera's terms about a centre: across (a), up (b) and
// towards the eye (w).
struct CameraPoint {
  float a, b, w;
};

// Every point, or every `stride`th of each list.
template <typename Visit>
void each_point(const pScene& shown, Visit visit, int32 stride = 1)
{
  for (int32 i = 0; i < shown.objects.CountItems(); i++) {
    const pObject* o = shown.objects[i];
    if (o == nullptr)
      continue;
    const pPoint3* points = o->CountVertices() > 0 ? o->vertices->Items() : nullptr;
    for (int32 k = 0; k < o->CountVertices(); k += stride)
      visit(points[k]);
    for (int32 k = 0; k < o->linePoints.CountItems(); k += stride)
      visit(o->linePoints[k]);
  }
}

// Points enough to find the middle of a model's picture from.
const int32 kCentringPoints = 20000;

}  // namespace

// Keeps the direction of view and moves the camera along it and across it
// so that the model's points, as the perspective projects them, fill
// kFrameFill of the narrower side, centred: tighter than the bounding
// sphere, which leaves most models small. The matrix reads the camera's eye
// and target as the negated from and to; n points from the target to the
// eye.
void OpenGLView::FitToModel(pViewSys& camera, const pScene* shown) const
{
  float halfHigh = kFieldOfView * 0.5f * kPi / 180.0f;
  float ty = std::tan(halfHigh) * kFrameFill;
  float tx = std::tan(halfHigh) / heightToWidth * kFrameFill;
  pPoint3 target(-camera.to.x, -camera.to.y, -camera.to.z);
  pVector3 u = camera.u, v = camera.v, n = camera.n;
  // Plain arithmetic: it runs four times over every point of the model.
  const float axes[3][3] = {{u.x, u.y, u.z}, {v.x, v.y, v.z}, {n.x, n.y, n.z}};
  const float origin[3] = {target.x, target.y, target.z};
  auto place = [&](const pPoint3& p) {
    float r[3] = {p.x - origin[0], p.y - origin[1], p.z - origin[2]};
    return CameraPoint{r[0] * axes[0][0] + r[1] * axes[0][1] + r[2] * axes[0][2],
                       r[0] * axes[1][0] + r[1] * axes[1][1] + r[2] * axes[1][2],
                       r[0] * axes[2][0] + r[1] * axes[2][1] + r[2] * axes[2][2]};
  };
  bool any = false;
  int64 count = 0;
  CameraPoint low{0, 0, 0}, high{0, 0, 0};
  each_point(*shown, [&](const pPoint3& p) {
    count++;
    CameraPoint q = place(p);
    if (!std::isfinite(q.a + q.b + q.w))
      return;
    if (!any)
      low = high = q;
    any = true;
    low = {std::min(low.a, q.a), std::min(low.b, q.b), std::min(low.w, q.w)};
    high = {std::max(high.a, q.a), std::max(high.b, q.b), std::max(high.w, q.w)};
  });
  if (!any)
    return;
  // Across the view from the box's middle; then once more from the middle
  // of the projected extent (of a sample of the points), which perspective
  // shifts towards the near side. Every point is in the picture either way.
  float a0 = (low.a + high.a) / 2, b0 = (low.b + high.b) / 2;
  int32 sample = int32(std::max<int64>(1, count / kCentringPoints));
  auto distance = [&](int32 stride) {
    float d = 0;
    each_point(
        *shown,
        [&](const pPoint3& p) {
          CameraPoint q = place(p);
          float need = std::max(std::fabs(q.a - a0) / tx, std::fabs(q.b - b0) / ty) + q.w;
          if (std::isfinite(need))
            d = std::max(d, need);
        },
        stride);
    // The nearest point stays in front of the near plane.
    return std::max(d, high.w + 0.3f);
  };
  float d = distance(sample);
  float left = 0, right = 0, bottom = 0, top = 0;
  bool first = true;
  each_point(
      *shown,
      [&](const pPoint3& p) {
        CameraPoint q = place(p);
        float depth = d - q.w;
        if (!(depth > 0))
          return;
        float x = (q.a - a0) / depth, y = (q.b - b0) / depth;
        if (first)
          left = right = x, bottom = top = y;
        first = false;
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
      },
      sample);
  a0 += (left + right) / 2 * d;
  b0 += (bottom + top) / 2 * d;
  d = distance(1);
  if (!(d > 0) || !std::isfinite(d))
    return;
  pPoint3 centre = target + u * a0 + v * b0;
  pPoint3 eye = centre + n * d;
  camera.SetTo(pPoint3(-eye.x, -eye.y, -eye.z), pPoint3(-centre.x, -centre.y, -centre.z), 0);
}

// The view's half height at the camera's target in the orthographic
// projection: that of the perspective one there, so that both frame the
// model alike and zooming works in both.
float OpenGLView::OrthographicHalfHeight() const
{
  float distance = viewSys != nullptr && viewSys->distance > 0 ? viewSys->distance : 1.0f;
  return distance * std::tan(kFieldOfView * 0.5f * kPi / 180.0f);
}

// Between the file's own camera and the framed view.
void OpenGLView::ToggleFileCamera()
{
  if (!scene->hasFileView)
    return;
  TurnCamera([&](pViewSys& c) {
    const pViewSys& file = scene->fileView;
    bool atFile = c.from == file.from && c.to == file.to && c.u == file.u && c.v == file.v;
    if (atFile)
      Frame(c, scene);
    else
      c = file;
  });
}

void OpenGLView::FrameScene(pScene* shown)
{
  {
    BAutolock lock(shown);
    if (!lock.IsLocked())
      return;
    if (fStartWithFileCamera && shown->hasFileView)
      shown->view = shown->fileView;
    else
      Frame(shown->view, shown);
  }
  if (shown == scene)
    RequestRedraw();
}

void OpenGLView::MouseDown(BPoint where)
{
  uint32 buttons = 0;
  if (BMessage* message = Window()->CurrentMessage())
    buttons = uint32(message->GetInt32("buttons", 0));
  if (buttons == 0)
    buttons = B_PRIMARY_MOUSE_BUTTON;
  fDragging = true;
  fDragRolls = (buttons & B_TERTIARY_MOUSE_BUTTON) != 0 || (modifiers() & B_SHIFT_KEY) != 0;
  fDragFrom = where;
  SetMouseEventMask(B_POINTER_EVENTS);
  MakeFocus(true);
}

// Across the whole view is half a turn. Each move asks for a redraw; the
// render thread folds the requests of one pass into one frame.
void OpenGLView::MouseMoved(BPoint where, uint32, const BMessage*)
{
  if (!fDragging)
    return;
  // A release the view never heard of ends the drag.
  int32 buttons = 1;
  if (BMessage* message = Window()->CurrentMessage();
      message != nullptr && message->FindInt32("buttons", &buttons) == B_OK && buttons == 0) {
    fDragging = false;
    return;
  }
  float dx = where.x - fDragFrom.x;
  float dy = where.y - fDragFrom.y;
  fDragFrom = where;
  if (dx == 0 && dy == 0)
    return;
  float perPixel = kPi / std::max(1.0f, Bounds().Width());
  TurnCamera([&](pViewSys& c) {
    if (fDragRolls) {
      c.RotateN(dx * perPixel);
      return;
    }
    c.RotateV(-dx * perPixel);
    c.RotateU(-dy * perPixel);
  });
}

void OpenGLView::MouseUp(BPoint)
{
  fDragging = false;
}

// A notch away from the user zooms out as '7' does, a few steps at a time.
void OpenGLView::Wheel(float delta)
{
  if (delta == 0 || scene == nullptr)
    return;
  TurnCamera([&](pViewSys& c) { c.Zoom(delta * kWheelSteps * zoomSteps.z); });
}

void OpenGLView::FrameResized(float width, float height)
{
  {
    ContextLock context(this);
    BGLView::FrameResized(width, height);
    BRect bounds = Bounds();
    heightToWidth = bounds.Height() / bounds.Width();
    PrepareFrame();
    ClearFrame();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetProjection(1.0f);
    if (scene != nullptr)
      RenderScene();
  }
  SwapBuffers();
}

void OpenGLView::RequestRedraw()
{
  fRedrawsAsked++;
  release_sem(renderSem);
}

bool OpenGLView::RedrawPending() const
{
  return fRedrawsDrawn < fRedrawsAsked;
}

// `quitting` is looked at before quit sem is taken: the detaching side
// may already wait for it, and the semaphore does not hand a released count
// to a waiter before this thread could take it back.
int32 OpenGLView::RenderLoop(void* data)
{
  OpenGLView* view = static_cast<OpenGLView*>(data);
  for (;;) {
    if (view->quitting || acquire_sem_etc(view->quitSem, 1, B_RELATIVE_TIMEOUT, 0) != B_OK)
      return 0;
    if (acquire_sem(view->renderSem) == B_OK && !view->quitting)
      view->RenderPass();
    release_sem(view->quitSem);
  }
}

// Requests counted once the window is ours are consumed here: their changes
// were made under the window lock, so this pass draws them. Requests made
// during the pass cost one more pass.
void OpenGLView::RenderPass()
{
  bool locked = LockWindowForPass();
  int32 pending = 0;
  if (get_sem_count(renderSem, &pending) != B_OK || pending < 0
      || (pending > 0 && acquire_sem_etc(renderSem, pending, 0, 0) != B_OK))
    pending = 0;
  if (!locked)
    return;
  {
    ContextLock context(this);
    ApplyRenderModes();
    fSimplifiedPass = ChooseSimplified();
    Draw(Bounds());
    fLastPassSimplified = fSimplifiedPass;
    fSimplifiedPass = false;
    StartSimplifying();
  }
  // The view may have settled while the copy was drawn.
  fShowingSimplified = fLastPassSimplified;
  if (fLastPassSimplified && !fSettle->Moving())
    RequestRedraw();
  fRedrawsDrawn += 1 + pending;
  // Taken by LockWindowForPass, in tries that look for the view's leaving.
  fPassWindow->Unlock();
}

// The window may be busy detaching this view, waiting for the pass: give up
// once that is known instead of waiting for the window for ever.
bool OpenGLView::LockWindowForPass()
{
  while (!quitting) {
    status_t status;
    if (BLooper::LockLooper(fPassWindow, kWindowLockRetry, &status)) {
      if (!quitting)
        return true;
      fPassWindow->Unlock();
      return false;
    }
    if (status != B_TIMED_OUT && status != B_WOULD_BLOCK)
      return false;
    PassWaitsForWindow();
  }
  return false;
}
