/*
 * Drives the reading of one input: SetInput opens and checks it, Parse converts it and Terminate
 * closes it. RunHook calls the hooks that do the work and turns what they throw into an error code
 * and, through Fail and Report, one message line. fAccepted ties the steps together: a successful
 * SetInput sets it, Parse refuses to run without it, and a new lexer or Terminate clears it. The
 * parser owns its lexer, but an output only while its bit in fOwned is set.
 */
#include "qev/QEVparser.h"

#include "platform/storage/PathText.h"
#include "qev/QEVappliInterface.h"
#include "qev/QEVbinLexer.h"
#include "qev/QEVexception.h"
#include "qev/QEVtextBufferedOutput.h"
#include "qev/QEVtextLexer.h"
#include "qev/QEVtracer.h"

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace {

std::string path_of(const entry_ref& ref)
{
  std::string name = ref.name ? ref.name : "";
  if (ref.directory_path() == nullptr)
    return name;
  return join_path(ref.directory_path(), name);
}

}  // namespace

QEVparser::QEVparser()
    : fTrace(new QEVtextBufferedOutput(256, QEV_OUTPUT_DISCARD)),
      fErrors(new QEVtracer(256, QEV_OUTPUT_ERROR)),
      fDisplay(new QEVtextBufferedOutput(256, QEV_OUTPUT_DISCARD)),
      fOwned(QEV_OWN_ERRORS | QEV_OWN_TRACE | QEV_OWN_DISPLAY),
      fLock("QEVparser")
{
}

QEVparser::~QEVparser()
{
  // A shared error output must not keep pointing into this parser's lexer.
  if (auto* text = dynamic_cast<QEVtextLexer*>(fLexer);
      text && fErrors->HeaderUses(text->GetLineNumberPointer()))
    fErrors->ClearHeader();
  if (auto* bin = dynamic_cast<QEVbinLexer*>(fLexer);
      bin && fErrors->HeaderUses(bin->GetInput()->PositionPointer()))
    fErrors->ClearHeader();
  FlushOutputs();
  ReleaseOutputs();
  delete fLexer;
}

int32 QEVparser::_Reset()
{
  return QEV_OK;
}

int32 QEVparser::_Terminate()
{
  return QEV_OK;
}

void QEVparser::ReleaseOutputs()
{
  if (fOwned & QEV_OWN_ERRORS)
    delete fErrors;
  if (fOwned & QEV_OWN_TRACE)
    delete fTrace;
  if (fOwned & QEV_OWN_DISPLAY)
    delete fDisplay;
  fErrors = nullptr;
  fTrace = nullptr;
  fDisplay = nullptr;
  fOwned = 0;
}

void QEVparser::SetTo(QEVtracer* errors, QEVtextBufferedOutput* trace,
                      QEVtextBufferedOutput* display, uint32 ownership)
{
  // A null argument keeps the present output and its ownership, and passing the same output again
  // changes only the ownership. SetTo(shared, nullptr, nullptr, 0) thus deletes an owned error
  // output, borrows shared and leaves trace and display as they were.
  if (errors && errors != fErrors) {
    if (fOwned & QEV_OWN_ERRORS)
      delete fErrors;
    fErrors = errors;
  }
  if (errors)
    fOwned = (fOwned & ~QEV_OWN_ERRORS) | (ownership & QEV_OWN_ERRORS);
  if (trace && trace != fTrace) {
    if (fOwned & QEV_OWN_TRACE)
      delete fTrace;
    fTrace = trace;
  }
  if (trace)
    fOwned = (fOwned & ~QEV_OWN_TRACE) | (ownership & QEV_OWN_TRACE);
  if (display && display != fDisplay) {
    if (fOwned & QEV_OWN_DISPLAY)
      delete fDisplay;
    fDisplay = display;
  }
  if (display)
    fOwned = (fOwned & ~QEV_OWN_DISPLAY) | (ownership & QEV_OWN_DISPLAY);
}

void QEVparser::SetLexerBase(QEVlexer* lexer)
{
  // Without this, setting the same lexer again would delete the one being kept.
  if (lexer == fLexer)
    return;
  delete fLexer;
  fLexer = lexer;
  fAccepted = false;
  if (fLexer)
    fLexer->SetMonitor(&fMonitor);
}

void QEVparser::PointHeaderAtInput()
{
  if (auto* text = dynamic_cast<QEVtextLexer*>(fLexer))
    fErrors->SetHeader(text->GetInputName(), text->GetLineNumberPointer());
  else if (auto* bin = dynamic_cast<QEVbinLexer*>(fLexer))
    fErrors->SetHeader(bin->GetInputName(), nullptr, bin->GetInput()->PositionPointer());
  else
    fErrors->ClearHeader();
}

int32 QEVparser::Fail(int32 code, const QEVexception& error)
{
  // An exception may carry QEV_OK as its code; a failure must not be returned as success.
  if (code == QEV_OK)
    code = QEV_ERR_INTERNAL;
  try {
    Report(code, error);
  } catch (...) {
    // Even the line could not be made (memory ran out again): a fixed one,
    // written without allocating.
    const char* name = fLexer && fLexer->HasInput() ? fLexer->GetInputName() : "input";
    std::fprintf(stderr, "%s: %s\n", name, "out of memory");
    if (QEVappliInterface* appli = GetAppliInterface())
      appli->ReportMessage(code, "out of memory");
  }
  return code;
}

