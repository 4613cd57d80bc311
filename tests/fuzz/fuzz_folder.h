#pragma once

// What every fuzz target shares: a scratch folder of its own, entered once,
// and the small file helpers the readers are fed through.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace wallnote::fuzz {

// Creates a fresh folder under the temporary directory (TMPDIR; a tmpfs such
// as /dev/shm keeps the writes off the disk) and makes it the current one for
// the whole run. The folder is removed when the process ends normally. Give
// the fuzzer absolute corpus paths: relative ones would point into it.
inline void EnterScratchFolder() {
  // Never destroyed: the clean-up at exit still needs it.
  static const std::string* path = [] {
    auto* pattern = new std::string(

        (std::filesystem::temp_directory_path() / "wallnote-fuzz-XXXXXX").string());
    if (::mkdtemp(pattern->data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::filesystem::current_path(*pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::current_path("/", ignored);
      std::filesystem::remove_all(*path, ignored);
    });
    return pattern;
  }();
  (void)path;
}

// Replaces the file's bytes (plainly: the reader under test is not the writer).
inline void PutFile(const std::string& name, std::string_view bytes) {
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) std::abort();
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) std::abort();
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

// Stops the run with a message: the fuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

}  // namespace wallnote::fuzz
