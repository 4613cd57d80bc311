// The door's entry point: the command line and the two environment settings
// go to RunProgram, whose exit status the BBS sees.
#include <cstdlib>
#include <optional>
#include <string>

#include "devices/signals.h"
#include "devices/standard_fds.h"
#include "door/program.h"

namespace {

std::optional<std::string> Setting(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

int main(int argc, char** argv) {
  wallnote::OpenMissingStandardDescriptors();
  wallnote::InstallSignalHandlers();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  wallnote::DeviceSettings settings{Setting("WALLNOTE_LINK"), Setting("WALLNOTE_CONSOLE")};
  return wallnote::RunProgram(commandLine, settings);
}
