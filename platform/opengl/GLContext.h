#pragma once

#include "platform/support/SupportDefs.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// An OpenGL (compatibility profile) context with an offscreen pbuffer, made
// through EGL on Mesa's surfaceless platform, so no display is needed.
// Asked for several samples a pixel (BGL_MULTISAMPLE), it draws into a
// framebuffer twice the pbuffer's size each way instead, four samples a
// pixel on a square grid, averaged when the pixels are read: on software OpenGL this costs a large
// model far less than multisampling, and smooths what faces show inside as well as their edges.
// Frames too large for that memory are drawn with one sample.
class GLContext {
public:
  GLContext(int32 width, int32 height, uint32 options);
  ~GLContext();

  status_t InitCheck() const { return fStatus; }
  // With the context locked: samples a pixel of what is drawn, 0 when it is
  // not multisampled.
  int32 Samples();
  // With the context locked: pixels drawn a pixel of the frame along each
  // side (2 when multisampled, else 1), for the viewport, line widths and
  // point sizes.
  int32 Scale();
  // With the context locked: whether what is drawn from now on is
  // multisampled, where it was asked for (lines and dots one pixel wide
  // draw sharper without).
  void SetMultisampled(bool multisampled);

  // The largest frame drawn multisampled, in pixels: its buffers then take
  // about 100 MB.
  static constexpr int64 kMultisampledPixels = 2048 * 1536;
  const std::string& Error() const { return fError; }
  // Whether a context of BGLView's usual options can be made and drawn
  // with; why not in *reason.
  static bool Probe(std::string* reason);

  // Nests; the context is current on the locking thread until the last
  // Unlock.
  void Lock();
  void Unlock();
  // With the context locked: a new pbuffer of that size.
  bool Resize(int32 width, int32 height);
  // With the context locked: the frame as 0xAARRGGBB, bottom row first.
  bool ReadPixels(std::vector<uint32>* pixels, int32* width, int32* height);

private:
  bool MakeSurface(int32 width, int32 height);
  // With the context current: the multisampled framebuffer bound, at the
  // surface's size, when asked and the frame is not too large.
  void BindFramebuffer();
  void DropFramebuffer();
  bool Multisampled() const;
  void Average(const uint32* large, uint32* out) const;

  void* fDisplay = nullptr;
  void* fConfig = nullptr;
  void* fContext = nullptr;
  void* fSurface = nullptr;
  // Without alpha asked, the surface still has it (the driver copies such
  // pixels out whole) and reads come back opaque.
  bool fOpaque = true;
  int32 fWidth = 0;
  int32 fHeight = 0;
  std::recursive_mutex fMutex;
  int32 fDepth = 0;
  bool fMultisample = false;
  // Not turned off by SetMultisampled.
  bool fMultisampleNow = true;
  // Its size, (0, 0) while there is none.
  int32 fFramebufferWidth = 0;
  int32 fFramebufferHeight = 0;
  uint32 fFramebuffer = 0;
  uint32 fColourBuffer = 0;
  uint32 fDepthBuffer = 0;
  int32 fSamples = 0;
  bool fStencil = false;
  // Room to read the large frame in.
  std::vector<uint32> fLarge;
  status_t fStatus = B_NO_INIT;
  std::string fError;
};

}  // namespace platform
