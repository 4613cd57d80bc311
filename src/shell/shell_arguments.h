#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace wallnote {

struct ShellContext;
struct ShellRequest;

// One of the options that begin with "--": its name, the operands it takes,
// whether it needs the board folder, whether it starts a caller's visit
// (then the door runs it, with the devices, and reads its operands itself),
// and otherwise the shell command it runs.
struct ShellOption {
  const char* name;
  std::size_t least;  // operands
  std::size_t most;
  const char* operands;  // as its usage line shows them
  bool takesPath;        // its operand is a file name rather than SLOT [VERSION]
  bool takesWords;       // its operands are text as written (a caller's name)
  bool needsBoard;       // it runs only in a folder that holds wallnote.asn
  bool startsVisit;
  void (*run)(const ShellRequest& request, ShellContext& context);  // nullptr if startsVisit
};

// What the sysop asked for on the command line.
struct ShellRequest {
  const ShellOption* option = nullptr;
  char slotId = 0;                 // 0 when no slot was given
  std::int64_t version = 0;        // 0 when no version was given
  std::string path;                // --export-html
  std::vector<std::string> words;  // the operands of an option that takes words
};

// A wrong command line: the one line that says what is wrong.
struct ShellUsageError {
  std::string message;
};

// True when the arguments are a sysop's shell command (the first begins with
// "--"), which never starts a visit.
bool IsShellCommand(const std::vector<std::string>& arguments);

// Reads the arguments after the program name as one of the options. SLOT is
// 0-9 or A-Z in either case (given back upper-cased); VERSION is a whole
// number from 1 on.
std::variant<ShellRequest, ShellUsageError> ParseShellArguments(
    const std::vector<std::string>& arguments, std::span<const ShellOption> options);

}  // namespace wallnote
