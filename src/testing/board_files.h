#pragma once

// The board's data files as tests write them and expect them back, byte for
// byte.

#include <algorithm>
#include <string>

#include "visit/slots.h"

namespace wallnote {

// The double rule under a message's header, without its colour code, and as
// a message file stores it, in colour 13.
inline const std::string kRule(78, '\xCD');
inline const std::string kStoredRule = "|13" + kRule;

// An assignment file in which anyone may edit every slot.
inline std::string AllAnyone() {
  std::string file;
  for (int i = 0; i < 36; ++i) file += "A\r\n";
  return file;
}

// AllAnyone() with the right of slot id replaced, e.g. "UMARY".
inline std::string AllAnyoneBut(char id, const std::string& right) {
  std::string file = AllAnyone();
  const auto line = static_cast<std::size_t>(SlotNumber(id) - 1);
  return file.replace(line * 3, 1, right);
}

// A message file as the editor stores it: the header names the slot and the
// author (in upper case, as stored), then the rule, then the body's lines.
inline std::string StoredMessage(char id, const std::string& author, const std::string& body) {
  const std::size_t blanks = 48 - std::min<std::size_t>(author.size(), 48);
  return "\r\n|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id) + std::string(blanks, ' ') +
         "|11FROM: |15" + author + "\r\n" + kStoredRule + "|15\r\n" + body;
}

}  // namespace wallnote
