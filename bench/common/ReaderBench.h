#pragma once

// What the reader benchmarks share: inputs written once into a temporary
// directory, and timed loads of them, in process through the reader add-on
// and end to end through addon-probe.

#include "addons/contract/testing/ReaderHarness.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>

namespace readerbench {

struct Input {
  readertest::TempDir dir;
  std::string path;  // the file handed to the reader
  size_t size = 0;   // bytes of every file it reads

  Input(const std::string& name, const std::string& bytes);
  // A file that names others (an OFF header and its geometry): all of them
  // by name, and the one read first.
  Input(const std::map<std::string, std::string>& files, const std::string& main);
};

// Loads through the add-on of the format ("nff" is nff-reader), the scene
// detached as the viewer takes it.
void Load(benchmark::State& state, const char* format, const Input& input);

// The probe as a user runs it, without -s, its output discarded.
void Probe(benchmark::State& state, const char* format, const Input& input);

}  // namespace readerbench
