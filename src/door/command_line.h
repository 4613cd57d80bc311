#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wallnote {

enum class ProgramMode { kUsage, kDisplay, kDoor };

// The arguments joined by blanks, as the classic door saw its command line
// (a BBS may split a drop-file path with blanks into several arguments).
std::string CommandLine(const std::vector<std::string>& arguments);

// Display mode when "/F" in either case is one of the blank-separated words
// of an argument that names no existing file (even beside a drop file); else
// door mode when the command line names a readable drop file; else the usage
// text. "/F" inside a word (a path such as /home/fred/DORINFO1.DEF) does not
// count, nor does any word of an argument that names a file: that argument is
// the drop file, blanks and all ("a /F b/DORINFO1.DEF").
ProgramMode ChooseMode(const std::vector<std::string>& arguments);

// The usage text, one item per line, for the local screen only.
const std::vector<std::string_view>& UsageLines();

}  // namespace wallnote
