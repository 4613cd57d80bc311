#pragma once

// Whole visits of the real door over a pseudo-terminal, as the end-to-end
// tests, the reliability tests and the benchmarks drive them, and the check
// that a board folder holds whole files. Every step waits for the prompt it
// answers, so the same keys always give the same visit; a door that has died
// makes each step return at once.

#include <string>
#include <vector>

#include "door_process.h"

namespace wallnote {

// An ANSI colour as the caller receives it (background black unless given).
std::string A(int fg, int bg = 0);

// The drop files and configuration of a board folder: sysop.def (Alex
// Keeper, level 255) and caller.def (John Smith, level 10).
void WriteBoardSetup();
// A whole board of 36 messages in the initial form by author, every slot
// open to anyone, and no log.
void WriteWholeBoard(const std::string& author = "THE OLD BOARD");
// Writes a drop file for a caller of level 10 named first and last.
void WriteCallerDropFile(const std::string& path, const std::string& first, const std::string& last,
                         int level = 10);

// Starts the door on a pseudo-terminal for the drop file, with extra settings.
DoorProcess StartVisit(const std::string& dropFile,
                       std::vector<std::pair<std::string, std::string>> env = {});

// The steps a caller can take on any line, written once for every caller's
// end that can Send, ReadUntil and ReadToEnd: a DoorProcess (the door on a
// pseudo-terminal or a socket) or an RloginCall (the door server's caller),
// the two they are instantiated for.
//
// Goes through the title screen to the main prompt.
template <typename CallerEnd>
void EnterBoard(CallerEnd& door, bool sysop);
// From the main prompt: edits slot (or "!" for the sysop's global edit),
// types the lines and the empty line that ends them, and waits for the save
// question ("Save Your Message? [Yes] "). Each line is sent as it is, then
// CR; there must be fewer lines than the board's most (ten in kTestConfig),
// or no empty line would be asked for.
template <typename CallerEnd>
void TypeMessage(CallerEnd& door, bool sysop, char slot, const std::vector<std::string>& lines);
// The same, then answers yes at the save question and waits for "Saved!"
// and the main prompt (so the board has no colour filters).
template <typename CallerEnd>
void SaveMessage(CallerEnd& door, bool sysop, char slot, const std::vector<std::string>& lines);
// From the main prompt: reads every message, nonstop, and returns what the
// caller was sent up to and including the main prompt that follows.
template <typename CallerEnd>
std::string ReadAllMessages(CallerEnd& door, bool sysop);
// Quits and returns the exit status (-1 when the end has no door of its own
// to wait for).
template <typename CallerEnd>
int QuitVisit(CallerEnd& door);

// From the main prompt: the sysop assigns slot to the user and saves.
void AssignToUser(DoorProcess& door, char slot, const std::string& user);
// The same up to the save question ("Save? [Yes] "), and the answer (Enter)
// with the wait for the main prompt.
void StartAssignment(DoorProcess& door, char slot, const std::string& user);
void FinishAssignment(DoorProcess& door);
// From the main prompt: the sysop views the log and answers the reset
// question.
void ViewLogAndReset(DoorProcess& door, bool reset);
// The same up to the reset question ("Reset log? [No] "), and the answer
// with the wait for the main prompt.
void StartLogReset(DoorProcess& door);
void FinishLogReset(DoorProcess& door, bool reset);
// From the main prompt: the sysop initializes the board.
void InitializeBoard(DoorProcess& door);

// The first problem found with the data files of the current folder, or ""
// when every one is whole: 36 message files of 3 header lines and a body in
// CR LF lines, wallnote.asn of 36 CR LF lines, and a log of whole
// time-stamped CR LF lines. missingBoardOk accepts a folder with no board at
// all (no wallnote.asn).
std::string BoardProblem(bool missingBoardOk = false);

// The lines of a CR LF file; a last line without its CR LF is kept as it is.
std::vector<std::string> CrLfLines(const std::string& bytes);

// A log line without its "MM-DD-YYYY @ HH:MM:SS " stamp.
std::string LogText(const std::string& line);

}  // namespace wallnote
