/*
 * Writes benchmark inputs to a temporary directory and times reading them, by calls in this
 * process or by starting a probe process per iteration. Both ways stop at the first failure with
 * an error instead of a timing, and report throughput from the input's total size.
 */
#include "bench/common/ReaderBench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace readerbench {

// dir is declared before path, so the directory exists when Write is called here.
Input::Input(const std::string& name, const std::string& bytes)
    : path(dir.Write(name, bytes)), size(bytes.size())
{
}

Input::Input(const std::map<std::string, std::string>& files, const std::string& main)
{
  for (const auto& [name, bytes] : files) {
    dir.Write(name, bytes);
    size += bytes.size();
  }
  path = dir.Path() + "/" + main;
}

void Load(benchmark::State& state, const char* format, const Input& input)
{
  // Made outside the loop, so setting up the reader is not timed, while freeing each result is.
  readertest::Reader reader(format);
  for (auto _ : state) {
    readertest::Result result = reader.Run(input.path);
    if (!result.Ok()) {
      state.SkipWithError(result.errors.c_str());
      return;
    }
    benchmark::DoNotOptimize(result.scene.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * input.size));
}

void Probe(benchmark::State& state, const char* format, const Input& input)
{
  std::string module = std::string(VELURN_ADDON_DIR) + "/" + format + "-reader";
  for (auto _ : state) {
    const char* argv[] = {VELURN_PROBE, module.c_str(), input.path.c_str(), nullptr};
    pid_t pid;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    int failed =
        posix_spawn(&pid, VELURN_PROBE, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // The order matters: pid is set only if the spawn worked. A nonzero status covers an error
    // exit and death by signal alike.
    if (failed != 0 || waitpid(pid, &status, 0) < 0 || status != 0) {
      state.SkipWithError("addon-probe failed");
      return;
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations() * input.size));
}

}  // namespace readerbench
