#pragma once

#include "qev/QEVparallel.h"
#include "qev/QEVtextLexer.h"

#include <functional>
#include <vector>

// One range of a window, copied apart from the lexer's buffer: the reader
// may go on reading with its lexer while the next window is converted.
struct QEVtextRange {
  // size bytes, then at least kQEVrangePadding bytes of zero or of the
  // ranges after it; it starts a line and ends after a line feed or at the
  // input's end.
  const unsigned char* data;
  uint64 size;
  uint64 position;  // of data[0] in the input
  int32 lines;      // the line feeds in it
};

inline constexpr uint64 kQEVrangePadding = 64;

// The ranges of one window: one thread stays for the reading in order.
inline int32 QEVwindowJobs(const QEVparallelSettings& settings)
{
  return settings.threads > 1 ? settings.threads - 1 : 1;
}

// Reads a large text input in windows of whole lines from the lexer's mark
// on: each window is cut into ranges that convert(slot, range, text) turns
// into a reader's own results on threads, while the caller's thread hands
// the previous window's ranges to consume(slot, range, text, line) in file
// order (line: that of the range's first character). A window is only taken
// while its last line closes by the reader's rule; the rest of the input,
// or a line longer than a window, is left to the serial code. The lexer
// keeps the mark consume leaves it at. Returns where the ranges end.
QEVtextMark QEVreadWindows(
    QEVtextLexer& lexer, const QEVparallelSettings& settings, QEVlineCloses closes,
    const std::function<void(int32, int32, const QEVtextRange&)>& convert,
    const std::function<void(int32, int32, const QEVtextRange&, int32)>& consume);

// The same, with a Converted result for every range (two windows' worth,
// reused): convert(Converted&, text), consume(const Converted&, text, line).
template <class Converted, class Convert, class Consume>
QEVtextMark QEVreadInParallel(QEVtextLexer& lexer, const QEVparallelSettings& settings,
                              QEVlineCloses closes, Convert&& convert, Consume&& consume)
{
  size_t jobs = size_t(QEVwindowJobs(settings));
  std::vector<Converted> results[2] = {std::vector<Converted>(jobs), std::vector<Converted>(jobs)};
  return QEVreadWindows(
      lexer, settings, closes,
      [&](int32 slot, int32 k, const QEVtextRange& text) {
        convert(results[slot][size_t(k)], text);
      },
      [&](int32 slot, int32 k, const QEVtextRange& text, int32 line) {
        consume(static_cast<const Converted&>(results[slot][size_t(k)]), text, line);
      });
}
