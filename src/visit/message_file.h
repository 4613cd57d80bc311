#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

// The message file of a slot, written and read: an empty line, the header
// ("WALLNOTE 1.0R MESSAGE" with the slot id and the FROM part), the rule and
// the body lines.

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
// The lines of a message file's bytes as the read command takes them: a line
// ends at LF, a CR before it is dropped, and a Ctrl-Z ends the text.
std::vector<std::string> MessageLines(std::string_view file);

// The author a message file names after "FROM: " in its header (its second
// line), without colour codes; empty when the header has no FROM part.
std::string MessageAuthor(std::string_view file);

// The first body line (the line after the rule) as stored, colour codes and
// all; empty when the message has none.
std::string FirstBodyLine(std::string_view file);

}  // namespace wallnote
