// Opening model files: from refs to loaders.
#include "app/VelurnAppli.h"

#include "app/AddOnsRoster.h"
#include "app/LoaderItem.h"
#include "app/LoadersRoster.h"
#include "app/VelurnAddOn.h"
#include "app/VelurnLoadWindow.h"
#include "app/VelurnMessages.h"
#include "app/VelurnWindow.h"
#include "app/WorldItem.h"
#include "app/WorldsRoster.h"
#include "platform/app/Message.h"
#include "qev/QEVparser.h"
#include "qev/QEVtracer.h"
#include "qev/QEVtextBufferedOutput.h"

#include "platform/storage/Path.h"
#include "platform/storage/RegularFile.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

const int32 kParserBufferSize = 2048;

// A trial parse: whether the add-on's parser takes the file. Its refusals
// are expected and stay off the error output.
bool accepts_file(VelurnAddOn* addOn, const entry_ref& ref)
{
  QEVparser* parser = addOn->InstantiateParser()(kParserBufferSize);
  if (parser == nullptr)
    return false;
  // Both outputs are silenced before SetInput, the call that may refuse the file.
  parser->GetTraceOutput()->SetNoOutput();
  parser->GetErrorOutput()->SetNoOutput();
  bool accepted = parser->SetInput(ref, 0) == 0;
  parser->Terminate();
  delete parser;
  return accepted;
}

// Why the file a ref names (links followed) cannot be read as a model, or
// "" when it can; `file` is then its ref.
std::string why_not_readable(const entry_ref& ref, entry_ref* file)
{
  // The true makes the entry follow links, so the ref handed back is that of the target and a link
  // to nothing ends as "no such file".
  BEntry entry(&ref, true);
  if (entry.InitCheck() != B_OK)
    return status_text(entry.InitCheck());
  BPath path;
  if (!entry.Exists() || entry.GetRef(file) != B_OK || entry.GetPath(&path) != B_OK)
    return "no such file";
  status_t status;
  std::string reason;
  int fd = open_regular_file(path.Path(), &status, &reason);
  if (fd < 0)
    return reason;
  // Opening was only a test; no descriptor is passed on to the parser.
  close(fd);
  return std::string();
}

}  // namespace

void VelurnAppli::RefsReceived(BMessage* message)
{
  type_code type;
  int32 count = 0;
  if (message->GetInfo(kRefsField, &type, &count) != B_OK || type != B_REF_TYPE)
    return;
  // The target is settled once, before the loop, so all files of this message merge into the same
  // world even if the selection changes meanwhile. It stays null, giving each file its own world,
  // when no merge was asked for or no world is selected.
  pScene* target = nullptr;
  bool merge = false;
  if (message->FindBool(kMergeModelField, &merge) == B_OK && merge && mainWindow != nullptr
      && mainWindow->Lock()) {
    if (WorldItem* world = worldsRoster->WorldAt(worldsRoster->CurrentSelection()))
      target = world->Scene();
    mainWindow->Unlock();
  }
  for (int32 i = count - 1; i >= 0; i--) {
    entry_ref ref;
    if (message->FindRef(kRefsField, i, &ref) == B_OK)
      OpenRef(ref, target);
  }
  std::fflush(stdout);
  // This must come before CheckSnapshot, which does nothing while start refs are pending. It
  // counts the message, not the files, so it also happens when none of them could be opened.
  if (message->GetBool(kStartField, false))
    startRefsPending--;
  ContinueStart();
  CheckSnapshot();
}

// Each window is unlocked before the other is locked, so this never holds both. The checks use the
// link's target, while the loader gets the ref as it was given.
void VelurnAppli::OpenRef(const entry_ref& ref, pScene* target)
{
  entry_ref file;
  std::string reason = why_not_readable(ref, &file);
  if (!reason.empty()) {
    std::printf("Cannot open '%s': %s\n", QEVprintable(ref.name).c_str(), reason.c_str());
    return;
  }
  if (mainWindow != nullptr && mainWindow->Lock()) {
    bool loaded = worldsRoster->HasWorld(file);
    mainWindow->Unlock();
    if (loaded) {
      std::printf("%s is already loaded\n", QEVprintable(file.name).c_str());
      return;
    }
  }
  if (loadWindow != nullptr && loadWindow->Lock()) {
    LoadersRoster* roster = loadWindow->Roster();
    bool loading = roster != nullptr && roster->HasLoader(file);
    loadWindow->Unlock();
    if (loading) {
      std::printf("%s is already loading\n", QEVprintable(file.name).c_str());
      return;
    }
  }
  LoaderItem* loader = CreateLoader(ref, target);
  if (loader == nullptr) {
    std::printf("No handler found for '%s' / '%s'\n", QEVprintable(ref.name).c_str(),
        QEVprintable(file.name).c_str());
    return;
  }
  if (loadWindow == nullptr || !loadWindow->Lock()) {
    delete loader;
    return;
  }
  LoadersRoster* roster = loadWindow->Roster();
  // The lock was released after the HasLoader check, so AddLoader tests for the same file again.
  // The roster has the loader only when this succeeds; otherwise it is deleted here.
  bool added = roster != nullptr && roster->AddLoader(loader);
  loadWindow->Unlock();
  if (!added)
    delete loader;
}

LoaderItem* VelurnAppli::CreateLoader(const entry_ref& ref, pScene* mergeTarget)
{
  if (addOnsRoster == nullptr)
    return nullptr;
  // FindHandler uses a throwaway parser for its trial; the loader gets a fresh one below, made
  // with the same buffer size.
  VelurnAddOn* addOn = addOnsRoster->FindHandler(accepts_file, ref);
  if (addOn == nullptr)
    return nullptr;
  QEVparser* parser = addOn->InstantiateParser()(kParserBufferSize);
  if (parser == nullptr)
    return nullptr;
  auto* loader =
      new LoaderItem(parser, ref, mergeTarget, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW);
  // The parser's code lives in the add-on's image, which has to stay loaded while the loader
  // works, even if the add-on leaves the roster because its file was removed.
  loader->HoldImage(addOn->ImageUse());
  parser->GetTraceOutput()->SetNoOutput();
  // Parser messages reach the user through ReportMessage only.
  parser->GetErrorOutput()->SetNoOutput();
  return loader;
}
