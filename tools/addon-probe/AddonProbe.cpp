// addon-probe: loads one reader add-on and runs its parser over files.

#include "addons/contract/ReaderHost.h"
#include "platform/storage/Entry.h"
#include "qev/QEVparser.h"
#include "qev/QEVtextBufferedOutput.h"

#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const int kPathBufferSize = 256;

// The current directory, "/" and a relative add-on argument; false when
// that does not fit the 256-byte buffer.
bool resolve_relative_path(const char* argument, char* path)
{
  if (getcwd(path, kPathBufferSize) == nullptr)
    return false;
  // The slash takes one character and the closing null the last byte, so at most 255 characters
  // fit: under a 200-character directory an argument of 54 passes and one of 55 is refused.
  if (std::strlen(path) + 1 + std::strlen(argument) >= size_t(kPathBufferSize))
    return false;
  std::strcat(path, "/");
  std::strcat(path, argument);
  return true;
}

void print_identity(const ReaderImage& reader)
{
  int32 v = reader.HandlerVersion();
  // Splits the number by decimal place: 123 prints as 1.2.3 and 1234 as 12.3.4, as only minor and
  // patch are held to one digit.
  int32 major = v / 100;
  int32 minor = (v - 100 * major) / 10;
  int32 patch = v - 100 * major - 10 * minor;
  printf("add-on name: %s\n", reader.HandlerName());
  printf("add-on info: %s\n", reader.HandlerInfo());
  printf("add-on version: %d.%d.%d\n", major, minor, patch);
}

// Returns 1 when the file counts as an error.
int probe_file(QEVparser* parser, const char* file, bool screen)
{
  printf("__ processing %s\n", QEVprintable(file).c_str());
  BEntry entry(file, false);
  entry_ref ref;
  entry.GetRef(&ref);
  entry_ref copy(ref);
  int32 result = parser->SetInput(copy, screen ? 0 : 1);
  if (result != 0) {
    printf("  ***__ Can't set input: error code %d\n", result);
    return 1;
  }
  if (screen)
    parser->GetTraceOutput()->SetScreenOutput();
  result = parser->Parse();
  if (result != 0) {
    printf("  ***__ parse error: %d\n", result);
    return 1;
  }
  printf("  __ done\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv)
{
  // The switch counts only as the first argument, moving the add-on one place along; after the
  // add-on it would be taken for a file name.
  bool screen = argc > 1 && std::strcmp(argv[1], "-s") == 0;
  int addonIndex = screen ? 2 : 1;
  if (argc <= addonIndex) {
    printf("Usage: %s [-s] <Velurn add-on> <files>\n", argv[0]);
    return -1;
  }
  const char* argument = argv[addonIndex];

  char path[kPathBufferSize];
  // An absolute argument skips the call and leaves path unset, which is why Open below picks
  // between the two.
  if (argument[0] != '/' && !resolve_relative_path(argument, path)) {
    printf("Can't load add-on '%s': its path is longer than %d bytes\n", argument,
           kPathBufferSize - 1);
    return -1;
  }
  ReaderImage::Status status;
  // Held for the whole run, after the parser is gone.
  ReaderImageUse reader = ReaderImage::Open(argument[0] == '/' ? argument : path, &status);
  if (status == ReaderImage::kNotLoaded) {
    printf("Can't load add-on '%s'\n", argument);
    return -1;
  }
  if (!reader) {
    printf("%s is not an Velurn add-on, '%s' missing\n", argument,
           ReaderImage::MissingSymbol(status));
    return -1;
  }
  print_identity(*reader);

  // One parser serves every file in turn, and a file that fails does not stop the rest.
  std::unique_ptr<QEVparser> parser = reader->NewParser(kProbeBufferSize);
  if (parser == nullptr) {
    printf("Can't create a parser with add-on '%s'\n", argument);
    return -1;
  }
  int errors = 0;
  for (int i = addonIndex + 1; i < argc; i++) {
    errors += probe_file(parser.get(), argv[i], screen);
    fflush(stdout);
  }
  // With -s, an add-on and two files, argc is 5 and 5 - 2 - 1 gives 2. Errors are reported here
  // and leave the exit status at 0.
  printf("__ %d entries parsed, %d errors\n", argc - addonIndex - 1, errors);
  // The parser's code lives in the add-on, so it is deleted while reader still holds the image.
  parser.reset();
  return 0;
}
