/*
 * Turns a name from the header into a file reference, and runs a sub parser on such a reference so
 * that its results land in this parser's scene.
 */
#include "addons/off/ParserAoff.h"

#include "addons/contract/SiblingFile.h"
#include "addons/off/ParserGeom.h"
#include "addons/off/ParserIpcol.h"

#include <memory>

// The file of this name in the header's directory.
entry_ref ParserAoff::ResolveSibling(const char* name, const char* where)
{
  SiblingFile sibling = FindSibling(GetLexer()->GetInputRef(), name, SiblingNames::kLeaf);
  switch (sibling.fault) {
    case SiblingFault::kNone:
      return sibling.ref;
    case SiblingFault::kNotBeside:
      throw QEVfileException(QEV_ERR_FILE, where, name,
                             "not a file name in the header's directory");
    case SiblingFault::kLinkOut:
      throw QEVfileException(QEV_ERR_FILE, where, name, "a link out of the header's directory");
    case SiblingFault::kStatus:
      break;
  }
  throw QEVfileException(QEV_ERR_FILE, where, name, status_text(sibling.status));
}

template <class SubParser>
void ParserAoff::RunSubParser(const entry_ref& ref)
{
  auto sub = std::make_unique<SubParser>(1024, this, scene);
  int32 result = sub->SetInput(ref, 0);
  if (result == QEV_OK) {
    result = sub->Parse();
    sub->Terminate();
  }
  sub.reset();
  // The sub parser shares this error output, and its lexer is now gone. Pointing back at the
  // header's name and line comes before the throw, so it holds on failure too.
  QEVtextLexer* lexer = GetLexer();
  GetErrorOutput()->SetHeader(lexer->GetInputName(), lexer->GetLineNumberPointer());
  if (result != QEV_OK)
    throw SubFileFailed{result};
}

// The template's body is visible only here, so a further sub parser type needs its own line or
// linking fails.
template void ParserAoff::RunSubParser<ParserGeom>(const entry_ref& ref);
template void ParserAoff::RunSubParser<ParserIpcol>(const entry_ref& ref);
