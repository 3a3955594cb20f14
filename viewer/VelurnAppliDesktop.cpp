// The desktop side of the viewer: the menus, the file panel, reloading and
// closing worlds, the facts of a world, the refused files' rows.
#include "viewer/VelurnAppli.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Message.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/StringView.h"
#include "platform/storage/Path.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"
#include "velurn/Readers.h"
#include "viewer/FileFollower.h"
#include "viewer/FrameCountingView.h"
#include "viewer/RecentFiles.h"
#include "viewer/TextOverlay.h"
#include "viewer/VelurnFilePanel.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"
#include "viewer/render/OpenGLView.h"

#include <sys/stat.h>
#include <cctype>
#include <cstdio>
#include <ctime>

namespace {

// Turns menu commands into work on the open worlds and reports the outcome in the status text, the
// overlays or the load window. A menu item carries a message; DesktopMessage handles those for
// files, worlds, facts and following, and ignores the rest. A reload runs in two halves:
// ReloadWorld queues a load and notes its world in fReloads, and ReloadDone finds that note and
// swaps the scene. Views are touched with the main window locked, and facts are gathered with the
// scene locked as well.
const float kMenuBarHeight = 19;

// The five rendering toggles share one message constant and are told apart by this field alone.
// The menu item given the message owns it.
BMessage* option(const char* checkBox)
{
  auto* message = new BMessage(RENDER_OPTION);
  message->AddString(kOptionField, checkBox);
  return message;
}

BMessage* preset(int32 which)
{
  auto* message = new BMessage(CAMERA_PRESET);
  message->AddInt32(kPresetField, which);
  return message;
}

BMenuBar* build_menu_bar()
{
  // The width of 10 is provisional; the real one is known only when the menus are in.
  auto* bar =
      new BMenuBar(BRect(0, 0, 10, kMenuBarHeight), "menuBar", B_FOLLOW_LEFT | B_FOLLOW_TOP);
  auto* file = new BMenu("File");
  file->AddItem(new BMenuItem("Open...", new BMessage(OPEN_FILES), 'O', B_CONTROL_KEY));
  // Filled from the desktop's list each time the menu opens.
  file->AddItem(new BMenu(kOpenRecentMenu));
  file->AddItem(new BMenuItem("Reload", new BMessage(RELOAD_WORLD), 'R', B_CONTROL_KEY));
  file->AddItem(new BMenuItem("Save Picture", new BMessage(SAVE_PICTURE), 'S', B_CONTROL_KEY));
  file->AddSeparatorItem();
  file->AddItem(new BMenuItem("Close World", new BMessage(CLOSE_WORLD), 'W', B_CONTROL_KEY));
  file->AddItem(new BMenuItem("Quit", new BMessage(B_QUIT_REQUESTED), 'Q', B_CONTROL_KEY));
  bar->AddItem(file);

  auto* view = new BMenu("View");
  view->AddItem(new BMenuItem("Perspective (O)", option("projection")));
  view->AddItem(new BMenuItem("Smooth Shading", option("shading")));
  view->AddItem(new BMenuItem("Z-Buffer", option("zbuffer")));
  view->AddItem(new BMenuItem("Lighting", option("lighting")));
  view->AddItem(new BMenuItem("Transparency", option("transparent")));
  view->AddSeparatorItem();
  // The loop uses the OpenGLView constant as the index, so these names must keep the order of the
  // constants from kFront, at 0, to kIsometric. A constant added between them needs a name here,
  // or the loop reads past the end.
  const char* const presets[] = {"Front (F)", "Back (B)",   "Left (L)",     "Right (R)",
                                 "Top (T)",   "Bottom (U)", "Isometric (X)"};
  for (int32 i = OpenGLView::kFront; i <= OpenGLView::kIsometric; i++)
    view->AddItem(new BMenuItem(presets[i], preset(i)));
  view->AddItem(new BMenuItem("Frame All (Esc)", preset(OpenGLView::kWhole)));
  view->AddSeparatorItem();
  view->AddItem(new BMenuItem("Facts (I)", new BMessage(SHOW_INFO)));
  view->AddSeparatorItem();
  view->AddItem(new BMenuItem("Follow Changes", new BMessage(FOLLOW_CHANGES)));
  view->AddItem(new BMenuItem("Full Screen (F11)", new BMessage(FULL_SCREEN)));
  bar->AddItem(view);

  auto* help = new BMenu("Help");
  help->AddItem(new BMenuItem("Keys (F1)", new BMessage(SHOW_KEYS)));
  help->AddItem(new BMenuItem("About Velurn", new BMessage(SHOW_ABOUT)));
  bar->AddItem(help);

  // Only the preferred width is taken; the height stays fixed.
  float width = 0;
  bar->GetPreferredSize(&width, nullptr);
  bar->ResizeTo(width, kMenuBarHeight);
  return bar;
}

// The type the first reader of the file's extension declares.
std::string mime_type_of(const std::string& path)
{
  size_t dot = path.rfind('.');
  // A slash after the last dot means the dot belongs to a folder: "/models.v2/teapot" has no
  // extension.
  if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
    return "application/octet-stream";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  // The path's extension is lowered, so "Teapot.OBJ" looks for "obj"; a declared extension matches
  // only if written in lower case. A reader that declares no type is passed over and the search
  // goes on.
  for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
    for (std::string_view e : reader.extensions) {
      if (e == extension && !reader.mimeTypes.empty())
        return std::string(reader.mimeTypes[0]);
    }
  }
  return "application/octet-stream";
}

