#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wallnote {

// What one run of the real binary as a sysop's shell command left.
struct ShellRun {
  int status = -1;  // -1 when it did not end by itself
  std::string out;
  std::string err;
};

// Runs the door binary with these arguments in the current directory, with
// standard input from /dev/null and standard output and error captured
// (pipes, so not a terminal), the given settings added to the environment.
ShellRun RunWallnote(const std::vector<std::string>& arguments,
                     const std::vector<std::pair<std::string, std::string>>& env = {});
// The same for any program (a wrapper script).
ShellRun RunCommand(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::pair<std::string, std::string>>& env = {});

}  // namespace wallnote
