#pragma once

#include "platform/app/Looper.h"
#include "platform/app/Messenger.h"
#include "platform/storage/Entry.h"

class BWindow;

enum { B_MIME_TYPE_LENGTH = 256 };

struct app_info {
  app_info();

  thread_id thread;
  int32 team;
  int32 port;
  uint32 flags;
  // The executable (from /proc/self/exe).
  entry_ref ref;
  char signature[B_MIME_TYPE_LENGTH];
};

// The application object: its loop runs in the thread that calls Run().
// Constructing it opens the display (see platform/display/Display.h).
class BApplication : public BLooper {
public:
  // Prints a one-line message and exits with status 1 when the display
  // cannot be opened.
  explicit BApplication(const char* signature);
  // Reports a display failure in error instead (InitCheck() too).
  BApplication(const char* signature, status_t* error);
  virtual ~BApplication();

  status_t InitCheck() const { return fInitStatus; }

  // Delivers ArgvReceived (when there are arguments), then ReadyToRun, then
  // messages until Quit. Returns the thread that ran the loop.
  thread_id Run() override;
  // Ends the loop; unlike other loopers the object is not deleted.
  void Quit() override;
  // The default asks each window to quit and quits those that agree.
  bool QuitRequested() override;

  virtual void ReadyToRun();
  virtual void ArgvReceived(int32 argc, char** argv);
  virtual void RefsReceived(BMessage* message);
  void MessageReceived(BMessage* message) override;
  void DispatchMessage(BMessage* message, BHandler* handler) override;

  status_t GetAppInfo(app_info* info) const;
  const char* Signature() const { return fSignature; }
  int32 CountWindows() const;
  BWindow* WindowAt(int32 index) const;
  bool IsLaunching() const { return fLaunching; }

private:
  void Init(const char* signature, status_t* error);
  void PostArgv();

  char fSignature[B_MIME_TYPE_LENGTH];
  status_t fInitStatus = B_NO_INIT;
  bool fLaunching = true;
};

extern BApplication* be_app;
extern BMessenger be_app_messenger;
