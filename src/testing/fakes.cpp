/*
 * Gives a test a directory of its own as the current one, so files named without a path land
 * there, and moves whole files to and from disk as raw bytes.
 */
#include "testing/fakes.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace wallnote {

ScopedTempDir::ScopedTempDir() {
  previous_ = std::filesystem::current_path().string();
  // mkdtemp replaces the six X's inside pattern itself, so afterwards pattern holds the name of
  // the new directory.
  std::string pattern = (std::filesystem::temp_directory_path() / "wallnote-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScopedTempDir::~ScopedTempDir() {
  // Failures go into an error code because an exception leaving a destructor would end the test
  // program.
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadFileBytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return "<missing " + name + ">";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFileBytes(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace wallnote
