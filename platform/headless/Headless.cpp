/*
 * Drives windows from code and reads their pixels back as Image values. The mouse, key and drop
 * functions look up the window's Surface, return B_BAD_VALUE when there is none, and otherwise
 * pass the input to events::. Settle waits for the window to go quiet and Capture copies the
 * framebuffer under the surface's mutex, so a caller that wants to see the effect of its input
 * settles first and captures afterwards. The modifier state belongs to no window: the key and drop
 * functions overwrite what SetModifiers set.
 */
#include "platform/headless/Headless.h"

#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/Events.h"
#include "platform/display/Painter.h"
#include "platform/display/SdlBackend.h"
#include "platform/display/Surface.h"
#include "platform/graphics/Modifiers.h"
#include "platform/interface/Window.h"

#include <png.h>
#include <algorithm>
#include <cstdio>

namespace platform::headless {

namespace {

const uint32 kSync = be_four_cc("_SYN");

// The surface of a live window, or NULL.
Surface* surface_of(BWindow* window)
{
  // The pointer may outlive its window, so it is checked against the live loopers before it is
  // dereferenced.
  if (!BLooper::IsValid(window))
    return nullptr;
  return window->Surface().get();
}

}  // namespace

rgb_color Image::At(int32 x, int32 y) const
{
  // Outside the image the answer is transparent black, so callers may probe any coordinate.
  if (x < 0 || y < 0 || x >= width || y >= height)
    return make_color(0, 0, 0, 0);
  return unpack_color(pixels[size_t(y) * width + x]);
}

Image Image::Crop(BRect area) const
{
  // Both edges are inclusive. In an image 10 wide, an area from -3 to 4 gives left 0 and right 4,
  // so the part is 5 wide. An empty image gives right -1 and returns an empty part.
  int32 left = std::max<int32>(0, int32(area.left));
  int32 top = std::max<int32>(0, int32(area.top));
  int32 right = std::min<int32>(width - 1, int32(area.right));
  int32 bottom = std::min<int32>(height - 1, int32(area.bottom));
  Image part;
  if (right < left || bottom < top)
    return part;
  part.width = right - left + 1;
  part.height = bottom - top + 1;
  part.pixels.reserve(size_t(part.width) * part.height);
  for (int32 y = top; y <= bottom; y++) {
    const uint32* row = pixels.data() + size_t(y) * width;
    part.pixels.insert(part.pixels.end(), row + left, row + right + 1);
  }
  return part;
}

status_t Image::SavePNG(const char* path) const
{
  if (path == nullptr || width <= 0 || height <= 0)
    return B_BAD_VALUE;
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr)
    return status_from_errno(errno);
  status_t status = WritePNG(file);
  // The stream is closed whether or not the writing worked. Buffered bytes may reach the disk only
  // in fclose, so its failure counts as an I/O error even after a good WritePNG.
  return std::fclose(file) == 0 ? status : B_IO_ERROR;
}

// Failures are the caller's to report, in one line, with the stream's errno.
status_t Image::WritePNG(FILE* file, int level) const
{
  if (file == nullptr || width <= 0 || height <= 0)
    return B_BAD_VALUE;
  // libpng requires that an error handler does not return, so this one jumps to the setjmp below.
  // Both handlers replace libpng's defaults, which print to stderr.
  auto quiet_error = [](png_structp png, png_const_charp) { png_longjmp(png, 1); };
  auto quiet_warning = [](png_structp, png_const_charp) {};
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // Made before the jump point: a failure jumps back over nothing to free.
  std::vector<uint8> row(size_t(width) * 3);
  // Reached with info null when either struct could not be made, in which case setjmp is not
  // evaluated, or a second time when a libpng call below fails and jumps back.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return B_IO_ERROR;
  }
  png_init_io(png, file);
  if (level >= 0)
    png_set_compression_level(png, level);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32 y = 0; y < height; y++) {
    for (int32 x = 0; x < width; x++) {
      // Alpha is dropped: the file is RGB with three bytes to a pixel, so pixel 2 of a row fills
      // bytes 6 to 8.
      rgb_color c = At(x, y);
      row[size_t(x) * 3] = c.red;
      row[size_t(x) * 3 + 1] = c.green;
      row[size_t(x) * 3 + 2] = c.blue;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return B_OK;
}

bool Settle(BWindow* window, bigtime_t timeout)
{
  // One deadline covers all the rounds; each wait below gets only what is left of it.
  bigtime_t deadline = system_time() + timeout;
  sem_id sem = create_sem(0, "settle");
  bool settled = false;
  // A pass can invalidate again (a resize, a hook): go round until quiet.
  for (int round = 0; round < 20 && !settled; round++) {
    // The semaphore starts at 0, so the wait below lasts until the handling of this message
    // releases it. Messages posted earlier are ahead of it in the queue.
    BMessage sync(kSync);
    sync.AddInt32("sem", sem);
    // Checked again in each round, since the window may have quit since the last one.
    if (!BLooper::IsValid(window) || window->PostMessage(&sync) != B_OK)
      break;
    bigtime_t left = deadline - system_time();
    if (left <= 0 || acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, left) != B_OK)
      break;
    status_t status;
    // The lock is needed to read the window's state from this thread. The time left is clamped to
    // 0 because the wait above may have used it up.
    if (!BLooper::LockLooper(window, std::max<bigtime_t>(deadline - system_time(), 0), &status))
      break;
    // If something is still invalid, another round follows. After 20 rounds a window that keeps
    // invalidating itself counts as not settled.
    settled = !window->NeedsUpdate();
    window->Unlock();
  }
  delete_sem(sem);
  return settled;
}

