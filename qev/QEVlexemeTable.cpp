/*
 * Maps names to tokens and back over one list of lexemes. AddItem keeps the list, both maps, the
 * length mask and the one-letter array in step, and GetToken tries the cheap mask and array before
 * hashing.
 */
#include "qev/QEVlexemeTable.h"

namespace {

// Lengths from 63 up share the top bit, so a set bit means only that a match is possible.
uint64 LengthBit(size_t length)
{
  return uint64(1) << (length < 63 ? length : 63);
}

}  // namespace

QEVlexemeTable::QEVlexemeTable()
{
  fSingle.fill(-1);
}

void QEVlexemeTable::AddItem(const QEVlexeme& lexeme)
{
  fItems.push_back(lexeme);
  // The map's key must view the stored copy, as the argument may die. emplace leaves an existing
  // key alone, so the first duplicate wins.
  const QEVlexeme& stored = fItems.back();
  fByName.emplace(std::string_view(stored.GetName()), stored.GetToken());
  fByToken.emplace(stored.GetToken(), int32(fItems.size() - 1));
  std::string_view name(stored.GetName());
  fLengths |= LengthBit(name.size());
  if (name.size() == 1 && fSingle[uint8(name[0])] < 0)
    fSingle[uint8(name[0])] = stored.GetToken();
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
  if (name.size() == 1)
    return fSingle[uint8(name[0])];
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
  fSingle.fill(-1);
}