void QEVparser::Report(int32 code, const QEVexception& error)
{
  QEVtextBufferedOutput line(256, QEV_OUTPUT_KEEP);
  if (fLexer && fLexer->HasInput()) {
    PointHeaderAtInput();
    fErrors->WriteHeader(line);
  }
  // The detail is made apart from the header because a name of code is only removed at the very
  // start of a text.
  QEVtextBufferedOutput detail(256, QEV_OUTPUT_KEEP);
  error._Output(detail);
  line << QEVwithoutCodeName(std::string(detail.String(), detail.Length())).c_str();
  // One line of printable text, whatever the exception wrote: names quoted
  // from a file may hold control characters, a terminal escape among them.
  std::string text = QEVprintable(line.String(), line.Length(), true);
  // An error whose place is only a name of code leaves no detail, and the line would end in the
  // header's space.
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  *fErrors << text.c_str() << QEVbufferEol;
  fErrors->Flush();
  if (QEVappliInterface* appli = GetAppliInterface())
    appli->ReportMessage(code, text.c_str());
}

// Out of memory: what the parse built goes first, so that reporting it
// has room and the program goes on.
int32 QEVparser::FailOutOfMemory(const QEVexception& error)
{
  // _Reset is called directly, not through RunHook, which would come back here if memory ran out
  // again. What it throws is dropped in favour of the first error.
  try {
    _Reset();
  } catch (...) {
  }
  return Fail(QEV_ERR_NO_MEMORY, error);
}

int32 QEVparser::RunHook(int32 (QEVparser::*hook)())
{
  try {
    // A code the hook returns itself is passed on as it is; only what is thrown gets a message
    // here.
    return (this->*hook)();
  } catch (const QEVexception& error) {
    if (error.GetCode() == QEV_ERR_NO_MEMORY)
      return FailOutOfMemory(error);
    return Fail(error.GetCode(), error);
  } catch (const std::bad_alloc&) {
    // bad_alloc is a std::exception, so its handler must stand before that one for memory to be
    // freed first.
    return FailOutOfMemory(QEVparserException(QEV_ERR_NO_MEMORY, "out of memory"));
  } catch (const std::exception& error) {
    return Fail(QEV_ERR_INTERNAL, QEVparserException(QEV_ERR_INTERNAL, error.what()));
  } catch (...) {
    return Fail(QEV_ERR_INTERNAL, QEVparserException(QEV_ERR_INTERNAL, "unknown failure"));
  }
}

int32 QEVparser::SetInput(entry_ref ref, unsigned char option)
{
  fOption = option;
  fAccepted = false;
  // An abort meant for an earlier input ends here. Parse does not clear it, so one asked for
  // between SetInput and Parse still counts.
  fMonitor.ClearAbort();
  if (fLexer == nullptr)
    return Fail(QEV_ERR_NO_INPUT, QEVparserException(QEV_ERR_NO_INPUT, "no lexer for this input"));
  fLexer->Close();
  if (fLexer->_SetInput(ref) != B_OK) {
    std::string path = path_of(ref);
    const char* reason = fLexer->GetBufferedInput()->GetOpenError();
    fLexer->Close();
    return Fail(QEV_ERR_FILE, QEVfileException(QEV_ERR_FILE, "", path.c_str(), reason));
  }
  _Rewind();
  PointHeaderAtInput();
  fMonitor.Start();
  int32 result = RunHook(&QEVparser::_Reset);
  if (result == QEV_OK)
    result = RunHook(&QEVparser::_CheckInput);
  if (result == QEV_OK) {
    // _CheckInput may have read some of the input, so it goes back to the start. After a failed
    // check the input stays open, but Parse refuses it.
    _Rewind();
    fAccepted = true;
  }
  FlushOutputs();
  return result;
}

int32 QEVparser::Parse()
{
  if (!fAccepted || fLexer == nullptr || !fLexer->HasInput())
    return Fail(QEV_ERR_NO_INPUT, QEVparserException(QEV_ERR_NO_INPUT, "no input accepted"));
  fLexer->Restart();
  _Rewind();
  PointHeaderAtInput();
  fMonitor.Start();
  int32 result = fMonitor.IsAborted() ? Fail(QEV_ERR_ABORTED, QEVabortException())
                                      : RunHook(&QEVparser::_Parse);
  // A hook may return QEV_OK although an abort came in meanwhile. One that was already reported
  // has left another result and is not reported twice.
  if (result == QEV_OK && fMonitor.IsAborted())
    result = Fail(QEV_ERR_ABORTED, QEVabortException());
  if (result == QEV_OK)
    fMonitor.Finish(fLexer->GetInputSize());
  FlushOutputs();
  return result;
}

void QEVparser::Terminate()
{
  RunHook(&QEVparser::_Terminate);
  if (fLexer)
    fLexer->Close();
  fAccepted = false;
  FlushOutputs();
}

void QEVparser::Abort()
{
  fMonitor.Abort();
}

void* QEVparser::DetachData()
{
  // The parser lets go of the data: a second call gives null until fData is set again.
  void* data = fData;
  fData = nullptr;
  return data;
}

bool QEVparser::Lock()
{
  // Checked only before the wait. After false the lock is not held, so Unlock must not be called.
  if (fMonitor.IsAborted())
    return false;
  return fLock.Lock();
}

void QEVparser::Unlock()
{
  fLock.Unlock();
}

void QEVparser::_Rewind()
{
  if (fLexer)
    fLexer->Rewind();
}

void QEVparser::FlushOutputs()
{
  // The outputs are null once ReleaseOutputs has run.
  if (fTrace)
    fTrace->Flush();
  if (fErrors)
    fErrors->Flush();
  if (fDisplay)
    fDisplay->Flush();
}
