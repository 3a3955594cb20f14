#pragma once

#include "platform/support/SupportDefs.h"
#include "qev/QEVerrors.h"

#include <string>

class QEVtextBufferedOutput;

// How much of a text from the file a message quotes: a huge token (a run of
// digits where a number belongs) must not make a huge line.
inline constexpr size_t kQEVmaxQuoted = 40;
// The text in double quotes, control bytes escaped, cut after kQEVmaxQuoted
// bytes with "...".
std::string QEVquoted(const std::string& text);
// The message without a leading name of code ("ParserDxf::Match: "): users
// are told what is wrong in the file, not where in the program.
std::string QEVwithoutCodeName(const std::string& message);

// Base of every framework error. Thrown by value, caught by reference; the
// framework turns one leaving a hook into the error code and one message line
// on the parser's error output, after the input header ("file:line: ").
class QEVexception {
public:
  QEVexception(int32 code, const char* where);
  virtual ~QEVexception();

  // Writes the message: the place, then each subclass's detail after ": ".
  virtual void _Output(QEVtextBufferedOutput& out) const;

  int32 GetCode() const { return fCode; }
  const char* GetWhere() const { return fWhere.c_str(); }

protected:
  // "<where>: ", or nothing when the error has no place of its own.
  void WritePlace(QEVtextBufferedOutput& out) const;

private:
  int32 fCode;
  std::string fWhere;
};

// A failure found by a parser or reader; readers derive their own from it.
class QEVparserException : public QEVexception {
public:
  QEVparserException(int32 code, const char* where) : QEVexception(code, where) {}
};

// "expected 'name', found 'OFF'": in words, never token numbers.
class QEVmismatchToken : public QEVparserException {
public:
  QEVmismatchToken(const char* where, int32 expected, const char* expectedName, int32 found,
                   const char* foundName, const char* foundText = nullptr);
  void _Output(QEVtextBufferedOutput& out) const override;

  int32 GetExpected() const { return fExpected; }
  int32 GetFound() const { return fFound; }

private:
  int32 fExpected;
  int32 fFound;
  std::string fExpectedName;
  std::string fFoundName;
  std::string fFoundText;
  bool fHasText;
};

// A literal of the wrong type: expected an integer, found "1.5".
class QEVmismatchLiteral : public QEVparserException {
public:
  QEVmismatchLiteral(const char* where, int32 expectedType, int32 foundToken, const char* foundName,
                     int32 foundType, const char* foundText);
  void _Output(QEVtextBufferedOutput& out) const override;

  int32 GetExpectedType() const { return fExpectedType; }
  int32 GetFoundType() const { return fFoundType; }

private:
  int32 fExpectedType;
  int32 fFoundToken;
  int32 fFoundType;
  std::string fFoundName;
  std::string fFoundText;
};

// A length other than the required one.
class QEVmismatchLength : public QEVparserException {
public:
  QEVmismatchLength(const char* where, int64 expected, int64 found);
  void _Output(QEVtextBufferedOutput& out) const override;

  int64 GetExpected() const { return fExpected; }
  int64 GetFound() const { return fFound; }

private:
  int64 fExpected;
  int64 fFound;
};

// A character that starts no token.
class QEVillegalCharacter : public QEVparserException {
public:
  QEVillegalCharacter(const char* where, int character);
  void _Output(QEVtextBufferedOutput& out) const override;

  int GetCharacter() const { return fCharacter; }

private:
  int fCharacter;
};

// A read past the end of the input: what was to be read, how many bytes it
// needed and how many were left.
class QEVendOfInput : public QEVparserException {
public:
  QEVendOfInput(const char* where, const char* expected, uint64 needed, uint64 left);
  void _Output(QEVtextBufferedOutput& out) const override;

private:
  std::string fExpected;
  uint64 fNeeded;
  uint64 fLeft;
};

// A file that cannot be opened or resolved.
class QEVfileException : public QEVexception {
public:
  QEVfileException(int32 code, const char* where, const char* file, const char* reason = nullptr);
  void _Output(QEVtextBufferedOutput& out) const override;

  const char* GetFile() const { return fFile.c_str(); }

private:
  std::string fFile;
  std::string fReason;
};

// Raised by reads once Abort was asked.
class QEVabortException : public QEVexception {
public:
  QEVabortException();
  void _Output(QEVtextBufferedOutput& out) const override;
};
