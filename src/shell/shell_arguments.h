#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace wallnote {

// What the sysop asked for on the command line.
struct ShellRequest {
  enum class Action { kHistory, kShow, kRestore, kExportHtml, kHashSecret, kHelp, kVersion };
  Action action = Action::kHelp;
  char slotId = 0;           // 0 when no slot was given
  std::int64_t version = 0;  // 0 when no version was given
  std::string path;          // --export-html
};

// A wrong command line: the one line that says what is wrong.
struct ShellUsageError {
  std::string message;
};

// True when the arguments are a sysop's shell command (the first begins with
// "--"), which never starts a visit.
bool IsShellCommand(const std::vector<std::string>& arguments);

// Reads the arguments after the program name. SLOT is 0-9 or A-Z in either
// case (given back upper-cased); VERSION is a whole number from 1 on.
std::variant<ShellRequest, ShellUsageError> ParseShellArguments(
    const std::vector<std::string>& arguments);

}  // namespace wallnote
