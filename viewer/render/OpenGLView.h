#pragma once

#include "lib/sorvane/pSpectra.h"
#include "lib/sorvane/pVector3.h"
#include "platform/kernel/OS.h"
#include "platform/opengl/GLView.h"
#include "viewer/render/ObjectGeometry.h"
#include "viewer/render/SceneGeometry.h"

#include <atomic>
#include <functional>
#include <memory>

class BWindow;
class Frustum;
class OpenGLConfigView;
class RenderModes;
class pLight;
class pScene;
class pViewSys;

// The 3-D view: shows one scene with its world's render options and redraws
// on a thread of its own, "renderer", which sleeps on "render sem" (one count
// per redraw request; requests coalesce) and holds "quit sem" during each
// pass. Lock order: the window, then the GL context, then the scene.
class OpenGLView : public BGLView {
public:
  OpenGLView(BRect frame, const char* name, uint32 resizingMode, uint32 flags, uint32 glOptions);
  virtual ~OpenGLView();

  void MessageReceived(BMessage* message) override;
  void AttachedToWindow() override;
  void DetachedFromWindow() override;
  void Draw(BRect updateRect) override;
  void WindowActivated(bool active) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void FrameResized(float width, float height) override;
  // Left drag turns and tilts the camera, middle or Shift drag rolls it.
  void MouseDown(BPoint where) override;
  void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage) override;
  void MouseUp(BPoint where) override;
  // With the GL context locked.
  virtual void RenderScene();
  // Stops the geometry compile and the drawing of the pass under way at
  // their next look, and of every pass after: the view is going away or its
  // picture is no longer wanted. From any thread, without the window's lock.
  void CancelDrawing() { fGeometry.Cancel(); }
  bool DrawingCancelled() const { return fGeometry.Cancelled(); }
  // The flag CancelDrawing sets, for a thread that may outlive the view.
  std::shared_ptr<std::atomic<bool>> DrawingCancelFlag() const { return fGeometry.CancelFlag(); }

  void SetConfigView(OpenGLConfigView* view);
  // Shows a world, or nothing for a null scene; with the window locked.
  // Showing the same scene again after it changed (a merge) requests a
  // redraw and re-reads its lights and transparency; geometry that changed
  // is compiled again by the next pass.
  void SetScene(pScene* scene, RenderModes* modes);
  // Points the scene's camera so that all of its bounding sphere shows,
  // with a margin, in the view as it is now: the first picture of a world,
  // and the one Escape gives back. With the window locked.
  void FrameScene(pScene* scene);

  // How much larger than the bounding sphere the field of the first
  // picture is, in both projections.
  static constexpr float kFrameMargin = 1.1f;
  // A model thinner than this share of its widest side across the front
  // view is seen edge-on there.
  static constexpr float kFlatShare = 0.01f;

  pScene* Scene() const { return scene; }
  RenderModes* Modes() const { return modes; }
  const char* GLVendor() const { return glVendor; }
  const char* GLRenderer() const { return fGlRenderer; }
  const char* GLVersion() const { return fGlVersion; }
  int32 MaxLights() const { return maxLights; }

private:
  static int32 RenderLoop(void* data);
  void RenderPass();
  bool LockWindowForPass();
  void StopRenderThread();
  void RequestRedraw();
  void OptionChanged(BMessage* message);
  void EnableLightingOptions(bool enabled);
  void ClearBuffers();
  bool ApplyRenderModes();
  void ApplyLighting();
  void SetProjection(float a);
  void SetupLights();
  void SetupLight(uint32 light, const pLight& l);
  void ResetLight(uint32 light);
  void PlaceLights();
  void Wheel(float delta);
  float FramingDistance(const pScene* shown) const;
  void Frame(pViewSys& camera, const pScene* shown) const;
  bool TurnCamera(const std::function<void(pViewSys&)>& turn);
  void DrawDots(int32 index);
  void DrawObject(int32 index, FacePass pass, const Frustum& view);

  int32 maxLights;
  const char* glVendor;
  const char* fGlRenderer;
  const char* fGlVersion;
  const char* fGlExtensions;
  pSpectra defaultBackground;
  pSpectra defaultAmbient;
  pSpectra* clearColour;
  float heightToWidth;
  float depth;
  pVector3 zoomSteps;
  pVector3 rotateSteps;
  pViewSys* viewSys;
  pScene* scene;
  RenderModes* modes;
  OpenGLConfigView* configView;
  thread_id renderThread;
  sem_id renderSem;
  sem_id quitSem;
  std::atomic<bool> quitting;

  // The window the render thread locks for its passes, set before it starts.
  BWindow* fPassWindow;
  SceneGeometry fGeometry;
  // No light of the scene is on: light 0 shines from the eye.
  bool fHeadlight = false;
  // The drag under way: where the pointer was, and whether it rolls.
  bool fDragging = false;
  bool fDragRolls = false;
  BPoint fDragFrom;
};
