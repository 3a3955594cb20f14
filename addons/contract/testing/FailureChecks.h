#pragma once

// The ends a malformed input may come to, for the readers' tables of bad
// files: never a crash, a scene or a message of more than one line.

#include "addons/contract/testing/ReaderHarness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace readertest {

// Which call a malformed input is to fail in: SetInput refusing it as
// another format without a word (see ExpectRefused), SetInput with a
// message, or Parse.
enum class FailsIn { kRefused, kSetInput, kParse };

// One row of a reader's table of malformed inputs.
struct MalformedCase {
  const char* name;
  std::string bytes;
  FailsIn call;
  const char* message;  // a piece of the error line
  // Files written beside the input, for readers that open siblings by name.
  Files siblings = {};
};

inline void PrintTo(const MalformedCase& c, std::ostream* os)
{
  *os << c.name;
}

// Test names from the cases' names.
inline std::string CaseName(const testing::TestParamInfo<MalformedCase>& info)
{
  return info.param.name;
}

// A non-zero code, no scene, and exactly one error line that starts with
// `start` (the file's name and the place) and holds `message`.
inline void ExpectOneLineFailure(const Result& r, const std::string& start,
                                 const std::string& message, FailsIn call = FailsIn::kParse)
{
  if (call == FailsIn::kSetInput) {
    EXPECT_NE(r.setInput, 0);
  } else {
    EXPECT_EQ(r.setInput, 0) << r.errors;
    EXPECT_NE(r.parse, 0);
  }
  EXPECT_EQ(r.scene, nullptr);
  ASSERT_FALSE(r.errors.empty());
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << r.errors;
  EXPECT_EQ(r.errors.rfind(start, 0), 0u) << r.errors;
  EXPECT_NE(r.errors.find(message), std::string::npos) << r.errors;
}

// A file of another format: SetInput says 5 and nothing else.
inline void ExpectRefused(const Result& r)
{
  EXPECT_EQ(r.setInput, QEV_ERR_WRONG_FORMAT) << r.errors;
  EXPECT_EQ(r.errors, "");
  EXPECT_EQ(r.scene, nullptr);
}

// The end of one table row, its error line starting with `start`.
inline void ExpectMalformedEnd(const Result& r, const MalformedCase& c, const std::string& start)
{
  if (c.call == FailsIn::kRefused)
    ExpectRefused(r);
  else
    ExpectOneLineFailure(r, start, c.message, c.call);
}

// A damaged copy of a good file: a scene, a refusal as another format, or a
// failure of one line (starting with `start`, when given) and no scene.
inline void ExpectParsedOrCleanEnd(const Result& r, const std::string& start = "")
{
  if (r.Ok())
    return;
  EXPECT_EQ(r.scene, nullptr);
  if (r.setInput == QEV_ERR_WRONG_FORMAT || r.parse == QEV_ERR_WRONG_FORMAT)
    return;
  ASSERT_FALSE(r.errors.empty()) << "a failure without a message";
  EXPECT_EQ(r.errors.find('\n'), r.errors.size() - 1) << r.errors;
  EXPECT_EQ(r.errors.rfind(start, 0), 0u) << r.errors;
}

// Every step-th cut of good from firstCut bytes on.
inline std::vector<std::string> Cuts(const std::string& good, size_t firstCut, size_t step = 1)
{
  std::vector<std::string> inputs;
  for (size_t cut = firstCut; cut < good.size(); cut += step)
    inputs.push_back(good.substr(0, cut));
  return inputs;
}

// Every byte from firstByte on overwritten in turn with 0xFF, 0x00 and 0x81.
inline std::vector<std::string> Corruptions(const std::string& good, size_t firstByte)
{
  std::vector<std::string> inputs;
  for (size_t at = firstByte; at < good.size(); at++) {
    for (char value : {'\xff', '\x00', '\x81'}) {
      std::string corrupt = good;
      corrupt[at] = value;
      inputs.push_back(corrupt);
    }
  }
  return inputs;
}

// Every step-th byte from firstByte on with the bits of mask flipped.
inline std::vector<std::string> Flips(const std::string& good, size_t firstByte, uint8_t mask,
                                      size_t step = 1)
{
  std::vector<std::string> inputs;
  for (size_t at = firstByte; at < good.size(); at += step) {
    std::string flipped = good;
    flipped[at] = char(uint8_t(flipped[at]) ^ mask);
    inputs.push_back(flipped);
  }
  return inputs;
}

// Every cut of good from firstCut bytes on, and every byte from firstByte on
// overwritten in turn with 0xFF, 0x00 and 0x81.
inline std::vector<std::string> CutsAndCorruptions(const std::string& good, size_t firstCut,
                                                   size_t firstByte)
{
  std::vector<std::string> inputs = Cuts(good, firstCut);
  for (std::string& corrupt : Corruptions(good, firstByte))
    inputs.push_back(std::move(corrupt));
  return inputs;
}

}  // namespace readertest
