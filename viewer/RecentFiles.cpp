/*
 * Records files in the freedesktop list of recently used files, an XBEL document, and reads back
 * the ones recorded under this application's name. Add parses the text into elements that carry
 * byte offsets, collects the changes as splices in an Editor and applies them to the original
 * text, so that what it does not touch stays byte for byte. The result goes out through an
 * AtomicFile. Latest parses in the same way and writes nothing. A list that cannot be read or
 * parsed makes Add fail before it writes, and gives an empty result from Latest.
 */
#include "viewer/RecentFiles.h"

#include "platform/storage/AtomicFile.h"
#include "viewer/FileUri.h"

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>

namespace {

const char kBookmarkNs[] = "http://www.freedesktop.org/standards/desktop-bookmarks";
const char kMimeNs[] = "http://www.freedesktop.org/standards/shared-mime-info";
// Parsed like a list read from disk, so the first bookmark takes the same way through Add as later
// ones.
const char kEmptyList[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n"
    "</xbel>\n";
// Deeper than any bookmark list goes; a guard against a hostile file.
const size_t kMostDepth = 64;

using Attributes = std::vector<std::pair<std::string, std::string>>;

// An element and where its tags are in the text. An empty element's end
// tag is its start tag.
struct Element {
  std::string name;
  Attributes attributes;
  // Byte offsets into the parsed text: start and startEnd bound the start tag, end and endEnd the
  // end tag, each second one just past its '>'. For "<a>x</a>" at offset 0 they are 0, 3, 4 and 8.
  size_t start = 0;
  size_t startEnd = 0;
  size_t end = 0;
  size_t endEnd = 0;
  bool empty = false;
  // Indexes into Document::elements, not pointers, which would dangle when that vector grows.
  std::vector<size_t> children;

  // The result points into attributes, so a later SetAttribute may change the string or leave the
  // pointer dangling.
  const std::string* Attribute(const char* key) const
  {
    for (const auto& [k, v] : attributes) {
      if (k == key)
        return &v;
    }
    return nullptr;
  }
  // Changes the value in place or appends, so the attributes keep their order when the tag is
  // written again.
  void SetAttribute(const char* key, const std::string& value)
  {
    for (auto& [k, v] : attributes) {
      if (k == key) {
        v = value;
        return;
      }
    }
    attributes.emplace_back(key, value);
  }
};

bool is_space(char c)
{
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Replaces the five named entities and numeric references by their characters: "&#xE9;" becomes
// the UTF-8 bytes C3 A9. On false, out may hold a part of the value.
bool decode_entities(std::string_view raw, std::string* out)
{
  out->clear();
  for (size_t i = 0; i < raw.size(); i++) {
    if (raw[i] != '&') {
      *out += raw[i];
      continue;
    }
    size_t semi = raw.find(';', i);
    // At most 11 characters may stand between '&' and ';'.
    if (semi == std::string_view::npos || semi - i > 12)
      return false;
    std::string_view name = raw.substr(i + 1, semi - i - 1);
    static const std::pair<const char*, char> kNamed[] = {
        {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    bool known = false;
    for (const auto& [n, c] : kNamed) {
      if (name == n) {
        *out += c;
        known = true;
      }
    }
    if (!known) {
      if (name.size() < 2 || name[0] != '#')
        return false;
      bool hex = name[1] == 'x';
      std::string digits(name.substr(hex ? 2 : 1));
      char* stop = nullptr;
      unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // A stop before the terminator means a character that is no digit of the base, as in
      // "&#12a;". Zero and codes beyond the last Unicode code point are refused too.
      if (digits.empty() || *stop != '\0' || code == 0 || code > 0x10FFFF)
        return false;
      // UTF-8 of the code point.
      if (code < 0x80) {
        *out += char(code);
      } else if (code < 0x800) {
        *out += char(0xC0 | (code >> 6));
        *out += char(0x80 | (code & 0x3F));
      } else if (code < 0x10000) {
        *out += char(0xE0 | (code >> 12));
        *out += char(0x80 | ((code >> 6) & 0x3F));
        *out += char(0x80 | (code & 0x3F));
      } else {
        *out += char(0xF0 | (code >> 18));
        *out += char(0x80 | ((code >> 12) & 0x3F));
        *out += char(0x80 | ((code >> 6) & 0x3F));
        *out += char(0x80 | (code & 0x3F));
      }
    }
    // The loop's own step then moves past the semicolon.
    i = semi;
  }
  return true;
}

// Escapes both kinds of quote as well, so the result fits an attribute value in either.
std::string escaped(const std::string& text)
{
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        out += c;
        break;
    }
  }
  return out;
}

// Reads the whole document into elements, the root first; false for
// anything that is not well-formed XML with an <xbel> root.
class Document {
public:
  bool Parse(const std::string& text);
  std::vector<Element> elements;

private:
  bool Tag(const std::string& text, size_t* pos, std::vector<size_t>* open);
  bool Attributes(const std::string& text, size_t* pos, Element* element);
};

// Walks the text from tag to tag, with open as the stack of elements still waiting for their end
// tag. Outside the root, only white space may stand between tags; inside it, text is passed over
// without being kept, since edits work on offsets.
bool Document::Parse(const std::string& text)
{
  elements.clear();
  std::vector<size_t> open;
  bool rootDone = false;
  // A byte order mark is stepped over, not cut off, so the offsets fit the text that Add edits.
  size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < text.size()) {
    if (text[pos] != '<') {
      size_t next = std::min(text.find('<', pos), text.size());
      if (open.empty()) {
        for (size_t i = pos; i < next; i++) {
          if (!is_space(text[i]))
            return false;
        }
      }
      pos = next;
      continue;
    }
    // Moves pos past the closing mark. The search starts after the opening mark, so "<!-->" does
    // not pass for a whole comment.
    auto skip_to = [&](const char* closing, size_t from) {
      size_t found = text.find(closing, from);
      if (found == std::string::npos)
        return false;
      pos = found + std::strlen(closing);
      return true;
    };
    // The order of these tests matters: comments and CDATA sections also begin with "<!", so the
    // document type comes after them.
    if (text.compare(pos, 2, "<?") == 0) {
      if (!skip_to("?>", pos + 2))
        return false;
    } else if (text.compare(pos, 4, "<!--") == 0) {
      if (!skip_to("-->", pos + 4))
        return false;
    } else if (text.compare(pos, 9, "<![CDATA[") == 0) {
      if (open.empty() || !skip_to("]]>", pos + 9))
        return false;
    } else if (text.compare(pos, 2, "<!") == 0) {
      // A document type, without the internal subset no bookmark list has.
      size_t close = text.find('>', pos);
      // Refused once an element has been read, or when a '[' comes before the '>'. Without any '['
      // the search gives npos, the largest size_t, which passes.
      if (!elements.empty() || close == std::string::npos || text.find('[', pos) < close)
        return false;
      pos = close + 1;
    } else {
      if (open.empty() && rootDone)
        return false;
      if (!Tag(text, &pos, &open))
        return false;
      if (open.empty())
        rootDone = true;
    }
  }
  // rootDone is set after an element was read and the stack is empty again, so elements[0] exists
  // here, and an unclosed root fails.
  return rootDone && elements[0].name == "xbel";
}

// Reads the tag at *pos and moves *pos past it. A start tag is added to elements, linked to its
// parent and, unless empty, pushed on open. An end tag must carry the name of the innermost open
// element, which then gets its end offsets.
bool Document::Tag(const std::string& text, size_t* pos, std::vector<size_t>* open)
{
  size_t at = *pos;
  bool closing = text.compare(at, 2, "</") == 0;
  size_t p = at + (closing ? 2 : 1);
  size_t nameStart = p;
  while (p < text.size() && !is_space(text[p]) && text[p] != '>' && text[p] != '/'
         && text[p] != '<')
    p++;
  std::string name = text.substr(nameStart, p - nameStart);
  if (name.empty())
    return false;
  if (closing) {
    while (p < text.size() && is_space(text[p]))
      p++;
    if (p >= text.size() || text[p] != '>' || open->empty())
      return false;
    Element& element = elements[open->back()];
    if (element.name != name)
      return false;
    element.end = at;
    element.endEnd = p + 1;
    open->pop_back();
    *pos = p + 1;
    return true;
  }
  // This limit also bounds the recursion of find_under, which goes one call deeper for each level.
  if (open->size() >= kMostDepth)
    return false;
  Element element;
  element.name = name;
  element.start = at;
  if (!Attributes(text, &p, &element))
    return false;
  size_t index = elements.size();
  if (!open->empty())
    elements[open->back()].children.push_back(index);
  elements.push_back(std::move(element));
  Element& added = elements.back();
  added.startEnd = p;
  if (added.empty) {
    added.end = added.start;
    added.endEnd = p;
  } else {
    open->push_back(index);
  }
  *pos = p;
  return true;
}

// Reads attributes up to and including the '>' or "/>" that ends the tag, and sets empty for the
// latter. Values must be quoted, free of '<' and decodable, and a key may not be repeated.
bool Document::Attributes(const std::string& text, size_t* pos, Element* element)
{
  size_t p = *pos;
  while (true) {
    size_t before = p;
    while (p < text.size() && is_space(text[p]))
      p++;
    if (p >= text.size())
      return false;
    if (text[p] == '>') {
      *pos = p + 1;
      return true;
    }
    if (text.compare(p, 2, "/>") == 0) {
      element->empty = true;
      *pos = p + 2;
      return true;
    }
    // No white space was passed, so the attribute touches what comes before it, as in a="1"b="2".
    if (p == before)
      return false;
    size_t keyStart = p;
    while (p < text.size() && !is_space(text[p]) && text[p] != '=' && text[p] != '>'
           && text[p] != '/' && text[p] != '<')
      p++;
    std::string key = text.substr(keyStart, p - keyStart);
    while (p < text.size() && is_space(text[p]))
      p++;
    if (key.empty() || p >= text.size() || text[p] != '=')
      return false;
    p++;
    while (p < text.size() && is_space(text[p]))
      p++;
    if (p >= text.size() || (text[p] != '"' && text[p] != '\''))
      return false;
    // The value ends at the same kind of quote that opened it; the other kind may stand inside.
    size_t close = text.find(text[p], p + 1);
    if (close == std::string::npos)
      return false;
    std::string_view raw(text.data() + p + 1, close - p - 1);
    std::string value;
    if (raw.find('<') != std::string_view::npos || !decode_entities(raw, &value)
        || element->Attribute(key.c_str()) != nullptr)
      return false;
    element->attributes.emplace_back(std::move(key), std::move(value));
    p = close + 1;
  }
}

// Attributes were decoded on reading, so they are escaped again here. The spacing and quotes of
// the original tag are not kept.
std::string start_tag(const Element& element, bool empty)
{
  std::string tag = "<" + element.name;
  for (const auto& [k, v] : element.attributes)
    tag += " " + k + "=\"" + escaped(v) + "\"";
  return tag + (empty ? "/>" : ">");
}

// Gives UTC in whole seconds: 0 becomes "1970-01-01T00:00:00Z".
std::string iso_time(std::time_t when)
{
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Seconds of an ISO 8601 UTC time as the lists hold them, fractions
// dropped; -1 when it is none.
std::time_t time_of(const std::string* text)
{
  if (text == nullptr)
    return -1;
  std::tm utc{};
  // Receives the number of characters read through %n: 19 for "2024-01-31T08:05:09", but 14 for
  // "2024-1-1T1:1:1", which is refused although all six numbers match.
  int consumed = 0;
  if (std::sscanf(text->c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &utc.tm_year, &utc.tm_mon,
                  &utc.tm_mday, &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &consumed)
          != 6
      || consumed < 19)
    return -1;
  // A std::tm counts years from 1900 and months from 0; timegm then reads it as UTC, whatever the
  // local time zone.
  utc.tm_year -= 1900;
  utc.tm_mon -= 1;
  return timegm(&utc);
}

// The local file a bookmark names, "" for anything else.
std::string path_of_bookmark(const Element& bookmark)
{
  const std::string* href = bookmark.Attribute("href");
  if (href == nullptr || href->compare(0, 7, "file://") != 0)
    return std::string();
  std::string path = path_of_argument(*href);
  return path.empty() || path[0] != '/' ? std::string() : path;
}

// The first element named so in the tree under index (itself included),
// that the test accepts; -1 when none.
long find_under(const std::vector<Element>& elements, size_t index, const char* name,
                const std::function<bool(const Element&)>& test = {})
{
  const Element& element = elements[index];
  if (element.name == name && (!test || test(element)))
    return long(index);
  // Goes depth first, so the match that comes first in the document wins.
  for (size_t child : element.children) {
    long found = find_under(elements, child, name, test);
    if (found >= 0)
      return found;
  }
  return -1;
}

bool is_ours(const Element& application)
{
  const std::string* name = application.Attribute("name");
  return name != nullptr && *name == RecentFiles::kApplication;
}

// Replaces length bytes at offset at of the unedited text; a length of 0 inserts.
struct Splice {
  size_t at;
  size_t length;
  std::string text;
};

// Collects changes against the offsets of the unedited text and makes them together in Apply. It
// works on the caller's elements, so attributes must be set before the call that writes their tag.
class Editor {
public:
  explicit Editor(std::vector<Element>& elements) : fElements(elements) {}

  // Puts text at the end of an element's content, opening an empty one.
  void InsertInto(size_t index, const std::string& text)
  {
    Element& e = fElements[index];
    if (e.empty) {
      // An empty element has no end tag to insert before, so its one tag is replaced by a start
      // tag, the text and an end tag. Noting the index keeps RewriteStart off the same bytes.
      fReplaced.push_back(index);
      splices.push_back(
          {e.start, e.startEnd - e.start, start_tag(e, false) + text + "</" + e.name + ">"});
    } else {
      splices.push_back({e.end, 0, text});
    }
  }
  // Writes an element's start tag anew from its attributes.
  void RewriteStart(size_t index)
  {
    // InsertInto has already written this tag from its attributes; a second splice over the same
    // bytes would garble the text.
    if (std::find(fReplaced.begin(), fReplaced.end(), index) != fReplaced.end())
      return;
    const Element& e = fElements[index];
    splices.push_back({e.start, e.startEnd - e.start, start_tag(e, e.empty)});
  }
  std::string Apply(std::string text)
  {
    // Works from the back to the front, so no splice shifts the offsets of those still to be made.
    std::sort(splices.begin(), splices.end(),
              [](const Splice& a, const Splice& b) { return a.at > b.at; });
    for (const Splice& s : splices)
      text.replace(s.at, s.length, s.text);
    return text;
  }

  std::vector<Splice> splices;

private:
  std::vector<Element>& fElements;
  std::vector<size_t> fReplaced;
};

// A missing file counts as an empty list: true, with empty text. When it returns false, reason has
// been set, which Add relies on.
bool read_list(const std::string& path, std::string* text, std::string* reason)
{
  text->clear();
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    if (errno == ENOENT)
      return true;
    *reason = std::strerror(errno);
    return false;
  }
  char buffer[65536];
  size_t got = 0;
  bool tooBig = false;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
    // Tested before the append, so text stays within kMostBytes.
    if (text->size() + got > RecentFiles::kMostBytes) {
      tooBig = true;
      break;
    }
    text->append(buffer, got);
  }
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (tooBig)
    *reason = "it is larger than " + std::to_string(RecentFiles::kMostBytes >> 20) + " MiB";
  else if (failed)
    *reason = "it cannot be read";
  return !tooBig && !failed;
}

}  // namespace

