#include "qev/QEVparallelText.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <thread>

namespace {

// A window taken from the lexer: its copy, its ranges and their conversion.
struct Window {
  std::vector<unsigned char> copy;
  std::vector<QEVtextRange> ranges;
  uint64 end = 0;  // past its last byte, in the input
  bool last = false;
};

}  // namespace

QEVtextMark QEVreadWindows(
    QEVtextLexer& lexer, const QEVparallelSettings& settings, QEVlineCloses closes,
    const std::function<void(int32, int32, const QEVtextRange&)>& convert,
    const std::function<void(int32, int32, const QEVtextRange&, int32)>& consume)
{
  int32 jobs = QEVwindowJobs(settings);
  uint64 want = settings.windowBytes * uint64(jobs);
  Window windows[2];
  QEVtextMark start = lexer.GetMark();
  std::exception_ptr failure;

  // Takes the window at `next` into windows[slot] and starts converting it;
  // false when what is left goes to the serial code. The lexer's mark, the
  // reader's, is kept, and so is what its buffer holds from there on when
  // that is near.
  uint64 next = start.position;
  auto take = [&](int32 slot, std::thread& worker) {
    QEVtextMark kept = lexer.GetMark();
    // Not from a mark far behind: the buffer would hold all in between.
    uint64 from = kept.position < next && next - kept.position <= want ? kept.position : next;
    lexer.SetMark({from, kept.line});
    const unsigned char* data;
    uint64 held = lexer.Window(next - from + want, data);
    Window& window = windows[slot];
    window.last = lexer.WindowIsLast();
    uint64 skip = std::min(held, next - from);
    data += skip;
    held -= skip;
    uint64 cut = window.last ? held : QEVlastClosedLine(data, held, closes);
    bool taken = cut > 0 && !(window.last && cut < settings.windowBytes);
    if (taken) {
      window.copy.resize(size_t(cut + kQEVrangePadding));
      std::memcpy(window.copy.data(), data, size_t(cut));
      std::memset(window.copy.data() + cut, 0, size_t(kQEVrangePadding));
    }
    lexer.SetMark(kept);
    if (!taken)
      return false;
    std::vector<uint64> bounds = QEVsplitLines(window.copy.data(), cut, jobs, closes);
    window.ranges.resize(size_t(jobs));
    for (int32 k = 0; k < jobs; k++) {
      uint64 b = bounds[size_t(k)];
      window.ranges[size_t(k)] = {window.copy.data() + b, bounds[size_t(k) + 1] - b, next + b, 0};
    }
    next += cut;
    window.end = next;
    worker = std::thread([&window, &failure, &convert, slot, jobs] {
      try {
        QEVrunJobs(jobs, [&](int32 k) {
          QEVtextRange& range = window.ranges[size_t(k)];
          range.lines = int32(std::count(range.data, range.data + range.size, '\n'));
          convert(slot, k, range);
        });
      } catch (...) {
        failure = std::current_exception();
      }
    });
    return true;
  };

  // A failed read waits for the conversion under way before it goes on.
  std::thread worker;
  struct Joiner {
    std::thread& thread;
    ~Joiner()
    {
      if (thread.joinable())
        thread.join();
    }
  } joiner{worker};

  int32 line = start.line;
  uint64 end = start.position;
  int32 current = 0;
  bool more = take(0, worker);
  while (more) {
    worker.join();
    if (failure)
      std::rethrow_exception(failure);
    Window& window = windows[current];
    more = !window.last && take(1 - current, worker);
    for (int32 k = 0; k < jobs; k++) {
      const QEVtextRange& range = window.ranges[size_t(k)];
      consume(current, k, range, line);
      line += range.lines;
    }
    end = window.end;
    current = 1 - current;
  }
  return {end, line};
}
