/*
 * Answers which folder's reader wins, over a list where the lower index goes first. Folders are
 * named by their index, so an index loses its meaning at Clear.
 */
#include "viewer/ReaderFolders.h"

void ReaderFolders::Add(const std::string& path, const node_ref& node)
{
  fFolders.push_back({path, node});
}

void ReaderFolders::Clear()
{
  fFolders.clear();
}

const char* ReaderFolders::Path(size_t folder) const
{
  return folder < fFolders.size() ? fFolders[folder].path.c_str() : "";
}

size_t ReaderFolders::Of(const node_ref& directory) const
{
  for (size_t i = 0; i < fFolders.size(); i++) {
    if (fFolders[i].node == directory)
      return i;
  }
  return kNone;
}

size_t ReaderFolders::HiddenBy(size_t folder, const std::string& name, const Listed& listed) const
{
  // With kNone the upper bound falls away and the whole list is searched.
  for (size_t i = 0; i < fFolders.size() && (folder == kNone || i < folder); i++) {
    if (listed(i, name))
      return i;
  }
  return kNone;
}

std::vector<size_t> ReaderFolders::HiddenUnder(size_t folder, const std::string& name,
                                               const Listed& listed) const
{
  std::vector<size_t> hidden;
  // kNone + 1 would wrap to 0 and search from the first folder.
  if (folder == kNone)
    return hidden;
  for (size_t i = folder + 1; i < fFolders.size(); i++) {
    if (listed(i, name))
      hidden.push_back(i);
  }
  return hidden;
}

std::vector<size_t> ReaderFolders::Successors(const std::string& name, const Listed& listed) const
{
  std::vector<size_t> order;
  // With three folders and the name still listed in folder 1, the result is folder 0 alone.
  for (size_t i = 0; i < fFolders.size() && !listed(i, name); i++)
    order.push_back(i);
  return order;
}
