// The door's entry point: the arguments and the environment settings go to
// RunProgram, whose exit status the BBS (or the sysop's shell) sees.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "devices/signals.h"
#include "devices/standard_fds.h"
#include "door/program.h"

namespace {

// Keeps an unset variable apart from an empty one: the first gives nullopt, the second an empty
// string.
std::optional<std::string> Setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  // Comes before the rest because a newly opened file takes the lowest free descriptor: with 0, 1
  // or 2 closed, a later open would land there.
  wallnote::OpenMissingStandardDescriptors();
  wallnote::InstallSignalHandlers();
  // Leaves out the program's name. With an argc of 0 the min makes both ends argv, an empty range.
  const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
  const wallnote::DeviceSettings settings{Setting("WALLNOTE_LINK"), Setting("WALLNOTE_CONSOLE"),
                                          Setting("WALLNOTE_TELNET"), Setting("WALLNOTE_CHARSET"),
                                          Setting("WALLNOTE_GRAPHICS")};
  // Filled by position, so the order here must follow the order of the struct's fields.
  wallnote::ProgramSettings other{
      Setting("WALLNOTE_HTML"),
      Setting("LC_ALL"),
      Setting("LC_CTYPE"),
      Setting("LANG"),
      Setting("WALLNOTE_BBS_NAME"),
      Setting("WALLNOTE_CONNECT_SECRET"),
      Setting("WALLNOTE_CONNECT_TAG"),
      {Setting("WALLNOTE_DIRECT_NAME"), Setting("WALLNOTE_DIRECT_LEVEL"),
       Setting("WALLNOTE_DIRECT_MINUTES"), Setting("WALLNOTE_DIRECT_BBS")}};
  return wallnote::RunProgram(arguments, settings, other);
}
