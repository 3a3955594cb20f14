// Opening model files: from refs to loads.
#include "viewer/VelurnAppli.h"

#include "platform/app/Message.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/storage/Path.h"
#include "platform/storage/RegularFile.h"
#include "qev/QEVparser.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/LoadJob.h"
#include "viewer/VelurnMessages.h"

#include <unistd.h>
#include <cstdio>
#include <memory>
#include <string>

namespace {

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
  // Files of the command line say whether to merge; a drop, by Shift held
  // as it was made.
  bool merge = false;
  if (message->FindBool(kMergeModelField, &merge) != B_OK)
    merge = (uint32(message->GetInt32(kModifiersField, 0)) & B_SHIFT_KEY) != 0;
  World* selected = merge ? fWorlds.SelectedWorld() : nullptr;
  pScene* target = selected != nullptr ? selected->Scene() : nullptr;
  int64 first = fNextOrder;
  fNextOrder += count;
  for (int32 i = count - 1; i >= 0; i--) {
    entry_ref ref;
    if (message->FindRef(kRefsField, i, &ref) == B_OK)
      OpenRef(ref, target, first + i);
  }
  std::fflush(stdout);
  if (message->GetBool(kStartField, false))
    fStartRefsPending--;
  ContinueStart();
  CheckSnapshot();
}

void VelurnAppli::OpenRef(const entry_ref& ref, pScene* target, int64 order)
{
  entry_ref file;
  std::string reason = why_not_readable(ref, &file);
  if (!reason.empty()) {
    std::printf("Cannot open '%s': %s\n", QEVprintable(ref.name).c_str(), reason.c_str());
    RefuseRef(ref, "cannot be opened: " + reason);
    return;
  }
  if (fWorlds.Has(file)) {
    std::printf("%s is already loaded\n", QEVprintable(file.name).c_str());
    return;
  }
  if (fLoads.Has(file)) {
    std::printf("%s is already loading\n", QEVprintable(file.name).c_str());
    return;
  }
  std::unique_ptr<LoadJob> job = CreateLoadJob(ref, target);
  if (job == nullptr) {
    std::printf("No handler found for '%s' / '%s'\n", QEVprintable(ref.name).c_str(),
                QEVprintable(file.name).c_str());
    RefuseRef(ref, "no reader takes this file (not one of the formats of the readers listed)");
    return;
  }
  job->SetOrder(order);
  // Refused once the load window has let go of its list.
  fLoads.Add(std::move(job));
}

std::unique_ptr<LoadJob> VelurnAppli::CreateLoadJob(const entry_ref& ref, pScene* mergeTarget)
{
  ReaderImageUse reader = fReaders.FindHandler(ref);
  // Parser messages reach the user through ReportMessage only.
  std::unique_ptr<QEVparser> parser = reader ? reader->NewQuietParser() : nullptr;
  if (parser == nullptr)
    return nullptr;
  auto job = std::make_unique<LoadJob>(std::move(parser), ref, mergeTarget);
  job->HoldImage(reader);
  job->SetTimeLimit(fLoadTimeLimit);
  return job;
}
