#pragma once

// Loads on several threads against the serial load of the same file: the
// probe's whole output (trace with every vertex, messages, result) must be
// the same bytes, whatever the thread count and however the input is cut
// into windows and ranges. VELURN_PROBE names the probe.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#ifndef VELURN_PROBE
#error "VELURN_PROBE must name the build's addon-probe"
#endif

namespace readertest {

inline std::string Slurp(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The probe's output and exit status for file in dir through reader, under env.
inline std::string Probe(const std::string& reader, const std::string& dir, const std::string& file,
                         const std::string& env)
{
  std::string command = "cd '" + dir + "' && env " + env + " " + VELURN_PROBE + " -s "
                        + VELURN_ADDON_DIR + "/" + reader + "-reader '" + file + "' 2>&1";
  FILE* probe = popen(command.c_str(), "r");
  if (probe == nullptr)
    return "cannot run the probe";
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, probe)) > 0)
    out.append(buffer, n);
  int status = pclose(probe);
  return out + "\nstatus " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

// The serial load, then every thread count with windows small enough that
// the file spans many of them; fails names whether the load must fail.
inline void ExpectSameAsSerial(const std::string& reader, const std::string& dir,
                               const std::string& file, bool fails = false,
                               const std::string& extra = "")
{
  std::string serial = Probe(reader, dir, file, extra + " VELURN_THREADS=1");
  ASSERT_NE(serial.find("__ processing"), std::string::npos) << serial;
  ASSERT_EQ(serial.find("parse error") != std::string::npos, fails) << serial.substr(0, 2000);
  for (int threads : {1, 2, 3, 8}) {
    for (int window : {64, 4096}) {
      std::string env =
          extra + " VELURN_THREADS=" + std::to_string(threads)
          + " VELURN_PARALLEL_MIN_BYTES=0 VELURN_PARALLEL_WINDOW_BYTES=" + std::to_string(window);
      std::string parallel = Probe(reader, dir, file, env);
      // The first difference is enough to see what went wrong.
      if (parallel != serial) {
        size_t at = 0;
        while (at < serial.size() && at < parallel.size() && serial[at] == parallel[at])
          at++;
        size_t from = at > 200 ? at - 200 : 0;
        ADD_FAILURE() << file << " with " << env << " differs at byte " << at
                      << ":\nserial: " << serial.substr(from, 400)
                      << "\nparallel: " << parallel.substr(from, 400);
        return;
      }
    }
  }
}

}  // namespace readertest
