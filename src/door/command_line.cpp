/*
 * Picks the program's mode from its arguments, testing for "/F" in each argument separately but
 * for a drop file in the joined line.
 */
#include "door/command_line.h"

#include "platform/files.h"
#include "platform/number_text.h"

namespace wallnote {

std::string CommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) line += ' ';
    line += arguments[i];
  }
  return line;
}

ProgramMode ChooseMode(const std::vector<std::string>& arguments) {
  const std::string commandLine = CommandLine(arguments);
  // Also true for a single empty argument.
  if (commandLine.empty()) return ProgramMode::kUsage;
  for (const std::string& argument : arguments) {
    // The file check spares a path such as "a /F b/DORINFO1.DEF" given as one argument. Split into
    // three, its "/F" stands alone and display mode wins, even if the joined line names a file.
    if (!FileExists(argument) && HasWord(argument, "/F")) return ProgramMode::kDisplay;
  }
  if (FileExists(commandLine)) return ProgramMode::kDoor;
  return ProgramMode::kUsage;
}

const std::vector<std::string_view>& UsageLines() {
  static const std::vector<std::string_view> kLines = {
      "",
      "ERROR: Missing Command Line Parameters!",
      "",
      "<USE> WALLNOTE.EXE C:\\RENEGADE\\DORINFO1.DEF (or other such path to DORINFO1.DEF)",
      "<USE> WALLNOTE.EXE /F to display a message (no ANSI)",
      "<USE> WALLNOTE.EXE /F /A to display a message (ANSI)",
      "For the sysop's commands: wallnote --help",
      "",
  };
  return kLines;
}

}  // namespace wallnote