// Divides by 1024 until the number is below it or the unit is GiB: 1536 gives "1.5 KiB", 1023
// stays "1023 bytes", and 2 TiB reads "2048.0 GiB".
std::string size_text(double bytes)
{
  const char* const units[] = {"bytes", "KiB", "MiB", "GiB"};
  int unit = 0;
  while (bytes >= 1024 && unit < 3) {
    bytes /= 1024;
    unit++;
  }
  char text[64];
  std::snprintf(text, sizeof(text), unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
  return text;
}

}  // namespace

void VelurnAppli::BuildMenuBar()
{
  // A second call finds the bar by its name and changes nothing.
  BAutolock lock(mainWindow);
  if (!lock.IsLocked() || mainWindow->FindView("menuBar") != nullptr)
    return;
  BMenuBar* bar = build_menu_bar();
  BRect row = bar->Frame();
  // Starts next to the bar, a sliver wide; following both sides lets it stretch with the window.
  auto* status = new BStringView(BRect(row.right + 1, 0, row.right + 2, row.bottom), "status", "",
                                 B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
  status->SetViewColor(bar->ViewColor());
  status->SetLowColor(bar->ViewColor());
  status->SetAlignment(B_ALIGN_RIGHT);
  mainWindow->AddMenuBar(bar, status);
  mainWindow->SetRecentList(RecentFiles::DefaultPath());
  // Asked for before the menus were made (--watch).
  if (BMenuItem* follow = bar->FindItem("View")->Submenu()->FindItem(FOLLOW_CHANGES))
    follow->SetMarked(fFollowChanges);
}

// The desktop's recent list learns of a file shown; a snapshot leaves no
// trace there.
void VelurnAppli::RememberRecent(const LoadJob& job)
{
  if (fSnapshot != nullptr)
    return;
  std::string list = RecentFiles::DefaultPath();
  entry_ref ref = job.GetRef();
  // Links are followed, so the list gets the path of the file itself and not that of the link.
  BEntry entry(&ref, true);
  BPath path;
  if (list.empty() || entry.GetPath(&path) != B_OK)
    return;
  std::string name = path.Path();
  std::string reason;
  // A failure is only printed: the file is already shown, and its world does not depend on the
  // list.
  if (!RecentFiles(list).Add(name, mime_type_of(name), std::time(nullptr), &reason))
    std::fprintf(stderr, "Recent files: %s\n", QEVprintable(reason.c_str()).c_str());
}

void VelurnAppli::BuildOverlays()
{
  // The names are how FindView reaches the overlays later. They become children of openGLView,
  // which must therefore exist by now, and start hidden.
  for (const char* name : {"keysOverlay", "infoOverlay"}) {
    auto* overlay = new TextOverlay(name);
    openGLView->AddChild(overlay);
    overlay->Hide();
  }
}

void VelurnAppli::DesktopMessage(BMessage* message)
{
  switch (message->what) {
    case OPEN_FILES:
      OpenFiles();
      break;
    case RELOAD_WORLD:
      ReloadWorld(fWorlds.SelectedWorld());
      break;
    case FOLLOW_CHANGES:
      // Toggles from the flag, not from the item's mark, so the two agree even when following was
      // turned on before the menus existed.
      FollowChanges(!fFollowChanges);
      break;
    case CLOSE_WORLD:
      DeleteWorld(fWorlds.Selected());
      break;
    case SHOW_INFO:
      ToggleFacts();
      break;
    case SHOW_ABOUT:
      ShowAbout();
      break;
    default:
      break;
  }
}

void VelurnAppli::OpenFiles()
{
  // Made on first use and kept, with the extensions of all declared readers gathered once.
  if (!fFilePanel) {
    std::vector<std::string> extensions;
    for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders()) {
      for (std::string_view e : reader.extensions)
        extensions.emplace_back(e);
    }
    fFilePanel = std::make_unique<VelurnFilePanel>(extensions);
  }
  fFilePanel->Show();
}