std::string file_uri_of(const std::string& absolutePath)
{
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  // Unsigned, since std::isalnum is undefined for negative values other than EOF, and c >> 4 must
  // give an index from 0 to 15.
  for (unsigned char c : absolutePath) {
    if (std::isalnum(c) || std::strchr("/-._~!$&'()*+,;=:@", c) != nullptr) {
      uri += char(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// Relative values of either variable are ignored; the result is empty when neither holds an
// absolute path.
std::string RecentFiles::DefaultPath()
{
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/')
    return std::string(data) + "/recently-used.xbel";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/')
    return std::string();
  return std::string(home) + "/.local/share/recently-used.xbel";
}

// Records one use of path at the time now: updates its bookmark if there is one, else appends a
// new one. On false, reason says why, unless it is null.
bool RecentFiles::Add(const std::string& path, const std::string& mimeType, std::time_t now,
                      std::string* reason)
{
  std::string why;
  std::string text;
  Document document;
  bool fresh = false;
  // Nothing to do here: read_list has filled why, and the test after this chain returns on it.
  if (!read_list(fPath, &text, &why)) {
  } else if (text.empty()) {
    // A file without a byte in it is treated like a missing one.
    text = kEmptyList;
    fresh = true;
    document.Parse(text);
  } else if (!document.Parse(text)) {
    why = "it is not a well-formed bookmark list";
  }
  if (!why.empty()) {
    if (reason != nullptr)
      *reason = fPath + " left as it was: " + why;
    return false;
  }

  std::vector<Element>& elements = document.elements;
  Editor editor(elements);
  const std::string when = iso_time(now);
  // Left without its "/>" because each use below adds the count and closes the tag.
  const std::string ours = "<bookmark:application name=\"" + escaped(kApplication) + "\" exec=\""
                           + escaped(kExec) + "\" modified=\"" + when + "\"";
  // The loop does not stop at a match, so of several bookmarks for the same path the last is
  // updated.
  long bookmark = -1;
  for (size_t child : elements[0].children) {
    if (elements[child].name == "bookmark" && path_of_bookmark(elements[child]) == path)
      bookmark = long(child);
  }
  if (bookmark < 0) {
    Element& root = elements[0];
    // The new bookmark uses both prefixes, so the root must declare them or the names would be
    // unbound.
    bool declared = false;
    for (const auto& [prefix, ns] :
         {std::pair{"xmlns:bookmark", kBookmarkNs}, std::pair{"xmlns:mime", kMimeNs}}) {
      if (root.Attribute(prefix) == nullptr) {
        root.SetAttribute(prefix, ns);
        declared = true;
      }
    }
    editor.InsertInto(0,
                      "  <bookmark href=\"" + escaped(file_uri_of(path)) + "\" added=\"" + when
                          + "\" modified=\"" + when + "\" visited=\"" + when
                          + "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
                          + "        <mime:mime-type type=\"" + escaped(mimeType) + "\"/>\n"
                          + "        <bookmark:applications>\n          " + ours
                          + " count=\"1\"/>\n        </bookmark:applications>\n"
                          + "      </metadata>\n    </info>\n  </bookmark>\n");
    // Does nothing when the root was empty, since InsertInto then wrote its tag with the new
    // declarations.
    if (declared)
      editor.RewriteStart(0);
  } else {
    size_t b = size_t(bookmark);
    // Set before any splice is made, because InsertInto writes this start tag itself when the
    // bookmark is empty.
    elements[b].SetAttribute("modified", when);
    elements[b].SetAttribute("visited", when);
    // The new entry goes into the deepest level already there: the list of applications, else the
    // metadata of the freedesktop owner, else the info, else the bookmark itself. The levels
    // missing below it are written along with the entry.
    long application = find_under(elements, b, "bookmark:application", is_ours);
    long applications = find_under(elements, b, "bookmark:applications");
    long metadata = find_under(elements, b, "metadata", [](const Element& e) {
      const std::string* owner = e.Attribute("owner");
      return owner != nullptr && *owner == "http://freedesktop.org";
    });
    long info = find_under(elements, b, "info");
    if (application >= 0) {
      Element& app = elements[size_t(application)];
      const std::string* count = app.Attribute("count");
      // Read before SetAttribute overwrites the string that count points to. A count of "3"
      // becomes "4"; a missing, unreadable or negative one becomes "1".
      long n = count != nullptr ? std::strtol(count->c_str(), nullptr, 10) : 0;
      app.SetAttribute("count", std::to_string(std::max(n, 0L) + 1));
      app.SetAttribute("modified", when);
      app.SetAttribute("exec", kExec);
      // An application entry has no content; what it had is kept anyway.
      editor.RewriteStart(size_t(application));
    } else if (applications >= 0) {
      editor.InsertInto(size_t(applications), "  " + ours + " count=\"1\"/>\n        ");
    } else if (metadata >= 0) {
      editor.InsertInto(size_t(metadata), "  <bookmark:applications>" + ours
                                              + " count=\"1\"/></bookmark:applications>\n      ");
    } else {
      std::string block = "<metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\""
                          + escaped(mimeType) + "\"/><bookmark:applications>" + ours
                          + " count=\"1\"/></bookmark:applications></metadata>";
      if (info >= 0)
        editor.InsertInto(size_t(info), block);
      else
        editor.InsertInto(b, "<info>" + block + "</info>");
    }
    editor.RewriteStart(b);
  }
  std::string written = editor.Apply(std::move(text));

  // The data folder is made when missing, but nothing above it: a home
  // that is not there is not ours to make.
  std::string folder = fPath.substr(0, fPath.rfind('/'));
  struct stat st;
  if (!folder.empty() && stat(folder.c_str(), &st) != 0 && mkdir(folder.c_str(), 0700) != 0) {
    if (reason != nullptr)
      *reason = fPath + " not written: " + std::strerror(errno);
    return false;
  }
  AtomicFile file;
  int error = file.Open(fPath.c_str());
  // A list started here gets owner-only access before any content is written to it.
  if (error == 0 && fresh)
    fchmod(fileno(file.Stream()), 0600);
  // A short write may leave errno at 0; EIO then keeps error nonzero, so that the incomplete file
  // is not committed.
  if (error == 0 && std::fwrite(written.data(), 1, written.size(), file.Stream()) != written.size())
    error = errno != 0 ? errno : EIO;
  if (error == 0)
    error = file.Commit();
  if (error != 0 && reason != nullptr)
    *reason = fPath + " not written: " + std::strerror(error);
  return error == 0;
}

// Returns at most count paths, without duplicates, from bookmarks that carry an entry of this
// application.
std::vector<std::string> RecentFiles::Latest(size_t count) const
{
  std::string text;
  std::string why;
  Document document;
  if (!read_list(fPath, &text, &why) || text.empty() || !document.Parse(text))
    return {};
  const std::vector<Element>& elements = document.elements;
  struct Used {
    std::time_t when;
    size_t order;
    std::string path;
  };
  std::vector<Used> used;
  for (size_t child : elements[0].children) {
    const Element& bookmark = elements[child];
    std::string path = bookmark.name == "bookmark" ? path_of_bookmark(bookmark) : "";
    long application =
        path.empty() ? -1 : find_under(elements, child, "bookmark:application", is_ours);
    // Bookmarks without a local path or used by other programs alone are passed over.
    if (application < 0)
      continue;
    std::time_t when = time_of(elements[size_t(application)].Attribute("modified"));
    // Without a usable time of its own, the entry takes the later of the bookmark's two times. If
    // both are unusable, when stays -1 and sorts behind valid times from 1970 on.
    if (when < 0)
      when =
          std::max(time_of(bookmark.Attribute("modified")), time_of(bookmark.Attribute("visited")));
    used.push_back({when, used.size(), path});
  }
  // Latest first; of the same second, the one later in the list.
  std::sort(used.begin(), used.end(), [](const Used& a, const Used& b) {
    return a.when != b.when ? a.when > b.when : a.order > b.order;
  });
  std::vector<std::string> latest;
  // Files are looked up after the sort, so the search ends once count is reached, and files that
  // are gone or not regular take no place. Of a repeated path, the latest use is met first and
  // kept.
  for (const Used& u : used) {
    if (latest.size() >= count)
      break;
    struct stat st;
    if (stat(u.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)
        || std::find(latest.begin(), latest.end(), u.path) != latest.end())
      continue;
    latest.push_back(u.path);
  }
  return latest;
}
