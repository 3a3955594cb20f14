#pragma once

#include "qev/QEVlexeme.h"

#include <array>
#include <deque>
#include <string_view>
#include <unordered_map>

// Lexemes in insertion order, with constant-time lookup by name. When a name
// or a token appears twice, lookups find the first.
class QEVlexemeTable {
public:
  QEVlexemeTable();
  void AddItem(const QEVlexeme& lexeme);
  int32 CountItems() const { return int32(fItems.size()); }
  // NULL when index is out of range.
  const QEVlexeme* ItemAt(int32 index) const;

  // -1 when the name is not in the table.
  int32 GetToken(std::string_view name) const;
  // NULL when no lexeme has this token.
  const char* GetName(int32 token) const;
  void MakeEmpty();

private:
  std::deque<QEVlexeme> fItems;  // stable addresses: the map views their names
  std::unordered_map<std::string_view, int32> fByName;
  std::unordered_map<int32, int32> fByToken;
  uint64 fLengths = 0;  // bit n: some name has length n (63: 63 or more)
  // One-character names without the hash: many formats' commands are one letter.
  std::array<int32, 256> fSingle;
};
