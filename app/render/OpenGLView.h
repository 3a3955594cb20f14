#pragma once

#include "app/render/ObjectGeometry.h"
#include "app/render/SceneGeometry.h"
#include "lib/sorvane/pFloatColor.h"
#include "lib/sorvane/pVector3.h"
#include "platform/kernel/OS.h"
#include "platform/opengl/GLView.h"

#include <atomic>

class BWindow;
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
  // With the GL context locked.
  virtual void RenderScene();

  void SetConfigView(OpenGLConfigView* view);
  // Shows a world, or nothing for a null scene; with the window locked.
  // Showing the same scene again after it changed (a merge) requests a
  // redraw and re-reads its lights and transparency; geometry that changed
  // is compiled again by the next pass.
  void SetScene(pScene* scene, RenderModes* modes);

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
  void DrawDots(int32 index);
  void DrawObject(int32 index, FacePass pass);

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
};
