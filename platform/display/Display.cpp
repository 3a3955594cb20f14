/*
 * Keeps one display backend for the whole process and opens it on first demand. The name comes
 * from select_display, then the environment, then a default, and open_locked turns it into a
 * backend. The outcome, good or bad, is kept in a shared state guarded by one mutex. Unlike
 * open_display, display yields a backend even after a failure.
 */
#include "platform/display/Display.h"

#include "platform/display/DisplayBackend.h"
#include "platform/display/HeadlessBackend.h"
#include "platform/display/SdlBackend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct DisplayState {
  std::mutex mutex;
  std::string choice;
  // Never destroyed: windows may outlive static destruction.
  DisplayBackend* backend = nullptr;
  status_t status = B_NO_INIT;
  std::string error;
};

DisplayState& state()
{
  // Allocated and not freed, so the mutex and strings outlast static destruction too.
  static DisplayState* instance = new DisplayState;
  return *instance;
}

bool known_backend(const std::string& name)
{
  return name == "headless" || name == "sdl";
}

status_t open_locked(DisplayState& s)
{
  // B_NO_INIT means not tried yet. Another status is final, so a failed open is not repeated and
  // its error text stays available.
  if (s.backend != nullptr || s.status != B_NO_INIT)
    return s.status;
  std::string name = s.choice;
  if (name.empty()) {
    const char* env = std::getenv("VELURN_DISPLAY");
    name = env != nullptr && env[0] != '\0' ? env : "sdl";
    if (!known_backend(name)) {
      s.status = B_BAD_VALUE;
      s.error = "VELURN_DISPLAY is '" + name + "'; use 'headless' or 'sdl'";
      return s.status;
    }
  }
  std::unique_ptr<DisplayBackend> backend;
  if (name == "headless")
    backend = std::make_unique<HeadlessBackend>();
  else
    backend = std::make_unique<SdlBackend>();
  s.status = backend->Open(&s.error);
  // The state takes ownership only on success; a backend that failed to open is destroyed on
  // return.
  if (s.status == B_OK)
    s.backend = backend.release();
  return s.status;
}

}  // namespace

status_t select_display(const char* backend)
{
  DisplayState& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  if (backend == nullptr || !known_backend(backend))
    return B_BAD_VALUE;
  // Refused after a failed open too, since the status has then left B_NO_INIT.
  if (s.status != B_NO_INIT)
    return B_NOT_ALLOWED;
  s.choice = backend;
  return B_OK;
}

status_t open_display(std::string* error)
{
  DisplayState& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  status_t status = open_locked(s);
  if (status != B_OK && error != nullptr)
    *error = s.error;
  return status;
}

const char* display_backend()
{
  DisplayState& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  return s.backend != nullptr ? s.backend->Name() : nullptr;
}

void close_display()
{
  DisplayState& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  // The pointer stays set, so display() still returns this backend after it is closed.
  if (s.backend != nullptr)
    s.backend->Close();
}

DisplayBackend* display()
{
  DisplayState& s = state();
  std::lock_guard<std::mutex> guard(s.mutex);
  // The stored status stays a failure after the fallback. The backend check keeps later calls from
  // printing again and making a second one.
  if (open_locked(s) != B_OK && s.backend == nullptr) {
    // Windows made without an application still work, invisibly.
    std::fprintf(stderr, "cannot open the display: %s; windows stay hidden\n", s.error.c_str());
    s.backend = new HeadlessBackend;
  }
  return s.backend;
}

}  // namespace platform
