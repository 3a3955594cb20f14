// Opening model files: from refs to loaders.
#include "viewer/VelurnAppli.h"

#include "platform/app/Message.h"
#include "platform/support/Autolock.h"
#include "qev/QEVparser.h"
#include "qev/QEVtextBufferedOutput.h"
#include "qev/QEVtracer.h"
#include "viewer/AddOnsRoster.h"
#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnAddOn.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"

#include "platform/storage/Path.h"
#include "platform/storage/RegularFile.h"

#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

bool accepts_file(VelurnAddOn* addOn, const entry_ref& ref)
{
  ReaderImageUse reader = addOn->ImageUse();
  return reader && reader->Accepts(ref);
}

// Why the file a ref names (links followed) cannot be read as a model, or
// "" when it can; `file` is then its ref.
std::string why_not_readable(const entry_ref& ref, entry_ref* file)
{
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
  pScene* target = nullptr;
  bool merge = false;
  if (message->FindBool(kMergeModelField, &merge) == B_OK && merge) {
    if (BAutolock lock(mainWindow); lock.IsLocked()) {
      if (WorldItem* world = worldsRoster->WorldAt(worldsRoster->CurrentSelection()))
        target = world->Scene();
    }
  }
  for (int32 i = count - 1; i >= 0; i--) {
    entry_ref ref;
    if (message->FindRef(kRefsField, i, &ref) == B_OK)
      OpenRef(ref, target);
  }
  std::fflush(stdout);
  if (message->GetBool(kStartField, false))
    fStartRefsPending--;
  ContinueStart();
  CheckSnapshot();
}

void VelurnAppli::OpenRef(const entry_ref& ref, pScene* target)
{
  entry_ref file;
  std::string reason = why_not_readable(ref, &file);
  if (!reason.empty()) {
    std::printf("Cannot open '%s': %s\n", QEVprintable(ref.name).c_str(), reason.c_str());
    return;
  }
  bool loaded = false;
  if (BAutolock lock(mainWindow); lock.IsLocked())
    loaded = worldsRoster->HasWorld(file);
  if (loaded) {
    std::printf("%s is already loaded\n", QEVprintable(file.name).c_str());
    return;
  }
  bool loading = false;
  if (BAutolock lock(loadWindow); lock.IsLocked()) {
    LoadersRoster* roster = loadWindow->Roster();
    loading = roster != nullptr && roster->HasLoader(file);
  }
  if (loading) {
    std::printf("%s is already loading\n", QEVprintable(file.name).c_str());
    return;
  }
  std::unique_ptr<LoaderItem> loader(CreateLoader(ref, target));
  if (loader == nullptr) {
    std::printf("No handler found for '%s' / '%s'\n", QEVprintable(ref.name).c_str(),
                QEVprintable(file.name).c_str());
    return;
  }
  BAutolock lock(loadWindow);
  LoadersRoster* roster = lock.IsLocked() ? loadWindow->Roster() : nullptr;
  if (roster != nullptr && roster->AddLoader(loader.get()))
    loader.release();  // the roster owns it now
}

LoaderItem* VelurnAppli::CreateLoader(const entry_ref& ref, pScene* mergeTarget)
{
  if (addOnsRoster == nullptr)
    return nullptr;
  VelurnAddOn* addOn = addOnsRoster->FindHandler(accepts_file, ref);
  if (addOn == nullptr)
    return nullptr;
  ReaderImageUse reader = addOn->ImageUse();
  // Parser messages reach the user through ReportMessage only.
  std::unique_ptr<QEVparser> parser = reader ? reader->NewQuietParser() : nullptr;
  if (parser == nullptr)
    return nullptr;
  auto* loader = new LoaderItem(std::move(parser), ref, mergeTarget, B_FOLLOW_LEFT | B_FOLLOW_TOP,
                                B_WILL_DRAW);
  loader->HoldImage(reader);
  return loader;
}
