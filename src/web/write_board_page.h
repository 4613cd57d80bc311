#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "web/board_page.h"
#include "web/page_place.h"

namespace wallnote {

class Clock;

// The board in the current directory as the page shows it: the 36 messages,
// each with its author and the date of its last version (its file's
// modification time when the latest version its slot's index names is not
// what the file holds), and the history's generation (0 without history).
// A missing message file shows as an empty message; any other failure throws
// FatalError.
struct BoardForPage {
  std::vector<PageMessage> messages;
  std::int64_t generation = 0;
};
BoardForPage ReadBoardForPage();

// Writes the board's page to path atomically, so a web server never serves
// half of one, under the page lock, at the place FindPagePlace finds for it;
// returns its refusal when it refuses the path, and nothing is written then.
// A failure throws FatalError at the page location.
std::optional<PageRefusal> WriteBoardPage(const std::string& path, Clock& clock);

// After a change of the board, once the board lock is let go: writes the page
// again when path is not empty, under the page lock, unless the page there
// was already made from the history's present generation (another node's
// refresh that came later did it). Without history every refresh writes it.
// A page that is refused (FindPagePlace) or cannot be written changes
// nothing else; the log says so once per visit (notWrittenLogged remembers
// it), with the line "*** PAGE NOT WRITTEN: " and the path.
void RefreshBoardPage(const std::string& path, Clock& clock, bool& notWrittenLogged);

}  // namespace wallnote
