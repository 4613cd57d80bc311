#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

enum class ProgramMode { kUsage, kDisplay, kDoor };

// Door mode when the command line names a readable drop file, display mode
// when it holds "/F" in any case (even beside a drop file), else the usage text.
ProgramMode ChooseMode(const std::string& commandLine);

// The usage text, one item per line, for the local screen only.
const std::vector<std::string_view>& UsageLines();

}  // namespace wallnote
