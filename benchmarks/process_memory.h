#pragma once

// What the kernel says of a running door's memory, for the benchmarks that
// print it.

#include <sys/types.h>

#include <fstream>
#include <string>

namespace wallnote {

// The figure in KiB after key in /proc/PID/file ("status" "VmRSS:" for the
// resident set, "smaps_rollup" "Pss:" for the proportional set: its own
// pages in full and each shared page divided among the processes that share
// it); -1 when the process or the key is not there.
inline long ProcessKib(pid_t pid, const std::string& file, const std::string& key) {
  std::ifstream figures("/proc/" + std::to_string(pid) + "/" + file);
  std::string word;
  long value = -1;
  while (figures >> word) {
    if (word == key) {
      figures >> value;
      return value;
    }
  }
  return -1;
}

}  // namespace wallnote