Image Capture(BWindow* window)
{
  Image image;
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return image;
  // Size and pixels are read under one lock, so a Resize by a thread holding the mutex cannot come
  // between them.
  std::lock_guard<std::mutex> guard(surface->Mutex());
  image.width = surface->Width();
  image.height = surface->Height();
  image.pixels.assign(surface->Pixels(), surface->Pixels() + size_t(image.width) * image.height);
  return image;
}

Image CaptureScreen(BWindow* window)
{
  SdlBackend* sdl = dynamic_cast<SdlBackend*>(display());
  Surface* surface = surface_of(window);
  // Without the SDL backend there are no OS pixels to read, so the framebuffer stands in. A failed
  // ReadWindow gives an empty image instead, not the framebuffer.
  if (sdl == nullptr || surface == nullptr)
    return Capture(window);
  Image image;
  if (!sdl->ReadWindow(surface->WindowToken(), &image.pixels, &image.width, &image.height))
    return Image();
  return image;
}

status_t SavePNG(BWindow* window, const char* path)
{
  Image image = Capture(window);
  // Width 0 marks a failed capture, as a Surface is at least 1 x 1.
  if (image.width == 0)
    return B_BAD_VALUE;
  return image.SavePNG(path);
}

status_t MouseDown(BWindow* window, BPoint where, uint32 buttons, int32 clicks)
{
  Surface* surface = surface_of(window);
  return surface != nullptr ? events::MouseDown(surface, where, buttons, clicks) : B_BAD_VALUE;
}

status_t MouseUp(BWindow* window, BPoint where)
{
  Surface* surface = surface_of(window);
  return surface != nullptr ? events::MouseUp(surface, where, 0) : B_BAD_VALUE;
}

status_t MouseMoved(BWindow* window, BPoint where)
{
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return B_BAD_VALUE;
  uint32 buttons;
  // A move keeps the buttons last reported to the surface, so moving between MouseDown and MouseUp
  // can act as a drag. GetPointer locks the surface's mutex, so the caller must not hold it.
  surface->GetPointer(nullptr, &buttons);
  return events::MouseMoved(surface, where, buttons);
}

status_t Click(BWindow* window, BPoint where, uint32 buttons)
{
  status_t status = MouseDown(window, where, buttons, 1);
  // No release is sent for a press that was not accepted.
  return status == B_OK ? MouseUp(window, where) : status;
}

status_t Wheel(BWindow* window, BPoint where, float deltaY)
{
  Surface* surface = surface_of(window);
  return surface != nullptr ? events::Wheel(surface, where, deltaY) : B_BAD_VALUE;
}

status_t KeyDown(BWindow* window, const char* bytes, uint32 mods, int32 key)
{
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return B_BAD_VALUE;
  // Set before the event goes out, so that a hook asking modifiers() sees them.
  set_modifiers(mods);
  return events::Key(surface, true, bytes, key, mods, false);
}

status_t KeyUp(BWindow* window, const char* bytes, uint32 mods, int32 key)
{
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return B_BAD_VALUE;
  status_t status = events::Key(surface, false, bytes, key, mods, false);
  // Cleared only after the release was reported, and also when reporting it failed.
  set_modifiers(0);
  return status;
}

status_t Key(BWindow* window, const char* bytes, uint32 mods, int32 key)
{
  status_t status = KeyDown(window, bytes, mods, key);
  return status == B_OK ? KeyUp(window, bytes, mods, key) : status;
}

status_t DropRefs(BWindow* window, BPoint where, const std::vector<entry_ref>& refs, uint32 mods)
{
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return B_BAD_VALUE;
  set_modifiers(mods);
  return events::Drop(surface, where, refs, mods);
}

status_t DropPaths(BWindow* window, BPoint where, const std::vector<std::string>& paths,
                   uint32 mods)
{
  std::vector<entry_ref> refs;
  for (const std::string& path : paths) {
    entry_ref ref;
    // Paths that give no ref are skipped without an error; if none resolves, an empty list is
    // still dropped.
    if (get_ref_for_path(path.c_str(), &ref) == B_OK)
      refs.push_back(ref);
  }
  return DropRefs(window, where, refs, mods);
}

status_t Close(BWindow* window)
{
  Surface* surface = surface_of(window);
  return surface != nullptr ? events::CloseRequested(surface->WindowToken()) : B_BAD_VALUE;
}

status_t Activate(BWindow* window, bool active)
{
  Surface* surface = surface_of(window);
  if (surface == nullptr)
    return B_BAD_VALUE;
  if (active) {
    // Activating is asked of the display and returns B_OK whatever comes of it; deactivating is
    // reported straight as an event and returns that event's status.
    display()->ActivateWindow(surface->WindowToken());
    return B_OK;
  }
  return events::Activated(surface->WindowToken(), false);
}

void SetModifiers(uint32 mods)
{
  set_modifiers(mods);
}

std::vector<BWindow*> Windows()
{
  std::vector<BWindow*> windows;
  // No window is locked here, so one may be gone by the time the caller uses its pointer.
  for (BLooper* looper : LooperRegistry::Default().Windows())
    windows.push_back(static_cast<BWindow*>(looper));
  return windows;
}

BWindow* FindWindow(const char* title)
{
  if (title == nullptr)
    return nullptr;
  return static_cast<BWindow*>(LooperRegistry::Default().FindWindow(title, false));
}

BWindow* FindShownWindow(const char* title)
{
  if (title == nullptr)
    return nullptr;
  return static_cast<BWindow*>(LooperRegistry::Default().FindWindow(title, true));
}

}  // namespace platform::headless
