#pragma once

#include "platform/storage/Entry.h"
#include "platform/support/Locker.h"
#include "qev/QEVerrors.h"
#include "qev/QEVreadMonitor.h"

class QEVappliInterface;
class QEVexception;
class QEVlexer;
class QEVtextBufferedOutput;
class QEVtracer;

// Which outputs given to SetTo the parser takes over (deletes with itself).
enum : uint32 {
  QEV_OWN_ERRORS = 1,
  QEV_OWN_TRACE = 2,
  QEV_OWN_DISPLAY = 4,
};

// The parser interface hosts drive. Readers fill the hooks; an exception of
// the QEVexception family leaving a hook becomes the non-zero result of
// SetInput or Parse plus one line "file:line: message" on the error output
// (and ReportMessage to the application interface, when one is set).
//
// Outputs made by the parser: the trace discards its text (hosts switch it
// on), the error output goes to standard error, the display discards.
class QEVparser {
public:
  QEVparser();

protected:
  virtual int32 _Reset();
  virtual int32 _CheckInput() = 0;
  virtual int32 _Parse() = 0;
  virtual int32 _Terminate();

public:
  virtual ~QEVparser();
  // Opens the input, runs _Reset then _CheckInput; 0 when the input is
  // accepted, and then it is rewound for Parse. The option is kept for the
  // reader (GetInputOption); the framework gives it no meaning.
  virtual int32 SetInput(entry_ref ref, unsigned char option);
  // Runs _Parse from the start of the input.
  virtual int32 Parse();
  // Drops the input.
  virtual void Terminate();
  // From any thread: the running (or next) parse of this input ends with
  // QEV_ERR_ABORTED at its next read; Lock() fails from then on.
  virtual void Abort();

  QEVlexer* GetLexer() const { return fLexer; }
  QEVtextBufferedOutput* GetTraceOutput() const { return fTrace; }
  QEVtracer* GetErrorOutput() const { return fErrors; }
  QEVtextBufferedOutput* GetDisplay() const { return fDisplay; }
  // Shares outputs of another parser; NULL keeps the current one.
  void SetTo(QEVtracer* errors, QEVtextBufferedOutput* trace, QEVtextBufferedOutput* display,
             uint32 ownership);

  QEVappliInterface* GetAppliInterface() const { return fMonitor.GetAppliInterface(); }
  void SetAppliInterface(QEVappliInterface* appli) { fMonitor.SetAppliInterface(appli); }

  // Hands the parsed data over to the caller (NULL when there is none).
  void* DetachData();

  // The parser's own recursive lock; false once Abort was asked.
  bool Lock();
  void Unlock();

  bool IsAborted() const { return fMonitor.IsAborted(); }
  unsigned char GetInputOption() const { return fOption; }

  QEVparser(const QEVparser&) = delete;
  QEVparser& operator=(const QEVparser&) = delete;

protected:
  // The data stays owned by the reader until detached: its destructor deletes
  // what is still attached.
  void SetData(void* data) { fData = data; }
  void* GetData() const { return fData; }
  // Takes ownership.
  void SetLexerBase(QEVlexer* lexer);
  // Back to the start of the input; text parsers also drop their look-ahead.
  virtual void _Rewind();
  QEVreadMonitor& GetMonitor() { return fMonitor; }

private:
  int32 Fail(int32 code, const QEVexception& error);
  void Report(int32 code, const QEVexception& error);
  int32 FailOutOfMemory(const QEVexception& error);
  int32 RunHook(int32 (QEVparser::*hook)());
  void PointHeaderAtInput();
  void FlushOutputs();
  void ReleaseOutputs();

  QEVlexer* fLexer = nullptr;
  QEVtextBufferedOutput* fTrace;
  QEVtracer* fErrors;
  QEVtextBufferedOutput* fDisplay;
  uint32 fOwned;
  void* fData = nullptr;
  unsigned char fOption = 0;
  bool fAccepted = false;
  QEVreadMonitor fMonitor;
  BLocker fLock;
};
