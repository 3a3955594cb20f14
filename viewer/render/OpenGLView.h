#pragma once

#include "lib/sorvane/FloatColor.h"
#include "lib/sorvane/pVector3.h"
#include "platform/kernel/OS.h"
#include "platform/opengl/GLView.h"
#include "viewer/render/LightingProgram.h"
#include "viewer/render/ObjectGeometry.h"
#include "viewer/render/SceneGeometry.h"
#include "viewer/render/SettleTimer.h"
#include "viewer/render/SimplifiedWorld.h"
#include "viewer/render/ViewTextures.h"

#include <atomic>
#include <functional>
#include <memory>

class BWindow;
class Frustum;
class OpenGLConfigView;
class RenderModes;
class TextureCache;
class pLight;
class pScene;
class pViewSys;

// The 3-D view: shows one scene with its world's render options and redraws
// on a thread of its own, "renderer", which sleeps on "render sem" (one count
// per redraw request; requests coalesce) and holds "quit sem" during each
// pass. Lock order: the window, then the GL context, then the scene.
//
// Lit faces are shaded per pixel (LightingProgram). A scene with lights of
// its own that are on is lit by them and its ambient light; one without
// (the reader's stand-in light only) by lights that follow the camera, a
// headlight, a key light from above left and a fill from below right, and a
// soft ambient, so that a face towards the eye shows its own colour. Edges are multisampled where
// the driver can. Behind the model: the file's background colour, else a
// dark vertical gradient, or a plain colour when asked.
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
  // With the window locked: a redraw was asked that no pass has drawn yet.
  bool RedrawPending() const;

  void SetConfigView(OpenGLConfigView* view);
  // Shows a world, or nothing for a null scene; with the window locked.
  // Showing the same scene again after it changed (a merge) requests a
  // redraw and re-reads its lights and transparency; geometry that changed
  // is compiled again by the next pass. Faces whose material has a texture
  // map are textured from `textures` (the world's images; none when null),
  // which must outlive its showing.
  void SetScene(pScene* scene, RenderModes* modes, TextureCache* textures = nullptr);
  // Points the scene's camera so that the whole model fills the view as it
  // is now but for a margin: the first picture of a world, and the one
  // Escape gives back; or, once StartWithFileCamera is set, the file's own
  // camera when it gives one. With the window locked.
  void FrameScene(pScene* scene);
  // New worlds open with the file's camera where there is one.
  void StartWithFileCamera(bool fileCamera) { fStartWithFileCamera = fileCamera; }
  // Backdrops: a plain colour (the one given here, else the file's, else
  // black) in place of the gradient shown behind models whose file gives
  // no background colour. With the window locked.
  void SetBackgroundColour(const pSpectra& colour);
  void SetPlainBackground(bool plain);
  bool PlainBackground() const { return fPlainBackground; }

  // The share of the narrower side of the view the model takes in the first
  // picture.
  static constexpr float kFrameFill = 0.9f;
  // A model thinner than this share of its widest side across the front
  // view is seen edge-on there.
  static constexpr float kFlatShare = 0.01f;

  pScene* Scene() const { return scene; }

  // Points the camera at the world's centre from one side, or along the
  // diagonal, at the distance that shows all of it, or frames the world as
  // its first picture did; with the window locked.
  enum CameraPreset : int32 { kFront, kBack, kLeft, kRight, kTop, kBottom, kIsometric, kWhole };
  bool ShowFrom(CameraPreset preset);
  RenderModes* Modes() const { return modes; }
  const char* GLVendor() const { return glVendor; }
  const char* GLRenderer() const { return fGlRenderer; }
  const char* GLVersion() const { return fGlVersion; }
  int32 MaxLights() const { return maxLights; }
  // Whether the scene on show is lit by the camera's lights (it has none
  // of its own that is on).
  bool LitByCamera() const { return fHeadlight; }
  // A world of more than SimplifiedWorld::kBudget triangles is drawn from
  // a simplified copy while the camera moves (a drag, the wheel, a key),
  // and whole again kSettleDelay after the last move. With the window
  // locked.
  SimplifiedWorld& Simplified() { return fSimplified; }
  bool LastPassSimplified() const { return fLastPassSimplified; }
  static constexpr bigtime_t kSettleDelay = 200000;
  void SetSettleDelay(bigtime_t delay) { fSettle->SetDelay(delay); }

protected:
  // On the render thread, each time a pass has waited a while for the
  // window, locked elsewhere, and goes on waiting.
  virtual void PassWaitsForWindow() {}

private:
  static int32 RenderLoop(void* data);
  void RenderPass();
  bool LockWindowForPass();
  void StopRenderThread();
  void RequestRedraw();
  void OptionChanged(BMessage* message);
  void EnableLightingOptions(bool enabled);
  void PrepareFrame();
  void ClearBuffers();
  void ClearFrame();
  bool GradientBehind() const;
  void DrawGradient();
  bool ApplyRenderModes();
  void ApplyLighting();
  void SetProjection(float a);
  void SetupLights();
  void SetupLight(uint32 light, const pLight& l);
  void SetupCameraLights();
  void ResetLight(uint32 light);
  void PlaceLights();
  void Wheel(float delta);
  void Frame(pViewSys& camera, const pScene* shown) const;
  void FitToModel(pViewSys& camera, const pScene* shown) const;
  void ToggleFileCamera();
  float OrthographicHalfHeight() const;
  bool TurnCamera(const std::function<void(pViewSys&)>& turn);
  void DrawDots(int32 index);
  void DrawObject(int32 index, FacePass pass, const Frustum& view, const FaceStyle& style);
  bool ChooseSimplified();
  void StartSimplifying();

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
  // Redraws asked, and those the passes so far have drawn.
  std::atomic<int64> fRedrawsAsked{0};
  std::atomic<int64> fRedrawsDrawn{0};

  // The window the render thread locks for its passes, set before it starts.
  BWindow* fPassWindow;
  SceneGeometry fGeometry;
  // No light of the scene's own is on: lights 0 to 2 follow the camera.
  bool fHeadlight = false;
  // The GL lights that are on, as the shaders light with them.
  LightingProgram::Light fLights[LightingProgram::kLights];
  LightingProgram fProgram;
  // The GL textures of the world on show.
  ViewTextures fTextures;
  bool fStartWithFileCamera = false;
  bool fPlainBackground = false;
  bool fHasBackgroundColour = false;
  pSpectra fBackgroundColour{0, 0, 0};
  // The drag under way: where the pointer was, and whether it rolls.
  bool fDragging = false;
  SimplifiedWorld fSimplified;
  std::unique_ptr<SettleTimer> fSettle;
  // The pass under way draws the simplified copy; and the last one did.
  bool fSimplifiedPass = false;
  bool fLastPassSimplified = false;
  // What the window shows is the copy: the whole world is due once the view
  // settles.
  std::atomic<bool> fShowingSimplified{false};
  bool fDragRolls = false;
  BPoint fDragFrom;
};
