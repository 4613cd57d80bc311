#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "web/board_page.h"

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
// half of one, under the page lock. A failure throws FatalError at the page
// location.
void WriteBoardPage(const std::string& path, Clock& clock);

// After a change of the board, once the board lock is let go: writes the page
// again when path is not empty, under the page lock, unless the page there
// was already made from the history's present generation (another node's
// refresh that came later did it). Without history every refresh writes it.
// A page that cannot be written changes nothing else and is not reported.
void RefreshBoardPage(const std::string& path, Clock& clock);

}  // namespace wallnote
