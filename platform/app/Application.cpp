/*
 * Runs the application object: it opens the display, posts the start-up messages to its own looper
 * and turns incoming messages into the virtual hooks. Run depends on a display that opened, and
 * queues the arguments before B_READY_TO_RUN so the hooks follow in that order. Windows are looked
 * up in the looper registry on each call, not kept here, so the list can change between two calls.
 */
#include "platform/app/Application.h"

#include "platform/app/LooperRegistry.h"
#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/Window.h"

#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

BApplication* be_app = nullptr;
BMessenger be_app_messenger;

namespace {

// Reads the arguments from the system, so the constructor needs nothing from main. They are
// separated by zero bytes: "app", 0, "a", 0 is six bytes, giving "app" from 0 to 3 and "a" from 4
// to 5, after which start is 6 and the loop ends. Empty arguments are kept.
std::vector<std::string> command_line()
{
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> args;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\0', start);
    // A last argument without a closing zero byte runs to the end of the text.
    if (end == std::string::npos)
      end = all.size();
    args.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

}  // namespace

app_info::app_info() : thread(-1), team(-1), port(-1), flags(0)
{
  signature[0] = '\0';
}

BApplication::BApplication(const char* signature) : BLooper(signature)
{
  Init(signature, nullptr);
}

BApplication::BApplication(const char* signature, status_t* error) : BLooper(signature)
{
  Init(signature, error);
}

void BApplication::Init(const char* signature, status_t* error)
{
  // A null signature becomes an empty one, and a long one is cut to fit.
  std::snprintf(fSignature, sizeof(fSignature), "%s", signature != nullptr ? signature : "");
  be_app = this;
  be_app_messenger = BMessenger(this);
  std::string reason;
  fInitStatus = platform::open_display(&reason);
  if (error != nullptr)
    *error = fInitStatus;
  if (fInitStatus != B_OK) {
    std::fprintf(stderr, "%s: cannot open the display: %s\n", program_invocation_short_name,
                 reason.c_str());
    // Without an error pointer the caller has no way to hear of the failure, so the program ends
    // here. With one, the object stays and Run returns the status.
    if (error == nullptr)
      std::exit(1);
  }
}

BApplication::~BApplication()
{
  // Windows still open go with the application, each in its own thread.
  for (int32 i = CountWindows() - 1; i >= 0; i--) {
    BWindow* window = WindowAt(i);
    if (window != nullptr && window->Lock())
      window->Quit();
  }
  // Another application object may have taken over the globals since; then they are left alone.
  if (be_app == this) {
    be_app = nullptr;
    be_app_messenger = BMessenger();
  }
  // Balances the open in Init, which may have failed.
  if (fInitStatus == B_OK)
    platform::close_display();
}

thread_id BApplication::Run()
{
  if (fInitStatus != B_OK)
    return fInitStatus;
  ReleaseConstructionLock();
  PostArgv();
  PostMessage(B_READY_TO_RUN);
  Loop();
  return Thread();
}

void BApplication::PostArgv()
{
  std::vector<std::string> args = command_line();
  // With nothing beyond the program's name, no message is sent and ArgvReceived is not called.
  if (args.size() < 2)
    return;
  BMessage message(B_ARGV_RECEIVED);
  message.AddInt32("argc", int32(args.size()));
  for (const std::string& arg : args)
    message.AddString("argv", arg.c_str());
  PostMessage(&message);
}

void BApplication::Quit()
{
  RequestQuit();
}

bool BApplication::QuitRequested()
{
  for (int32 i = CountWindows() - 1; i >= 0; i--) {
    BWindow* window = WindowAt(i);
    // The window may have closed since the count was taken; it is then passed over.
    if (window == nullptr || !window->Lock())
      continue;
    // A refusal stops the whole quit, but windows that agreed earlier in the loop have already
    // been told to quit.
    if (!window->QuitRequested()) {
      window->Unlock();
      return false;
    }
    window->Quit();
  }
  return true;
}

void BApplication::ReadyToRun() {}

void BApplication::ArgvReceived(int32, char**) {}

void BApplication::RefsReceived(BMessage*) {}

void BApplication::MessageReceived(BMessage* message)
{
  BLooper::MessageReceived(message);
}

void BApplication::DispatchMessage(BMessage* message, BHandler* handler)
{
  if (handler != this) {
    BLooper::DispatchMessage(message, handler);
    return;
  }
  switch (message->what) {
    case B_ARGV_RECEIVED: {
      std::vector<char*> argv;
      const char* arg;
      // The strings stay in the message, so the pointers handed to ArgvReceived hold no longer
      // than the message does.
      for (int32 i = 0; message->FindString("argv", i, &arg) == B_OK; i++)
        argv.push_back(const_cast<char*>(arg));
      // A null entry ends the array as in main, and is left out of the count below.
      argv.push_back(nullptr);
      ArgvReceived(int32(argv.size() - 1), argv.data());
      break;
    }
    case B_READY_TO_RUN:
      ReadyToRun();
      // Cleared after the hook, so the flag still stands while ReadyToRun runs.
      fLaunching = false;
      break;
    case B_REFS_RECEIVED:
      RefsReceived(message);
      break;
    case B_QUIT_REQUESTED:
      if (QuitRequested())
        Quit();
      break;
    default:
      BLooper::DispatchMessage(message, handler);
      break;
  }
}

status_t BApplication::GetAppInfo(app_info* info) const
{
  if (info == nullptr)
    return B_BAD_VALUE;
  char path[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (length < 0)
    return status_from_errno(errno);
  path[length] = '\0';
  BEntry entry(path, true);
  status_t status = entry.GetRef(&info->ref);
  if (status != B_OK)
    return status;
  // Filled in after the ref has been found; on failure these fields keep what they had.
  info->thread = Thread();
  info->team = int32(getpid());
  info->port = LooperToken();
  info->flags = 0;
  std::snprintf(info->signature, sizeof(info->signature), "%s", fSignature);
  return B_OK;
}

int32 BApplication::CountWindows() const
{
  return int32(platform::LooperRegistry::Default().Windows().size());
}

BWindow* BApplication::WindowAt(int32 index) const
{
  // Works on one copy of the list, so the range check and the access agree even if windows come
  // and go.
  std::vector<BLooper*> windows = platform::LooperRegistry::Default().Windows();
  if (index < 0 || index >= int32(windows.size()))
    return nullptr;
  // The cast is unchecked and relies on Windows() returning window loopers alone.
  return static_cast<BWindow*>(windows[index]);
}
