// corpus-load <add-on> <file>...: loads each file with one reader add-on, as
// the viewer would once the add-on accepts it, and prints one line per file:
//   loaded <objects> <vertices> <faces> <file>
//   refused <file> <first error line>     (the format check said no)
//   failed <file> <first error line>      (accepted, then the parse failed)
// The corpus test (run-corpus) reads these lines.

#include "addons/contract/ReaderHost.h"
#include "lib/sorvane/Sorvane.h"
#include "platform/storage/Entry.h"
#include "qev/QEV.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::string FirstLine(QEVparser& parser)
{
  QEVtracer* errors = parser.GetErrorOutput();
  std::string text = errors->String();
  delete[] errors->Detach();
  size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

void Load(const ReaderImage& reader, const char* path)
{
  std::unique_ptr<QEVparser> parser = reader.NewQuietParser();
  if (!parser) {
    std::printf("failed %s no parser\n", path);
    return;
  }
  parser->GetErrorOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  entry_ref ref;
  BEntry(path, false).GetRef(&ref);
  if (parser->SetInput(ref, 0) != 0) {
    std::printf("refused %s %s\n", path, FirstLine(*parser).c_str());
    return;
  }
  int32 result = parser->Parse();
  std::unique_ptr<pScene> scene(static_cast<pScene*>(parser->DetachData()));
  if (result != 0 || !scene) {
    std::printf("failed %s %s\n", path, FirstLine(*parser).c_str());
    return;
  }
  long vertices = 0, faces = 0;
  for (long i = 0; i < scene->objects.CountItems(); i++) {
    vertices += scene->objects[i]->vertices->CountItems();
    faces += scene->objects[i]->faces.CountItems();
  }
  std::printf("loaded %ld %ld %ld %s\n", long(scene->objects.CountItems()), vertices, faces, path);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s <add-on> <file>...\n", argv[0]);
    return 2;
  }
  ReaderImageUse reader = ReaderImage::Open(argv[1]);
  if (!reader) {
    std::fprintf(stderr, "%s: not a reader add-on\n", argv[1]);
    return 2;
  }
  for (int i = 2; i < argc; i++) {
    Load(*reader, argv[i]);
    std::fflush(stdout);
  }
  return 0;
}
