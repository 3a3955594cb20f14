/*
 * Renders with OpenGL into views and checks the pixels that reach the headless window, or those
 * read back from a bare context. A frame takes the same steps each time: lock the view's context,
 * draw, swap the buffers, unlock. Views that belong to a window are drawn under the window's lock
 * as well, which is taken before the context's lock; the two rendering threads keep to that order
 * too.
 */
#include "TestWindow.h"

#include "platform/opengl/GLContext.h"
#include "platform/opengl/GLView.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstring>
#include <thread>

namespace {

const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kBlue = make_color(0, 0, 255);

const uint32 kOptions = BGL_RGB | BGL_DOUBLE | BGL_DEPTH;

// Blue background; a red quad over the upper half, drawn in perspective
// with the fixed-function pipeline.
void render_upper_half(BGLView* view)
{
  view->LockGL();
  glClearColor(0, 0, 1, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  // gluPerspective multiplies the current matrix, so without this reset a second call would stack
  // one projection on another.
  glLoadIdentity();
  gluPerspective(60, 1, 0.15, 120);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_FLAT);
  glColor3ub(255, 0, 0);
  glBegin(GL_QUADS);
  // The lower edge at y = 0 is level with the eye and so falls on the middle row of the view. At
  // distance 2 with a 60 degree angle, 2 * tan(30) = 1.15 units are visible each way, so 5 reaches
  // past the top and both sides.
  glVertex3f(-5, 0, -2);
  glVertex3f(5, 0, -2);
  glVertex3f(5, 5, -2);
  glVertex3f(-5, 5, -2);
  glEnd();
  view->SwapBuffers();
  view->UnlockGL();
}

void fill(BGLView* view, float r, float g, float b)
{
  view->LockGL();
  glClearColor(r, g, b, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  view->SwapBuffers();
  view->UnlockGL();
}

}  // namespace

TEST(GLView, AFrameIsReadBackFromTheWindowTheRightWayUp)
{
  TestWindow w(BRect(0, 0, 119, 99));
  BGLView* view = new BGLView(BRect(10, 20, 73, 67), "gl", B_FOLLOW_NONE, B_WILL_DRAW, kOptions);
  ASSERT_EQ(view->InitCheck(), B_OK);
  w.Locked([&] {
    w.window->AddChild(view);
    render_upper_half(view);
  });
  auto image = w.Pixels();
  // The view covers (10, 20)-(73, 67): 64 x 48 pixels.
  EXPECT_PIXEL(image, 11, 22, kRed);
  // OpenGL counts rows from the bottom and the window from the top, so blue down here shows that
  // the frame was turned over. With 48 rows starting at 20, the colours meet at row 44.
  EXPECT_PIXEL(image, 72, 66, kBlue);
  EXPECT_PIXEL(image, 40, 30, kRed);
  EXPECT_PIXEL(image, 40, 60, kBlue);
  EXPECT_PIXEL(image, 9, 30, make_color(255, 255, 255));
  EXPECT_PIXEL(image, 74, 30, make_color(255, 255, 255));
  // A later redraw of the window keeps the last frame.
  w.Locked([&] { w.window->FindView("gl")->Invalidate(); });
  image = w.Pixels();
  EXPECT_PIXEL(image, 40, 30, kRed);
}

TEST(GLView, TheContextAnswersBeforeTheViewIsAttached)
{
  BGLView view(BRect(0, 0, 31, 31), "detached", B_FOLLOW_NONE, 0, kOptions);
  // The lock nests: one thread takes it twice without blocking and has to release it twice.
  view.LockGL();
  view.LockGL();
  GLint lights = 0;
  glGetIntegerv(GL_MAX_LIGHTS, &lights);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* vendor = reinterpret_cast<const char*>(glGetString(GL_VENDOR));
  view.UnlockGL();
  view.UnlockGL();
  EXPECT_GE(lights, 8);
  ASSERT_NE(version, nullptr);
  ASSERT_NE(vendor, nullptr);
  // The version string begins with the major number, so comparing its first character asks for
  // OpenGL 2 or later.
  EXPECT_GE(version[0], '2');
  // Swapping a view without a window is harmless.
  fill(&view, 1, 0, 0);
}

TEST(GLView, ViewsRenderFromSeveralThreadsAtOnce)
{
  TestWindow w(BRect(0, 0, 99, 49));
  BGLView* left = new BGLView(BRect(0, 0, 49, 49), "left", B_FOLLOW_NONE, 0, kOptions);
  BGLView* right = new BGLView(BRect(50, 0, 99, 49), "right", B_FOLLOW_NONE, 0, kOptions);
  w.Locked([&] {
    w.window->AddChild(left);
    w.window->AddChild(right);
  });
  auto render = [&w](BGLView* view, float r, float b) {
    for (int i = 0; i < 40; i++) {
      // On failure ASSERT_TRUE returns from this lambda only, which ends one thread's loop; the
      // joins below still work.
      ASSERT_TRUE(w.window->Lock());
      // Even rounds use the view's own colour and odd ones a purple common to both. The last round
      // is 39, an odd one, so both views end at 0.5, read back as 128.
      fill(view, i % 2 ? 0.5f : r, 0, i % 2 ? 0.5f : b);
      w.window->Unlock();
    }
  };
  std::thread one(render, left, 1.0f, 0.0f);
  std::thread two(render, right, 0.0f, 1.0f);
  one.join();
  two.join();
  auto image = w.Pixels();
  EXPECT_PIXEL(image, 25, 25, make_color(128, 0, 128));
  w.Locked([&] {
    // Different colours now show that each view has its own frame and neither paints over the
    // other.
    fill(left, 1, 0, 0);
    fill(right, 0, 0, 1);
  });
  image = w.Pixels();
  EXPECT_PIXEL(image, 25, 25, kRed);
  EXPECT_PIXEL(image, 75, 25, kBlue);
}

TEST(GLView, ResizingResizesTheFrame)
{
  TestWindow w(BRect(0, 0, 99, 99));
  BGLView* view = new BGLView(BRect(0, 0, 19, 19), "gl", B_FOLLOW_NONE, B_FRAME_EVENTS, kOptions);
  w.Locked([&] {
    w.window->AddChild(view);
    // The sizes are those of the last pixel, not counts: 79 and 59 make a view of 80 by 60 pixels,
    // whose last one is (79, 59).
    view->ResizeTo(79, 59);
  });
  // The resize has to be worked through before the next frame is drawn, so the wait comes first
  // and outside the window's lock.
  ASSERT_TRUE(platform::headless::Settle(w.window));
  w.Locked([&] { fill(view, 0, 0, 1); });
  auto image = w.Pixels();
  EXPECT_PIXEL(image, 79, 59, kBlue);
  EXPECT_PIXEL(image, 80, 59, make_color(255, 255, 255));
}

// The frame is read opaque unless alpha was asked for, whatever alpha the
// drawing left in it.
TEST(GLView, FramesReadOpaqueUnlessAlphaIsAsked)
{
  for (uint32 options : {kOptions, kOptions | BGL_ALPHA}) {
    platform::GLContext context(4, 3, options);
    ASSERT_EQ(context.InitCheck(), B_OK);
    context.Lock();
    glClearColor(0.2f, 0.4f, 0.6f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::vector<uint32> pixels;
    int32 width = 0;
    int32 height = 0;
    ASSERT_TRUE(context.ReadPixels(&pixels, &width, &height));
    context.Unlock();
    ASSERT_EQ(pixels.size(), size_t(4 * 3));
    // The clear colour gives 0.2, 0.4 and 0.6 of 255, that is 51, 102 and 153, or 0x336699, with
    // alpha in the top byte. The alpha left by the clear is 0: it comes through with BGL_ALPHA and
    // reads as 0xFF without.
    uint32 alpha = (options & BGL_ALPHA) ? 0x00000000u : 0xFF000000u;
    for (uint32 pixel : pixels)
      EXPECT_EQ(pixel, alpha | 0x336699u) << std::hex << pixel;
  }
}
