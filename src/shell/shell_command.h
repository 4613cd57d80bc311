#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shell/shell_arguments.h"
#include "shell/shell_text.h"

namespace wallnote {

class Clock;

// Exit statuses of the sysop's shell commands, as the door's own.
inline constexpr int kShellDone = 0;
inline constexpr int kShellWrongArgument = 1;
inline constexpr int kShellFileError = 2;

// What a shell command runs with, and what it says.
struct ShellContext {
  Clock& clock;
  ShellOutput output;
  std::string pagePath;   // WALLNOTE_HTML: the page to write again after a restore
  std::string out;        // for standard output
  std::string err;        // for standard error
  int inputFd = 0;        // standard input, which --hash-secret reads
  std::string bbsName{};  // WALLNOTE_BBS_NAME, empty when not set: who --clear signs as
};

// Every option that begins with "--", in the order --help lists them.
std::span<const ShellOption> ShellOptions();

// True when the arguments name an option that starts a caller's visit
// (--rlogin, --connect): the door runs those, not RunShellCommand.
bool StartsVisit(const std::vector<std::string>& arguments);

// Runs the sysop's command line (the arguments after the program name, the
// first beginning with "--") in the board folder, the current directory, and
// returns the exit status: 0 done; 1 a wrong argument, a slot or version that
// does not exist, no wallnote.asn here, or a writing command run by a user who
// does not own wallnote.asn (one line on standard error, nothing written); 2
// a file that cannot be read or written.
int RunShellCommand(const std::vector<std::string>& arguments, ShellContext& context);

}  // namespace wallnote
