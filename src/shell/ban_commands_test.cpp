/*
 * Runs --ban and --unban through RunShellCommand, from argument parsing to the files left behind.
 * Each case sets up wallnote.ban, runs one command with the clock fixed, and compares the status,
 * the text said and the exact bytes of the file. Accepted commands must also leave their log line,
 * while refused ones must leave neither a log nor a changed file. The file names are relative, so
 * everything happens in the current folder.
 */
#include "shell/ban_commands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "shell/shell_command.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

// The fixture's fixed clock as the log writes it; the two must be changed together.
constexpr const char* kLogStamp = "12-22-2026 @ 10:00:00 ";

// Gives each test a board folder, a fixed day and a way to run one command line. "Today" is
// 2026-12-22, which decides which UNTIL dates count as past.
class BanCommandsTest : public ::testing::Test {
 protected:
  // Both commands are marked needsBoard, so they run only where wallnote.asn exists.
  BanCommandsTest() { WriteFileBytes("wallnote.asn", "A\r\n"); }

  // A new context for each run, since RunShellCommand appends to out and err and an earlier run's
  // text would otherwise stay in them. It is kept in the fixture so that a test can read both
  // afterwards.
  int Run(const std::vector<std::string>& arguments) {
    context = std::make_unique<ShellContext>(ShellContext{clock, {}, "", "", ""});
    return RunShellCommand(arguments, *context);
  }

  // Tells a missing file (nullopt) from an empty one (""): lifting the only ban leaves an empty
  // file, while a refused command must not create one.
  static std::optional<std::string> BanFile() {
    if (!std::filesystem::exists("wallnote.ban")) return std::nullopt;
    return ReadFileBytes("wallnote.ban");
  }

  ScopedTempDir dir;
  FixedClock clock{DateTime{2026, 12, 22, 10, 0, 0}};
  std::unique_ptr<ShellContext> context;
};

