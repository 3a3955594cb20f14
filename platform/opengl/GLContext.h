#pragma once

#include "platform/support/SupportDefs.h"

#include <mutex>
#include <string>
#include <vector>

namespace platform {

// An OpenGL (compatibility profile) context with an offscreen pbuffer, made
// through EGL on Mesa's surfaceless platform, so no display is needed.
class GLContext {
public:
  GLContext(int32 width, int32 height, uint32 options);
  ~GLContext();

  status_t InitCheck() const { return fStatus; }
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
  status_t fStatus = B_NO_INIT;
  std::string fError;
};

}  // namespace platform
