#pragma once

#include <sys/types.h>

#include <string>

namespace wallnote {

// A failure that ends a shell command with its status and its one line;
// RunShellCommand catches it, and what the command had said is dropped.
struct CommandFailure {
  int status;
  std::string message;
};

// Ends the command with status 1 and "wallnote: " and the message.
[[noreturn]] void Refuse(const std::string& message);

// Refuses unless the current folder holds a board (wallnote.asn).
void RequireBoard();

// The user the board's files belong to: the owner of wallnote.asn.
uid_t BoardOwner();

// A command that writes is run by the user the nodes run as, never by
// another one (root included), or the files it makes would shut them out:
// anyone else is refused, told whom to run it as.
void RequireBoardOwner();

}  // namespace wallnote