TEST_F(BanCommandsTest, BanAndUnbanChangeOnlyTheEntrysLineAndLogIt) {
  struct Case {
    std::optional<std::string> file;  // wallnote.ban before, if any
    std::vector<std::string> arguments;
    std::string changed;
    const char* said;
    const char* logged;
  };
  // Holds what an edit must carry over: a comment, a blank line, an entry with a remark behind it,
  // a dated entry, and CR LF line ends.
  const std::string listed = "# bans\r\n\r\n[VND]  # spam\r\nmary [LKS] until 2027-01-31\r\n";
  // In the second case [vnd] matches [VND] whatever its case: the line keeps its own spelling, and
  // the date goes in before "  # spam". Banning mary again without a date takes her old date away.
  // A new entry is added at the end with the file's CR LF, or with LF when there was no file.
  // UNTIL 2026-12-22 is the clock's own day and is accepted, because only earlier days are past.
  const Case cases[] = {
      {std::nullopt,
       {"--ban", "mary [LKS]"},
       "mary [LKS]\n",
       "mary [LKS] is banned.\n",
       "*** BAN SET: mary [LKS]"},
      {listed,
       {"--ban", "[vnd]", "2027-01-31"},
       "# bans\r\n\r\n[VND] until 2027-01-31  # spam\r\nmary [LKS] until 2027-01-31\r\n",
       "[vnd] was listed already, and is now banned until the end of 2027-01-31.\n",
       "*** BAN SET: [vnd]"},
      {listed,
       {"--ban", " MARY  [lks] "},
       "# bans\r\n\r\n[VND]  # spam\r\nmary [LKS]\r\n",
       "MARY  [lks] was listed already, and is now banned.\n",
       "*** BAN SET: MARY  [lks]"},
      {listed,
       {"--ban", "192.168.7.0/24", "2026-12-22"},
       listed + "192.168.7.0/24 until 2026-12-22\r\n",
       "192.168.7.0/24 is banned until the end of 2026-12-22.\n",
       "*** BAN SET: 192.168.7.0/24"},
      {listed,
       {"--unban", "Mary [LKS]"},
       "# bans\r\n\r\n[VND]  # spam\r\n",
       "Mary [LKS] is no longer on wallnote.ban.\n",
       "*** BAN LIFTED: Mary [LKS]"},
      {"[VND]\n",
       {"--unban", "[vnd]"},
       "",
       "[vnd] is no longer on wallnote.ban.\n",
       "*** BAN LIFTED: [vnd]"},
      // A name typed in UTF-8 is stored in the file's charset, logged in the
      // door's own.
      {std::nullopt,
       {"--ban", "Jos\xc3\xa9"},
       "Jos\xc3\xa9\n",
       "Jos\x82 is banned.\n",
       "*** BAN SET: Jos\x82"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    ::unlink("wallnote.ban");
    ::unlink("wallnote.log");
    // Both files were removed just before, so a case without a file starts with none and the log
    // can hold only this run's line.
    if (c.file) WriteFileBytes("wallnote.ban", *c.file);
    ASSERT_EQ(Run(c.arguments), kShellDone) << context->err;
    EXPECT_EQ(context->err, "");
    EXPECT_EQ(context->out, c.said);
    EXPECT_EQ(BanFile(), c.changed);
    // Compares the whole log, so a second line would fail as well.
    EXPECT_EQ(ReadFileBytes("wallnote.log"), kLogStamp + std::string(c.logged) + "\r\n");
  }
}

TEST_F(BanCommandsTest, AWrongWhoOrDateIsStatusOneAndChangesNothing) {
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  const Case cases[] = {
      {{"--ban", "Guest"},
       "wallnote: every wallnote-direct caller is Guest: ban the caller's address instead\n"},
      {{"--ban", "  gUEST ", "2027-01-01"},
       "wallnote: every wallnote-direct caller is Guest: ban the caller's address instead\n"},
      {{"--ban", "mary", "2027-02-29"},
       "wallnote: no date \"2027-02-29\": UNTIL is a day as YYYY-MM-DD\n"},
      {{"--ban", "mary", "27-1-1"}, "wallnote: no date \"27-1-1\": UNTIL is a day as YYYY-MM-DD\n"},
      {{"--ban", "mary", " "}, "wallnote: no date \" \": UNTIL is a day as YYYY-MM-DD\n"},
      {{"--ban", "mary", "2026-12-21"},
       "wallnote: 2026-12-21 is past: a ban until then would be over already\n"},
      {{"--ban", "mary # spam"},
       "wallnote: \"mary # spam\" is no entry of wallnote.ban: a caller's name, [TAG] or an "
       "address, without \"#\", \" until \" or control characters\n"},
      {{"--ban", "mary until 2027-01-01"},
       "wallnote: \"mary until 2027-01-01\" is no entry of wallnote.ban: a caller's name, [TAG] "
       "or an address, without \"#\", \" until \" or control characters\n"},
      {{"--unban", "mary\n[VND]"},
       "wallnote: \"mary\n[VND]\" is no entry of wallnote.ban: a caller's name, [TAG] or an "
       "address, without \"#\", \" until \" or control characters\n"},
      {{"--unban", "bob"}, "wallnote: bob is not on wallnote.ban\n"},
      {{"--unban", "192.168.7.1"}, "wallnote: 192.168.7.1 is not on wallnote.ban\n"},
      {{"--ban"},
       "wallnote: usage: wallnote --ban WHO [UNTIL] (wallnote --help shows the commands)\n"},
      {{"--ban", "mary", "2027-01-01", "x"},
       "wallnote: usage: wallnote --ban WHO [UNTIL] (wallnote --help shows the commands)\n"},
      {{"--ban", " "},
       "wallnote: --ban needs a caller's name (wallnote --help shows the commands)\n"},
      {{"--unban"}, "wallnote: usage: wallnote --unban WHO (wallnote --help shows the commands)\n"},
  };
  const std::string file = "mary\r\n192.168.7.0/24\r\n";
  // Each refusal must read the same with and without a file: ChangeBanFile hands a missing file on
  // as empty text, so bob is "not on" it either way.
  for (const bool present : {true, false}) {
    ::unlink("wallnote.ban");
    if (present) WriteFileBytes("wallnote.ban", file);
    for (const Case& c : cases) {
      EXPECT_EQ(Run(c.arguments), kShellWrongArgument) << c.says;
      EXPECT_EQ(context->out, "");
      EXPECT_EQ(context->err, c.says);
      // A refusal inside the change is thrown before WriteFileAtomically is reached, so a file
      // that was absent stays absent.
      EXPECT_EQ(BanFile(), present ? std::optional<std::string>(file) : std::nullopt) << c.says;
    }
  }
  // The log line is written after the file, so no refused command gets that far.
  EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
}

// A list shared between boards through a link stays the sysop's to edit:
// writing the file anew would cut the link.
TEST_F(BanCommandsTest, ALinkedBanFileIsNotReplaced) {
  WriteFileBytes("shared.ban", "[VND]\n");
  ASSERT_EQ(::symlink("shared.ban", "wallnote.ban"), 0);
  // Without the link check both would succeed: mary is not listed yet and [VND] is.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--ban", "mary"}, {"--unban", "[VND]"}}) {
    EXPECT_EQ(Run(arguments), kShellWrongArgument) << arguments[0];
    EXPECT_EQ(context->err,
              "wallnote: wallnote.ban is a symbolic link: edit the file it leads to\n");
  }
  // The link must still be a link, and the list behind it must be untouched.
  EXPECT_TRUE(std::filesystem::is_symlink("wallnote.ban"));
  EXPECT_EQ(ReadFileBytes("shared.ban"), "[VND]\n");
}

}  // namespace
}  // namespace wallnote