// The new scene takes the world's place once read; the world keeps its
// camera and options.
void VelurnAppli::ReloadWorld(World* world)
{
  if (world == nullptr)
    return;
  entry_ref ref = world->GetRef();
  // One load of a file at a time: a second request while one is listed is dropped.
  if (fLoads.Has(ref))
    return;
  // No merge target: the scene read replaces the world's scene instead of joining another.
  std::unique_ptr<LoadJob> job = CreateLoadJob(ref, nullptr);
  if (job == nullptr) {
    RefuseRef(ref, "no reader takes this file any more");
    return;
  }
  job->SetOrder(world->Order());
  fFollower->Reading(ref);
  // Noted before Add, because the move empties the pointer and the note must be there when the
  // load ends. The serial goes along since the address may be used again by a later job.
  fReloads[job.get()] = Reload{job->Serial(), world};
  if (fLoads.Add(std::move(job)) == nullptr)
    return;
  SetStatus(std::string("Reloading ") + QEVprintable(ref.name));
}

// True when the load was a reload: the scene went to its world (or was
// deleted with the world gone).
bool VelurnAppli::ReloadDone(const LoadJob& job, pScene* scene)
{
  // The result also settles ownership: on true the scene has been taken or deleted, on false it is
  // untouched and still the caller's. A job at a reused address fails the serial test and counts
  // as an ordinary load.
  auto found = fReloads.find(&job);
  if (found == fReloads.end() || found->second.serial != job.Serial())
    return false;
  World* world = found->second.world;
  fReloads.erase(found);
  // A reload that brought no scene leaves the world with the one it had.
  if (scene == nullptr)
    return true;
  // The world may have been closed during the reading, so its pointer is looked up in the list
  // before it is used.
  int32 index = fWorlds.IndexOf(world);
  if (index < 0) {
    delete scene;
    return true;
  }
  BAutolock lock(mainWindow);
  if (!lock.IsLocked()) {
    delete scene;
    return true;
  }
  // Loads waiting to merge into the old scene must let go of it before it is deleted below.
  fLoads.ForgetMergeTarget(world->Scene());
  // The old scene is held until the selection has been made anew, so that the view is not left
  // with a deleted scene.
  std::unique_ptr<pScene> old = world->ReplaceScene(scene);
  world->SetOrigin(OriginOf(job));
  if (fWorlds.Selected() == index)
    SelectWorld(index);
  old.reset();
  // SetStatus locks the window again; a window's lock nests within one thread.
  SetStatus(std::string("Reloaded ") + QEVprintable(world->GetRef().name));
  Announce("~ %s\n", QEVprintable(world->Name()).c_str());
  std::fflush(stdout);
  return true;
}

