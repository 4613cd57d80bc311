#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

enum class ProgramMode { kUsage, kDisplay, kDoor };

// Door mode when the command line names a readable drop file, display mode
// when "/F" in either case is one of its blank-separated words (even beside a
// drop file), else the usage text. "/F" inside a word (a path such as
// /home/fred/DORINFO1.DEF) does not count.
ProgramMode ChooseMode(const std::string& commandLine);

// The usage text, one item per line, for the local screen only.
const std::vector<std::string_view>& UsageLines();

}  // namespace wallnote
