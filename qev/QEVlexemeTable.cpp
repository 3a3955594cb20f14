#include "qev/QEVlexemeTable.h"

namespace {

uint64 LengthBit(size_t length)
{
  return uint64(1) << (length < 63 ? length : 63);
}

}  // namespace

void QEVlexemeTable::AddItem(const QEVlexeme& lexeme)
{
  fItems.push_back(lexeme);
  const QEVlexeme& stored = fItems.back();
  fByName.emplace(std::string_view(stored.GetName()), stored.GetToken());
  fByToken.emplace(stored.GetToken(), int32(fItems.size() - 1));
  fLengths |= LengthBit(std::string_view(stored.GetName()).size());
}

const QEVlexeme* QEVlexemeTable::ItemAt(int32 index) const
{
  if (index < 0 || index >= CountItems())
    return nullptr;
  return &fItems[size_t(index)];
}

int32 QEVlexemeTable::GetToken(std::string_view name) const
{
  // Most words of a file are no keyword: skip the hash for impossible lengths.
  if ((fLengths & LengthBit(name.size())) == 0)
    return -1;
  auto found = fByName.find(name);
  return found == fByName.end() ? -1 : found->second;
}

const char* QEVlexemeTable::GetName(int32 token) const
{
  auto found = fByToken.find(token);
  return found == fByToken.end() ? nullptr : fItems[size_t(found->second)].GetName();
}

void QEVlexemeTable::MakeEmpty()
{
  fByName.clear();
  fByToken.clear();
  fItems.clear();
  fLengths = 0;
}
