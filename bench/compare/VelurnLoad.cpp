// compare-velurn <file> [add-on]: loads one file the way the viewer does.
// Every add-on of the add-ons directory, in name order, gets the viewer's
// trial until one accepts the file; a fresh quiet parser of that add-on then
// parses it and the scene is detached. Naming the add-on ("<fmt>-reader") skips the trials,
// to show what they cost.

#include "addons/contract/ReaderHost.h"
#include "bench/compare/LoadReport.h"
#include "lib/sorvane/Sorvane.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct AddOn {
  std::string name;
  ReaderImageUse reader;
};

std::vector<AddOn> LoadAddOns(const char* directory)
{
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    paths.push_back(entry.path().string());
  std::sort(paths.begin(), paths.end());
  std::vector<AddOn> addOns;
  for (const auto& path : paths)
    if (ReaderImageUse reader = ReaderImage::Open(path.c_str()))
      addOns.push_back({std::filesystem::path(path).filename().string(), reader});
  return addOns;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "Usage: %s <file> [add-on]\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  std::vector<AddOn> addOns = LoadAddOns(VELURN_ADDON_DIR);
  entry_ref ref;
  BEntry(argv[1], false).GetRef(&ref);
  const char* only = argc == 3 ? argv[2] : nullptr;
  for (const auto& addOn : addOns) {
    if (only ? addOn.name != only : !addOn.reader->Accepts(ref))
      continue;
    std::unique_ptr<QEVparser> parser = addOn.reader->NewQuietParser();
    if (!parser || parser->SetInput(ref, 0) != 0)
      return 1;
    int32 result = parser->Parse();
    std::unique_ptr<pScene> scene(static_cast<pScene*>(parser->DetachData()));
    parser.reset();
    if (result != 0 || !scene) {
      std::fprintf(stderr, "%s: parse error %d\n", argv[1], int(result));
      return 1;
    }
    size_t vertices = 0, faces = 0;
    for (long i = 0; i < scene->objects.CountItems(); i++) {
      pObject* object = scene->objects[i];
      vertices += size_t(object->vertices->CountItems());
      faces += size_t(object->faces.CountItems());
    }
    PrintLoadReport("velurn", start, vertices, faces, addOn.name.c_str());
    return 0;
  }
  std::fprintf(stderr, "No handler found for '%s'\n", argv[1]);
  return 1;
}
