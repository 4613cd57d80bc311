/*
 * Turns the words after the program name into a ShellRequest or a one-line usage error, going by a
 * table of options that the caller passes in. The option is looked up first and its operand count
 * checked next; only then are the operands read, as words, as a path or as SLOT [VERSION]. Nothing
 * here touches the board or runs a command.
 */
#include "shell/shell_arguments.h"

#include "platform/number_text.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

// Fifteen digits fit in a long long, so std::stoll cannot go out of range.
constexpr std::size_t kMaxVersionDigits = 15;

// Adds no line end; RunShellCommand appends it.
ShellUsageError Wrong(const std::string& what) {
  return ShellUsageError{"wallnote: " + what + " (wallnote --help shows the commands)"};
}

}  // namespace

bool IsShellCommand(const std::vector<std::string>& arguments) {
  return !arguments.empty() && arguments[0].rfind("--", 0) == 0;
}

std::variant<ShellRequest, ShellUsageError> ParseShellArguments(
    const std::vector<std::string>& arguments, std::span<const ShellOption> options) {
  if (arguments.empty()) return Wrong("no command given");
  const ShellOption* option = nullptr;
  for (const ShellOption& o : options) {
    if (arguments[0] == o.name) option = &o;
  }
  if (option == nullptr) return Wrong("unknown option " + arguments[0]);
  const std::size_t operands = arguments.size() - 1;
  // Must come before the operands are read: the code below indexes arguments[1] on the strength of
  // least.
  if (operands < option->least || operands > option->most) {
    std::string usage = std::string("usage: wallnote ") + option->name;
    if (*option->operands != '\0') usage += std::string(" ") + option->operands;
    return Wrong(usage);
  }

  ShellRequest request;
  // Points into the caller's table, which must outlive the request.
  request.option = option;
  if (option->takesWords) {
    request.words.assign(arguments.begin() + 1, arguments.end());
    // The first is who the command is about; what follows it is read by the
    // command.
    if (request.words[0].find_first_not_of(' ') == std::string::npos) {
      return Wrong(std::string(option->name) + " needs a caller's name");
    }
    return request;
  }
  if (option->takesPath) {
    request.path = arguments[1];
    if (request.path.empty()) return Wrong(std::string(option->name) + " needs a file name");
    return request;
  }
  if (operands >= 1) {
    const std::string& slot = arguments[1];
    if (slot.size() != 1 || SlotNumber(ToUpper(slot[0])) == 0) {
      return Wrong("no slot \"" + slot + "\": a slot is 0-9 or A-Z");
    }
    request.slotId = ToUpper(slot[0]);
  }
  if (operands >= 2) {
    const std::string& version = arguments[2];
    bool digits = !version.empty() && version.size() <= kMaxVersionDigits;
    for (char c : version) digits = digits && c >= '0' && c <= '9';
    // The digit test comes first, as std::stoll throws on text like "x". "0012" gives 12, and
    // "000" is refused as 0.
    if (!digits || std::stoll(version) == 0) {
      return Wrong("no version \"" + version + "\": a version is a number --history shows");
    }
    request.version = std::stoll(version);
  }
  return request;
}

}  // namespace wallnote
