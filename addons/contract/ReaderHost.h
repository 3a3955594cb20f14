#pragma once

#include "addons/contract/Addon.h"
#include "platform/kernel/image.h"
#include "platform/storage/Entry.h"

#include <memory>

// The host side of the reader contract, for every program that loads readers
// (the viewer, the probe, the fuzz host, the benches, the corpus loader and
// the tests): the image, its four symbols, its parsers, and the trial that
// tells whether a reader takes a file.

// Lexer buffer of the viewer's parsers, trial and load alike.
inline constexpr int32 kViewerBufferSize = 2048;
// The probe's one parser.
inline constexpr int32 kProbeBufferSize = 1024;

class ReaderImage {
public:
  // How far Open got; the symbols are bound in this order.
  enum Status { kReader, kNotLoaded, kNoName, kNoInfo, kNoVersion, kNoParser };

  // Loads the image at path and binds its symbols; null when it is no
  // reader, with why in *status. Holders share the image: it is unloaded
  // when the last lets go, so a parser's holder keeps its code mapped.
  static std::shared_ptr<const ReaderImage> Open(const char* path, Status* status = nullptr);
  // The name of the symbol a status says is missing, or null.
  static const char* MissingSymbol(Status status);

  ~ReaderImage();
  ReaderImage(const ReaderImage&) = delete;
  ReaderImage& operator=(const ReaderImage&) = delete;

  image_id Id() const { return fImage; }
  const char* HandlerName() const { return fName; }
  const char* HandlerInfo() const { return fInfo; }
  int32 HandlerVersion() const { return *fVersion; }

  // A new parser, or null when the reader makes none.
  std::unique_ptr<QEVparser> NewParser(int32 bufferSize = kViewerBufferSize) const;
  // A parser for a load the user does not watch: its trace and error outputs
  // silenced (a load's messages reach the user through the host).
  std::unique_ptr<QEVparser> NewQuietParser(int32 bufferSize = kViewerBufferSize) const;
  // Whether this reader takes the file: a quiet trial parser's SetInput
  // (option 0, as the viewer sets input), then Terminate. Refusals are
  // expected and leave no line anywhere.
  bool Accepts(const entry_ref& ref) const;

private:
  explicit ReaderImage(image_id image) : fImage(image) {}
  Status Bind();

  image_id fImage;
  const char* fName = nullptr;
  const char* fInfo = nullptr;
  const int32* fVersion = nullptr;
  velurn_instantiate_parser fInstantiate = nullptr;
};

typedef std::shared_ptr<const ReaderImage> ReaderImageUse;
