#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

// A name and its token: a keyword of a lexer, or a chunk name and its id.
class QEVlexeme {
public:
  QEVlexeme(const char* name, int32 token) : fName(name ? name : ""), fToken(token) {}

  const char* GetName() const { return fName.c_str(); }
  int32 GetToken() const { return fToken; }

private:
  std::string fName;
  int32 fToken;
};