// A followed file was saved anew: its world reads it again, unless a load
// of it is running, whose end looks at the file again.
void VelurnAppli::FileChanged(const entry_ref& ref)
{
  if (!fFollowChanges)
    return;
  // The first world showing the file is reloaded, and the search ends there.
  for (int32 i = 0; i < fWorlds.Count(); i++) {
    if (fWorlds.At(i)->GetRef() == ref) {
      ReloadWorld(fWorlds.At(i));
      return;
    }
  }
}

void VelurnAppli::FollowChanges(bool on)
{
  fFollowChanges = on;
  if (!on)
    fFollower->ForgetAll();
  // Worlds already open are taken up too; when turning off, the condition ends the loop at once.
  for (int32 i = 0; on && i < fWorlds.Count(); i++)
    fFollower->Follow(fWorlds.At(i)->GetRef());
  BAutolock lock(mainWindow);
  // The window or its menus may not be there yet. Then only the mark is skipped, and BuildMenuBar
  // sets it from fFollowChanges.
  auto* bar = lock.IsLocked() ? dynamic_cast<BMenuBar*>(mainWindow->FindView("menuBar")) : nullptr;
  BMenuItem* view = bar != nullptr ? bar->FindItem("View") : nullptr;
  if (BMenuItem* item = view != nullptr ? view->Submenu()->FindItem(FOLLOW_CHANGES) : nullptr)
    item->SetMarked(on);
  if (on)
    SetStatus("Following changes of the files shown");
}

void VelurnAppli::ForgetReloads(const World* world)
{
  // Erasing yields the next position; stepping on from an erased entry would be invalid. Once its
  // note is gone, a load is no reload to ReloadDone.
  for (auto it = fReloads.begin(); it != fReloads.end();) {
    if (it->second.world == world)
      it = fReloads.erase(it);
    else
      ++it;
  }
}

World::Origin VelurnAppli::OriginOf(const LoadJob& job) const
{
  World::Origin origin;
  origin.reader = job.ReaderName();
  // In microseconds, up to this call. A job that never started leaves the default.
  if (job.StartedAt() > 0)
    origin.loadTime = system_time() - job.StartedAt();
  entry_ref ref = job.GetRef();
  BEntry entry(&ref, true);
  BPath path;
  struct stat st;
  // Read from the disk now, through links; if that fails the default stays, and FactsOf writes
  // "unknown" for a size below zero.
  if (entry.GetPath(&path) == B_OK && stat(path.Path(), &st) == 0)
    origin.fileSize = st.st_size;
  return origin;
}

// A row in the load window with the full reason, waiting to be dismissed.
void VelurnAppli::RefuseRef(const entry_ref& ref, const std::string& reason)
{
  // A job without a parser, made only to carry the row. The reason is set before Add, so the list
  // has it when the row appears.
  auto job = std::make_unique<LoadJob>(nullptr, ref, nullptr);
  job->Refuse(reason);
  fLoads.Add(std::move(job));
}

void VelurnAppli::SetStatus(const std::string& text)
{
  // The lock lasts through the call; if the window cannot be locked the text is dropped.
  if (BAutolock lock(mainWindow); lock.IsLocked())
    mainWindow->SetStatus(text);
}

