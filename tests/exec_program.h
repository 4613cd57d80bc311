#pragma once

#include <string>
#include <utility>
#include <vector>

namespace wallnote {

// In a child the test has just forked: sets the environment variables of
// env, then runs program with args (program is looked up on PATH when it
// names no folder). Never returns: a program that cannot be run ends the
// child with status 127, as a shell's would.
[[noreturn]] void ExecProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::vector<std::pair<std::string, std::string>>& env);

}  // namespace wallnote
