#include "platform/opengl/GLContext.h"

#include "platform/opengl/GLView.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

struct SharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

// One EGL display for every context, never terminated: contexts may be
// in use on other threads until the process ends.
const SharedDisplay& shared_display()
{
  static SharedDisplay* shared = [] {
    SharedDisplay* s = new SharedDisplay;
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr)
      s->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major;
    EGLint minor;
    if (s->display == EGL_NO_DISPLAY || !eglInitialize(s->display, &major, &minor)) {
      s->error = "no EGL display (Mesa's surfaceless platform is needed)";
      s->display = EGL_NO_DISPLAY;
    }
    return s;
  }();
  return *shared;
}

}  // namespace

GLContext::GLContext(int32 width, int32 height, uint32 options)
{
  const SharedDisplay& shared = shared_display();
  if (shared.display == EGL_NO_DISPLAY) {
    fStatus = B_ERROR;
    fError = shared.error;
    std::fprintf(stderr, "OpenGL view: %s\n", fError.c_str());
    return;
  }
  fDisplay = shared.display;
  fOpaque = !(options & BGL_ALPHA);
  EGLint attributes[] = {EGL_SURFACE_TYPE,
                         EGL_PBUFFER_BIT,
                         EGL_RENDERABLE_TYPE,
                         EGL_OPENGL_BIT,
                         EGL_RED_SIZE,
                         8,
                         EGL_GREEN_SIZE,
                         8,
                         EGL_BLUE_SIZE,
                         8,
                         EGL_ALPHA_SIZE,
                         8,
                         EGL_DEPTH_SIZE,
                         (options & BGL_DEPTH) ? 24 : 0,
                         EGL_STENCIL_SIZE,
                         (options & BGL_STENCIL) ? 8 : 0,
                         EGL_NONE};
  EGLConfig config;
  EGLint count = 0;
  if (!eglBindAPI(EGL_OPENGL_API) || !eglChooseConfig(fDisplay, attributes, &config, 1, &count)
      || count < 1) {
    fStatus = B_ERROR;
    fError = "no EGL configuration for these options";
    std::fprintf(stderr, "OpenGL view: %s\n", fError.c_str());
    return;
  }
  fConfig = config;
  // No version asked: Mesa gives its compatibility profile, where the
  // fixed-function calls work.
  fContext = eglCreateContext(fDisplay, config, EGL_NO_CONTEXT, nullptr);
  if (fContext == EGL_NO_CONTEXT || !MakeSurface(width, height)) {
    fStatus = B_ERROR;
    fError = "cannot create an OpenGL context";
    std::fprintf(stderr, "OpenGL view: %s (EGL error 0x%x)\n", fError.c_str(), eglGetError());
    return;
  }
  fStatus = B_OK;
}

GLContext::~GLContext()
{
  if (fDisplay == nullptr)
    return;
  if (fSurface != nullptr)
    eglDestroySurface(fDisplay, fSurface);
  if (fContext != nullptr)
    eglDestroyContext(fDisplay, fContext);
}

bool GLContext::MakeSurface(int32 width, int32 height)
{
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(fDisplay, fConfig, attributes);
  if (surface == EGL_NO_SURFACE)
    return false;
  if (fDepth > 0 && !eglMakeCurrent(fDisplay, surface, surface, fContext)) {
    eglDestroySurface(fDisplay, surface);
    return false;
  }
  if (fSurface != nullptr)
    eglDestroySurface(fDisplay, fSurface);
  fSurface = surface;
  fWidth = width;
  fHeight = height;
  return true;
}

void GLContext::Lock()
{
  fMutex.lock();
  if (fDepth++ == 0 && fStatus == B_OK)
    eglMakeCurrent(fDisplay, fSurface, fSurface, fContext);
}

void GLContext::Unlock()
{
  if (fDepth == 0)
    return;
  if (--fDepth == 0 && fStatus == B_OK)
    eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  fMutex.unlock();
}

bool GLContext::Resize(int32 width, int32 height)
{
  if (fStatus != B_OK)
    return false;
  if (width == fWidth && height == fHeight)
    return true;
  std::lock_guard<std::recursive_mutex> guard(fMutex);
  return MakeSurface(width, height);
}

bool GLContext::ReadPixels(std::vector<uint32>* pixels, int32* width, int32* height)
{
  if (fStatus != B_OK)
    return false;
  std::lock_guard<std::recursive_mutex> guard(fMutex);
  if (fDepth == 0)
    return false;
  pixels->resize(size_t(fWidth) * fHeight);
  GLint alignment;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, fWidth, fHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  if (fOpaque) {
    for (uint32& pixel : *pixels)
      pixel |= 0xFF000000u;
  }
  *width = fWidth;
  *height = fHeight;
  return true;
}

// The display's failure, the usual one, is told by no one but the caller.
bool GLContext::Probe(std::string* reason)
{
  const SharedDisplay& shared = shared_display();
  if (shared.display == EGL_NO_DISPLAY) {
    *reason = shared.error;
    return false;
  }
  GLContext context(16, 16, BGL_RGB | BGL_DOUBLE | BGL_DEPTH);
  if (context.InitCheck() != B_OK) {
    *reason = context.Error();
    return false;
  }
  context.Lock();
  bool draws = glGetString(GL_VERSION) != nullptr && glGetError() == GL_NO_ERROR;
  context.Unlock();
  if (!draws)
    *reason = "the OpenGL context does not draw";
  return draws;
}

}  // namespace platform