std::vector<std::string> VelurnAppli::FactsOf(const World& world) const
{
  // The caller holds the scene's lock, as ToggleFacts does, so the counts and bounds belong to one
  // state. The totals are 64 bits wide because they add up the counts of many objects.
  const pScene* scene = world.Scene();
  int64 vertices = 0;
  int64 faces = 0;
  int64 lines = 0;
  int32 objects = scene->objects.CountItems();
  for (int32 i = 0; i < objects; i++) {
    const pObject* object = scene->objects[i];
    vertices += object->CountVertices();
    faces += object->CountFaces();
    lines += object->lines.CountItems();
  }
  // Whole numbers by default; "%.3g" keeps three significant digits, so 1234.5 reads "1.23e+03".
  auto number = [](double n, const char* format = "%.0f") {
    char text[64];
    std::snprintf(text, sizeof(text), format, n);
    return std::string(text);
  };
  const pPoint3& lo = scene->box.min;
  const pPoint3& hi = scene->box.max;
  auto point = [&](const pPoint3& p) {
    return "(" + number(p.x, "%.3g") + ", " + number(p.y, "%.3g") + ", " + number(p.z, "%.3g")
           + ")";
  };
  const World::Origin& from = world.From();
  // A tab parts label from value in each line. The size comes from the scene's box, while the
  // figure "in the file" is twice the radius of unnormalizedSphere: 12.5 gives 25. A load time of
  // 2345678 reads "2.346 s".
  std::vector<std::string> facts = {
      std::string("file\t") + QEVprintable(world.GetRef().name),
      std::string("world\t") + QEVprintable(world.Name()),
      "objects\t" + number(objects),
      "vertices\t" + number(double(vertices)),
      "faces\t" + number(double(faces)),
      "lines\t" + number(double(lines)),
      "materials\t" + number(scene->materials.CountItems()),
      "lights\t" + number(scene->lights.CountItems()),
      "bounds\t" + point(lo) + " to " + point(hi),
      "size\t" + number(hi.x - lo.x, "%.3g") + " x " + number(hi.y - lo.y, "%.3g") + " x "
          + number(hi.z - lo.z, "%.3g") + " ("
          + number(2 * scene->unnormalizedSphere.radius, "%.4g") + " across in the file)",
      "file size\t" + (from.fileSize >= 0 ? size_text(double(from.fileSize)) : "unknown"),
      "load time\t" + number(double(from.loadTime) / 1e6, "%.3f") + " s",
      "reader\t" + (from.reader.empty() ? std::string("unknown") : from.reader),
  };
  return facts;
}

void VelurnAppli::ToggleFacts()
{
  BAutolock lock(mainWindow);
  auto* overlay =
      lock.IsLocked() ? dynamic_cast<TextOverlay*>(mainWindow->FindView("infoOverlay")) : nullptr;
  if (overlay == nullptr)
    return;
  World* world = fWorlds.SelectedWorld();
  // ShowAbout uses the same overlay, so this hides its text as well.
  if (!overlay->IsHidden()) {
    overlay->Hide();
    return;
  }
  // The keys give way, so the two texts do not overlap.
  if (BView* keys = mainWindow->FindView("keysOverlay"); keys != nullptr && !keys->IsHidden())
    keys->Hide();
  if (world == nullptr) {
    overlay->SetLines({"no world\tdrop a model file here or open one (Ctrl+O)"});
  } else {
    // Window first, then scene; the facts are a copy, so the scene's lock can go once they are
    // set.
    BAutolock sceneLock(world->Scene());
    overlay->SetLines(FactsOf(*world));
  }
  overlay->Show();
}

void VelurnAppli::ShowAbout()
{
  BAutolock lock(mainWindow);
  auto* overlay =
      lock.IsLocked() ? dynamic_cast<TextOverlay*>(mainWindow->FindView("infoOverlay")) : nullptr;
  if (overlay == nullptr)
    return;
  // These lines replace any facts in the shared overlay. The count is of the readers listed at
  // this moment, not of those declared.
  overlay->SetLines({"Velurn " VELURN_VERSION "\ta viewer of 3-D model files",
                     "readers\t" + std::to_string(fReaders.Count()) + " loaded",
                     "keys\tF1 lists them"});
  overlay->Show();
}
