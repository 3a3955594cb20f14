/*
 * Loads a reader add-on, looks up the four symbols it must publish and makes parsers from it. Open
 * returns an image only when all four were found; otherwise the status tells which step failed,
 * and MissingSymbol turns it into the symbol's name. Accepts tries a file on a parser of its own
 * with no output.
 */
#include "addons/contract/ReaderHost.h"

#include "qev/QEVtextBufferedOutput.h"
#include "qev/QEVtracer.h"

namespace {

struct Wanted {
  const char* name;
  int32 type;
  ReaderImage::Status missing;
};

// Bind reads the addresses by position, so the order here must match its indices 0 to 3.
const Wanted kSymbols[] = {
    {"handlerName", B_SYMBOL_TYPE_DATA, ReaderImage::kNoName},
    {"handlerInfo", B_SYMBOL_TYPE_DATA, ReaderImage::kNoInfo},
    {"handlerVersion", B_SYMBOL_TYPE_DATA, ReaderImage::kNoVersion},
    {"instantiate_parser", B_SYMBOL_TYPE_TEXT, ReaderImage::kNoParser},
};

}  // namespace

std::shared_ptr<const ReaderImage> ReaderImage::Open(const char* path, Status* status)
{
  Status ignored;
  Status& why = status ? *status : ignored;
  image_id image = load_add_on(path);
  if (image < 0) {
    why = kNotLoaded;
    return nullptr;
  }
  // From here the destructor unloads the add-on, also when Bind fails.
  std::shared_ptr<ReaderImage> reader(new ReaderImage(image));
  why = reader->Bind();
  if (why != kReader)
    return nullptr;
  return reader;
}

// Returns null for a status that stands for no symbol, such as kNotLoaded.
const char* ReaderImage::MissingSymbol(Status status)
{
  for (const Wanted& symbol : kSymbols)
    if (symbol.missing == status)
      return symbol.name;
  return nullptr;
}

ReaderImage::~ReaderImage()
{
  unload_add_on(fImage);
}

ReaderImage::Status ReaderImage::Bind()
{
  void* address[4];
  for (int i = 0; i < 4; i++)
    if (get_image_symbol(fImage, kSymbols[i].name, kSymbols[i].type, &address[i]) != B_OK)
      return kSymbols[i].missing;
  fName = static_cast<const char*>(address[0]);
  fInfo = static_cast<const char*>(address[1]);
  fVersion = static_cast<const int32*>(address[2]);
  fInstantiate = reinterpret_cast<velurn_instantiate_parser>(address[3]);
  return kReader;
}

// Null when the add-on could not make a parser. The parser's code lives in the image, so this
// object must outlive it.
std::unique_ptr<QEVparser> ReaderImage::NewParser(int32 bufferSize) const
{
  return std::unique_ptr<QEVparser>(fInstantiate(bufferSize));
}

std::unique_ptr<QEVparser> ReaderImage::NewQuietParser(int32 bufferSize) const
{
  std::unique_ptr<QEVparser> parser = NewParser(bufferSize);
  if (parser) {
    parser->GetTraceOutput()->SetNoOutput();
    parser->GetErrorOutput()->SetNoOutput();
  }
  return parser;
}

bool ReaderImage::Accepts(const entry_ref& ref) const
{
  std::unique_ptr<QEVparser> trial = NewQuietParser();
  if (!trial)
    return false;
  bool accepted = trial->SetInput(ref, 0) == 0;
  trial->Terminate();
  return accepted;
}
