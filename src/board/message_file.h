#pragma once

#include <string>
#include <vector>

namespace wallnote {

struct Door;

// A message about to be written to its slot's file.
struct MessageRecord {
  char slotId = '0';
  std::string authorName;          // stored in upper case after "FROM: "
  std::vector<std::string> lines;  // body lines, copied byte for byte
  std::string linePrefix;          // edited form only: put in front of every line
};

// Edited: written by an edit (prefix and "|16" around every line, "|15" after
// the rule). Initial: written by initialization (lines as supplied).
enum class MessageForm { kEdited, kInitial };

// The bytes of a message file: an empty line, the header, the rule and the
// body lines, each ended by CR LF.
std::string FormatMessageFile(const MessageRecord& message, MessageForm form);

// Replaces the slot's message file atomically (a failure is fatal) and keeps
// the file written as the slot's next version in history/, as many as the
// configuration keeps (a version that cannot be kept is only logged).
void WriteMessageFile(Door& door, const MessageRecord& message, MessageForm form);

}  // namespace wallnote
