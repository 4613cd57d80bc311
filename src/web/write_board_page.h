#pragma once

#include <string>
#include <vector>

#include "web/board_page.h"

namespace wallnote {

class Clock;

// The 36 messages of the board in the current directory, each with its
// author and the date of its last version (its file's modification time when
// history/ holds no copy of it). A missing message file shows as an empty
// message; any other failure throws FatalError.
std::vector<PageMessage> ReadBoardForPage();

// Writes the board's page to path atomically, so a web server never serves
// half of one. A failure throws FatalError at the page location.
void WriteBoardPage(const std::string& path, Clock& clock);

// After a change of the board: writes the page again when path is not empty.
// A page that cannot be written changes nothing else and is not reported.
void RefreshBoardPage(const std::string& path, Clock& clock);

}  // namespace wallnote
