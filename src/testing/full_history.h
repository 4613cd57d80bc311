#pragma once

#include <string>

namespace wallnote {

// A board a year old, in the current folder, for the benchmarks: every
// slot's history/ holds versions versions (saved an hour apart by two
// authors in turn) and, withIndex, each slot's index as the door writes it
// (without: as a release without the index left the folder); every message
// file is its slot's latest version. wallnote.cfg is the caller's.
void WriteFullHistory(int versions, bool withIndex = true);

// The message file of slot id as a save by author stores it, with one line.
std::string BenchmarkMessage(char id, const std::string& author, const std::string& line);

}  // namespace wallnote
