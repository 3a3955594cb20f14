/*
 * Renders OpenGL off screen through EGL and hands the finished frame back as 32-bit pixels in
 * memory. Drawing happens between Lock and Unlock, which make the context current on the calling
 * thread and release it again; they nest, counted by fDepth under a recursive mutex. The target is
 * either the pbuffer surface or, when multisampling, a framebuffer twice as wide and high that
 * ReadPixels averages down. Surface and framebuffer sizes must agree, so a resize or a
 * multisampling change rebinds at once under a lock, and otherwise at the next outermost Lock. A
 * failed constructor leaves a status that the drawing calls test before touching EGL.
 */
#include "platform/opengl/GLContext.h"

#include "platform/opengl/GLView.h"

#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <algorithm>
#include <cstdio>

namespace platform {

namespace {

// Holds either an initialized display or EGL_NO_DISPLAY with the reason in error.
struct SharedDisplay {
  EGLDisplay display = EGL_NO_DISPLAY;
  std::string error;
};

// One EGL display for every context, never terminated: contexts may be
// in use on other threads until the process ends.
const SharedDisplay& shared_display()
{
  // A static local is initialized once even when several threads arrive together. A failure is
  // kept as well, so later contexts report it without trying again.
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
      // Reset after a failed eglInitialize too, so callers need to test just this one field.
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
  fMultisample = (options & BGL_MULTISAMPLE) != 0;
  fStencil = (options & BGL_STENCIL) != 0;
  // EGL takes the colour, depth and stencil sizes as minimums, so 0 means not needed. No samples
  // are requested here, because multisampling is done with the larger framebuffer.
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
  // eglChooseConfig can succeed with no match, hence the separate test of count. The API must be
  // bound before eglCreateContext, which creates a context for whichever API is bound on the
  // thread.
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

// The framebuffer's names belong to the context, which must therefore be current while they are
// deleted. The display stays, as other contexts share it.
GLContext::~GLContext()
{
  if (fDisplay == nullptr)
    return;
  if (fFramebuffer != 0 && fSurface != nullptr && fContext != nullptr) {
    std::lock_guard<std::recursive_mutex> guard(fMutex);
    if (eglMakeCurrent(fDisplay, fSurface, fSurface, fContext)) {
      DropFramebuffer();
      eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
  }
  if (fSurface != nullptr)
    eglDestroySurface(fDisplay, fSurface);
  if (fContext != nullptr)
    eglDestroyContext(fDisplay, fContext);
}

// Builds the new surface before giving up the old one, so a failure leaves the previous surface
// and size in place. The size is clamped, and the clamped one is kept: a request for 0 x 9000
// gives 1 x 8192.
bool GLContext::MakeSurface(int32 width, int32 height)
{
  width = std::clamp(width, 1, 8192);
  height = std::clamp(height, 1, 8192);
  EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  EGLSurface surface = eglCreatePbufferSurface(fDisplay, fConfig, attributes);
  if (surface == EGL_NO_SURFACE)
    return false;
  // Under a lock the old surface is current, so the context moves to the new one before the old is
  // destroyed.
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

// Just the outermost call makes the context current. The mutex and depth are taken even when
// construction failed, so that each Unlock still has its match.
void GLContext::Lock()
{
  fMutex.lock();
  if (fDepth++ == 0 && fStatus == B_OK) {
    eglMakeCurrent(fDisplay, fSurface, fSurface, fContext);
    BindFramebuffer();
  }
}

// Chooses the drawing target; the context must be current. The pixel limit applies to the final
// size, not the doubled one.
void GLContext::BindFramebuffer()
{
  bool wanted = fMultisample && fMultisampleNow && int64(fWidth) * fHeight <= kMultisampledPixels;
  if (!wanted) {
    if (fFramebuffer != 0)
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return;
  }
  // Reused while it is exactly double the surface, such as 600 x 400 for 300 x 200; after a resize
  // it is built anew.
  if (fFramebuffer != 0 && fFramebufferWidth == 2 * fWidth && fFramebufferHeight == 2 * fHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, fFramebuffer);
    return;
  }
  DropFramebuffer();
  int32 width = 2 * fWidth;
  int32 height = 2 * fHeight;
  glGenFramebuffers(1, &fFramebuffer);
  glGenRenderbuffers(1, &fColourBuffer);
  glGenRenderbuffers(1, &fDepthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, fColourBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, fDepthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, fStencil ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24,
                        width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, fFramebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, fColourBuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                            fStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                            GL_RENDERBUFFER, fDepthBuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    // Drawn with one sample rather than not at all.
    DropFramebuffer();
    // Cleared for good, so later locks do not retry an allocation that has failed.
    fMultisample = false;
    return;
  }
  fFramebufferWidth = width;
  fFramebufferHeight = height;
}

void GLContext::DropFramebuffer()
{
  if (fFramebuffer == 0)
    return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fFramebuffer);
  glDeleteRenderbuffers(1, &fColourBuffer);
  glDeleteRenderbuffers(1, &fDepthBuffer);
  fFramebuffer = fColourBuffer = fDepthBuffer = 0;
  fFramebufferWidth = fFramebufferHeight = 0;
}

// The framebuffer drawn into is the large one.
bool GLContext::Multisampled() const
{
  // Asks GL for the binding, since drawing code may have bound another framebuffer since Lock.
  if (fFramebuffer == 0 || !fMultisampleNow)
    return false;
  GLint bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
  return GLuint(bound) == fFramebuffer;
}

int32 GLContext::Samples()
{
  return Multisampled() ? 4 : 0;
}

int32 GLContext::Scale()
{
  return Multisampled() ? 2 : 1;
}

// Switching off keeps the large framebuffer for reuse, but what was drawn in one target is not
// carried to the other.
void GLContext::SetMultisampled(bool multisampled)
{
  fMultisampleNow = multisampled;
  if (fDepth > 0 && fStatus == B_OK)
    BindFramebuffer();
}

void GLContext::Unlock()
{
  if (fDepth == 0)
    return;
  // The thread's state goes with the context: a detached thread still
  // freeing it as it ends races the process freeing every thread's state
  // at exit.
  if (--fDepth == 0 && fStatus == B_OK) {
    eglMakeCurrent(fDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglReleaseThread();
  }
  // Released last: EGL refuses to make a context current while another thread still has it.
  fMutex.unlock();
}

bool GLContext::Resize(int32 width, int32 height)
{
  if (fStatus != B_OK)
    return false;
  if (width == fWidth && height == fHeight)
    return true;
  std::lock_guard<std::recursive_mutex> guard(fMutex);
  if (!MakeSurface(width, height))
    return false;
  if (fDepth > 0)
    BindFramebuffer();
  return true;
}

// Each pixel the mean of its square of four, channel by channel, rounded.
void GLContext::Average(const uint32* large, uint32* out) const
{
  size_t stride = size_t(fFramebufferWidth);
  for (int32 y = 0; y < fHeight; y++) {
    const uint32* row = large + size_t(2 * y) * stride;
    const uint32* next = row + stride;
    uint32* to = out + size_t(y) * fWidth;
    for (int32 x = 0; x < fWidth; x++) {
      uint32 a = row[2 * x], b = row[2 * x + 1], c = next[2 * x], d = next[2 * x + 1];
      // Two channels at a time, each in a 16-bit lane that the sum of
      // four (at most 1020, plus 2 to round) cannot overflow.
      uint32 evenLanes = (a & 0x00FF00FFu) + (b & 0x00FF00FFu) + (c & 0x00FF00FFu)
                         + (d & 0x00FF00FFu) + 0x00020002u;
      uint32 oddLanes = ((a >> 8) & 0x00FF00FFu) + ((b >> 8) & 0x00FF00FFu)
                        + ((c >> 8) & 0x00FF00FFu) + ((d >> 8) & 0x00FF00FFu) + 0x00020002u;
      // The shift pushes the upper lane's low bits into the top of the lower lane, and the mask
      // removes them. Channel values 1, 2, 2, 2 sum to 7, plus 2 is 9, and 9 >> 2 gives 2 for a
      // mean of 1.75.
      to[x] = ((evenLanes >> 2) & 0x00FF00FFu) | (((oddLanes >> 2) & 0x00FF00FFu) << 8);
    }
  }
}

// Must be called between Lock and Unlock, and returns false otherwise. Rows come in GL's order,
// bottom row first.
bool GLContext::ReadPixels(std::vector<uint32>* pixels, int32* width, int32* height)
{
  if (fStatus != B_OK)
    return false;
  std::lock_guard<std::recursive_mutex> guard(fMutex);
  if (fDepth == 0)
    return false;
  pixels->resize(size_t(fWidth) * fHeight);
  // The pack alignment is state the drawing code may rely on, so it is put back after the read.
  GLint alignment;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  if (Multisampled()) {
    // The large frame, read as it is and averaged here: a blit would need
    // a shader of its own compiled, which costs a snapshot more.
    fLarge.resize(size_t(fFramebufferWidth) * fFramebufferHeight);
    glReadPixels(0, 0, fFramebufferWidth, fFramebufferHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 fLarge.data());
    Average(fLarge.data(), pixels->data());
  } else {
    glReadPixels(0, 0, fWidth, fHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels->data());
  }
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  // The configuration has an alpha channel even when BGL_ALPHA was not asked for, so whatever
  // drawing left there is overwritten with full opacity.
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
  // glGetString returns null when no context is current, so this also detects that Lock could not
  // make it current.
  bool draws = glGetString(GL_VERSION) != nullptr && glGetError() == GL_NO_ERROR;
  context.Unlock();
  if (!draws)
    *reason = "the OpenGL context does not draw";
  return draws;
}

}  // namespace platform
