/*
 * Checks the command line reader against the real option table from ShellOptions(), so a changed
 * operand count or usage text there shows up here. The first two tests feed whole command lines to
 * ParseShellArguments and look at which alternative of the variant comes back. The last two check
 * how a shell command is told from a visit, by IsShellCommand and StartsVisit. No command is run.
 */
#include "shell/shell_arguments.h"

#include <gtest/gtest.h>

#include "shell/shell_command.h"

namespace wallnote {
namespace {

TEST(ShellArgumentsTest, ReadsEveryCommandWithItsOperands) {
  struct Case {
    std::vector<std::string> arguments;
    std::string option;
    char slot;
    std::int64_t version;
    std::string path;
  };
  // Slots come back upper-cased ('z' as 'Z'), and leading zeros in a version do not count ("0012"
  // is 12). A slot or version that was not given stays 0.
  const Case cases[] = {
      {{"--history"}, "--history", 0, 0, ""},
      {{"--history", "b"}, "--history", 'B', 0, ""},
      {{"--show", "7"}, "--show", '7', 0, ""},
      {{"--show", "z", "0012"}, "--show", 'Z', 12, ""},
      {{"--restore", "A", "3"}, "--restore", 'A', 3, ""},
      {{"--export-html", "/srv/www/wall.html"}, "--export-html", 0, 0, "/srv/www/wall.html"},
      {{"--help"}, "--help", 0, 0, ""},
      {{"--version"}, "--version", 0, 0, ""},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseShellArguments(c.arguments, ShellOptions());
    // Stops the test here, as std::get would throw on the other alternative.
    ASSERT_TRUE(std::holds_alternative<ShellRequest>(parsed)) << c.arguments[0];
    const ShellRequest& r = std::get<ShellRequest>(parsed);
    EXPECT_EQ(r.option->name, c.option) << c.arguments[0];
    EXPECT_EQ(r.slotId, c.slot) << c.arguments[0];
    EXPECT_EQ(r.version, c.version) << c.arguments[0];
    EXPECT_EQ(r.path, c.path) << c.arguments[0];
  }
}

TEST(ShellArgumentsTest, EveryWrongCommandLineIsOneLineThatSaysWhy) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  // Option names match in their exact case, so --History is unknown. The operand count is checked
  // before the operands: "--history 5 6" gets the usage line though 5 is a slot. The empty path
  // passes the count and is refused by its own check. The last version has 16 digits, one more
  // than the reader takes.
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"--History"}, "unknown option --History"},
      {{"--"}, "unknown option --"},
      {{"--history", "5", "6"}, "usage: wallnote --history [SLOT]"},
      {{"--show"}, "usage: wallnote --show SLOT [VERSION]"},
      {{"--restore", "5"}, "usage: wallnote --restore SLOT VERSION"},
      {{"--restore", "5", "1", "2"}, "usage: wallnote --restore SLOT VERSION"},
      {{"--export-html"}, "usage: wallnote --export-html PATH"},
      {{"--export-html", ""}, "--export-html needs a file name"},
      {{"--help", "me"}, "usage: wallnote --help"},
      {{"--version", "x"}, "usage: wallnote --version"},
      {{"--history", "!"}, "no slot \"!\""},
      {{"--show", "10"}, "no slot \"10\""},
      {{"--show", ""}, "no slot \"\""},
      {{"--show", "\xCD"}, "no slot"},
      {{"--show", "5", "0"}, "no version \"0\""},
      {{"--show", "5", "-1"}, "no version \"-1\""},
      {{"--show", "5", "1.5"}, "no version \"1.5\""},
      {{"--restore", "5", "x"}, "no version \"x\""},
      {{"--restore", "5", "9999999999999999"}, "no version"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseShellArguments(c.arguments, ShellOptions());
    ASSERT_TRUE(std::holds_alternative<ShellUsageError>(parsed)) << c.says;
    const std::string& message = std::get<ShellUsageError>(parsed).message;
    // Looks for a part only, since each message also has a prefix and the pointer to --help.
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    EXPECT_EQ(message.rfind("wallnote: ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

TEST(ShellArgumentsTest, OnlyAFirstArgumentBeginningWithTwoDashesIsAShellCommand) {
  EXPECT_TRUE(IsShellCommand({"--history"}));
  // An unknown option counts too, so a mistyped one gets a usage error instead of being taken for
  // a visit.
  EXPECT_TRUE(IsShellCommand({"--x", "/F"}));
  EXPECT_FALSE(IsShellCommand({}));
  EXPECT_FALSE(IsShellCommand({"/F", "--history"}));
  EXPECT_FALSE(IsShellCommand({"-h"}));
  EXPECT_FALSE(IsShellCommand({"DORINFO1.DEF"}));
}

// The door server, its client and the direct caller start a visit: the door
// runs them with its devices; every other option is a shell command.
TEST(ShellArgumentsTest, OnlyTheDoorServerItsClientAndTheDirectCallerStartAVisit) {
  // Goes through the whole table, so a new option that starts a visit fails here until it is added
  // to the names below.
  for (const ShellOption& option : ShellOptions()) {
    const std::string name = option.name;
    const bool visit = name == "--rlogin" || name == "--connect" || name == "--direct";
    EXPECT_EQ(StartsVisit({name}), visit) << name;
    // RunShellCommand refuses such an option before it would call run, so the null pointer is not
    // called.
    EXPECT_EQ(option.run == nullptr, visit) << name;
  }
  EXPECT_FALSE(StartsVisit({}));
  EXPECT_FALSE(StartsVisit({"DORINFO1.DEF"}));
  // The whole name has to match, not just its beginning.
  EXPECT_FALSE(StartsVisit({"--rlogin2"}));
}

}  // namespace
}  // namespace wallnote
