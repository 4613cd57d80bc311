/*
 * Drives the sysop's command line through RunShellCommand in a temporary board folder and checks
 * the exit status, the two output strings and the files left on disk. The fixture seeds message
 * slots through the same ReplaceMessageFile call that keeps versions, under a clock set by hand,
 * so version numbers, file names and log times can be written out in full. Tests then add saves or
 * alter files directly, move the clock on, and run a command. State passes between runs only
 * through the folder and the clock, because each run gets a new context. The secret-hashing tests
 * go round the fixture's runner, since they need a pipe as standard input.
 */
#include "shell/shell_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "history/keep_version.h"
#include "platform/passwd_file.h"
#include "testing/fakes.h"
#include "visit/hashed_secret.h"

namespace wallnote {
namespace {

// Gives the stored form of a message: CRLF line ends, colour codes such as |15, and a short rule
// of two 0xCD bytes. The header says slot 5 whatever slot the bytes are saved to, so the tests
// that use other slots compare only raw bytes or authors, never the slot shown in the header.
std::string Message(const std::string& author, const std::string& body) {
  return "\r\n|11WALLNOTE 1.0R MESSAGE |155 |11FROM: |15" + author + "\r\n|13\xCD\xCD|15\r\n" +
         body + "\r\n";
}

// A board folder with slot 5 saved three times and slot A once.
class ShellCommandTest : public ::testing::Test {
 protected:
  // wallnote.asn has to be there, or commands that need a board stop with "no board here". No
  // wallnote.cfg is written, so these saves run on the default settings, under which versions are
  // kept.
  ShellCommandTest() {
    WriteFileBytes("wallnote.asn", "A\r\n");
    // The 0xCD inside the text lets the listing and show tests check how a byte outside ASCII is
    // printed, both as it is and as UTF-8.
    Save('5', Message("ANN", "|15|12Hello \xCD world|16"), {2026, 12, 22, 9, 0, 0});
    Save('5', Message("VANDAL", "|15rubbish|16"), {2026, 12, 22, 9, 5, 0});
    Save('5', Message("VANDAL", "|15more rubbish|16"), {2026, 12, 22, 9, 6, 0});
    // The empty body checks that a listing line ends right after the author, with no padding
    // behind it.
    Save('A', Message("BOB BOBSON", ""), {2026, 12, 22, 9, 7, 0});
  }

  // Leaves the clock at the time of the save. A test that checks the time of a later command must
  // therefore set the clock again first, or the command carries the last save's time.
  void Save(char slot, const std::string& bytes, DateTime when) {
    clock.Set(when);
    bool tooLargeLogged = false;
    ReplaceMessageFile(clock, 50, slot, bytes, VersionKind::kEdit, tooLargeLogged);
  }

  // Builds a new context for each run, so out and err hold that run's text alone. They stay
  // readable through the member until the next call replaces it.
  int Run(const std::vector<std::string>& arguments, ShellOutput output = {}) {
    context = std::make_unique<ShellContext>(ShellContext{clock, output, "", "", ""});
    return RunShellCommand(arguments, *context);
  }

  // Declared first, so it is built before the constructor's body writes files by relative name,
  // and destroyed after the clock and the context.
  ScopedTempDir dir;
  FixedClock clock;
  // Held by pointer because ShellContext has a reference member and so cannot be assigned to. It
  // is null until a test calls Run or fills it itself.
  std::unique_ptr<ShellContext> context;
};

// Times are listed in local time, so the zone is fixed to UTC before the first run. The author
// column is as wide as the longest name listed plus two spaces: BOB BOBSON has 10 letters, so the
// text starts 12 columns after the author does, and ANN is followed by 9 spaces.
TEST_F(ShellCommandTest, HistoryListsEveryVersionSlotBySlotOldestFirst) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ASSERT_EQ(Run({"--history"}), kShellDone);
  EXPECT_EQ(context->out,
            "5 1  2026-12-22 09:00:00  ANN         Hello \xCD world\n"
            "5 2  2026-12-22 09:05:00  VANDAL      rubbish\n"
            "5 3  2026-12-22 09:06:00  VANDAL      more rubbish\n"
            "A 1  2026-12-22 09:07:00  BOB BOBSON\n");
  EXPECT_EQ(context->err, "");
  // A slot letter is taken in either case: "a" lists slot A.
  ASSERT_EQ(Run({"--history", "a"}), kShellDone);
  EXPECT_EQ(context->out, "A 1  2026-12-22 09:07:00  BOB BOBSON\n");
  // The 30 is the width that lines are cut to. Slot and version take 5 columns, the time 19 and
  // the gap 2, which leaves 4 for the author: "ANN " or "VAND".
  ASSERT_EQ(Run({"--history", "5"}, {true, true, 30}), kShellDone);
  EXPECT_EQ(context->out,
            "5 1  2026-12-22 09:00:00  ANN \n"
            "5 2  2026-12-22 09:05:00  VAND\n"
            "5 3  2026-12-22 09:06:00  VAND\n");
  // Q is a valid slot that was never written, so its list is empty and the status is still 0. A
  // name that is no slot at all, such as "#", is a wrong argument instead.
  ASSERT_EQ(Run({"--history", "Q"}), kShellDone);
  EXPECT_EQ(context->out, "");
}

// Names match whole, without regard to case, outer spaces or the number of spaces between words,
// so "Vandals" finds nothing, and finding nothing is still status 0. The author column is sized
// from the lines printed: VANDAL alone makes it 6 plus 2, not the 12 of the full history.
TEST_F(ShellCommandTest, ByListsEveryVersionOneCallerWroteAsHistoryDoes) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  struct Case {
    const char* who;
    const char* lines;
  };
  const Case cases[] = {
      {"vandal",
       "5 2  2026-12-22 09:05:00  VANDAL  rubbish\n"
       "5 3  2026-12-22 09:06:00  VANDAL  more rubbish\n"},
      {"  bob   Bobson ", "A 1  2026-12-22 09:07:00  BOB BOBSON\n"},
      {"Vandals", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({"--by", c.who}), kShellDone) << c.who;
    EXPECT_EQ(context->out, c.lines) << c.who;
    EXPECT_EQ(context->err, "");
  }
}

// Only the author of a slot's newest version decides whether the slot is touched. Slot 5 holds
// ANN, VANDAL, VANDAL: the search goes back past versions 3 and 2 to version 1 and keeps it again
// as version 4. Slot A's newest is BOB BOBSON's, so it is not even mentioned.
TEST_F(ShellCommandTest, RevertPutsBackEverySlotACallerWroteLastUnderOneCommand) {
  // Slot 7 only ever held the vandal's text; slot 9 was mended by its
  // author since; slot B's older message holds a byte no stored message may.
  Save('7', Message("VANDAL", "|15scrawl|16"), {2026, 12, 22, 9, 8, 0});
  Save('9', Message("ANN", "|15first|16"), {2026, 12, 22, 9, 9, 0});
  Save('9', Message("vandal", "|15scrawl|16"), {2026, 12, 22, 9, 10, 0});
  Save('9', Message("ANN", "|15mended|16"), {2026, 12, 22, 9, 11, 0});
  // The escape bytes reach the version file because Save passes them straight to
  // ReplaceMessageFile. Reverting drops just the 0x1B bytes and keeps what follows, so the
  // restored message reads "[2Jbob's[5n" and differs from the version it came from.
  Save('B', Message("BOB", "|15\x1b[2Jbob's\x1b[5n|16"), {2026, 12, 22, 9, 12, 0});
  // The leading spaces and mixed case check that the stored author is compared as loosely as the
  // name typed.
  Save('B', Message("  Vandal", "|15scrawl|16"), {2026, 12, 22, 9, 13, 0});
  const std::string seven = ReadFileBytes("wallnote.an7");
  const std::string nine = ReadFileBytes("wallnote.an9");
  // Later than all the saves, so the new version files and log lines can be told from the older
  // ones by their time.
  clock.Set({2026, 12, 22, 10, 0, 0});
  ASSERT_EQ(Run({"--revert", "vandal"}), kShellDone) << context->err;
  EXPECT_EQ(context->out,
            "Message 5 is version 1 again, kept as version 4.\n"
            "Message B is version 1 again, kept as version 3.\n"
            "Left as they are: every version of message 7 is by vandal (wallnote --clear SLOT "
            "empties one).\n");
  EXPECT_EQ(context->err, "");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), Message("ANN", "|15|12Hello \xCD world|16"));
  // A version's file name is made of the slot, a six-digit version number and the UTC time. The
  // restored text must be the same in the message file and in its new version.
  EXPECT_EQ(ReadFileBytes("history/wallnote.an5.000004.20261222T100000Z"),
            ReadFileBytes("wallnote.an5"));
  EXPECT_EQ(ReadFileBytes("wallnote.anB"), Message("BOB", "|15[2Jbob's[5n|16"));
  EXPECT_EQ(ReadFileBytes("wallnote.an7"), seven);
  EXPECT_EQ(ReadFileBytes("wallnote.an9"), nine);
  // One line per slot put back, in slot order. Slot 7, which was left alone, gets none.
  EXPECT_EQ(ReadFileBytes("wallnote.log"),
            "12-22-2026 @ 10:00:00 *** RESTORED: MESSAGE 5 VERSION 1\r\n"
            "12-22-2026 @ 10:00:00 *** RESTORED: MESSAGE B VERSION 1\r\n");

  // Once undone, only the slot that holds nothing else is theirs.
  const std::string log = ReadFileBytes("wallnote.log");
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  // After the first run the newest versions of 5 and B are ANN's and BOB's, so slot 7 is all that
  // is left. With no slot to put back the status becomes 1 and the text moves to standard error,
  // repeating the name as it was typed.
  const Case again[] = {
      {{"--revert", "VANDAL"},
       "wallnote: nothing to go back to: every version of message 7 is by VANDAL (wallnote "
       "--clear SLOT empties one)\n"},
      {{"--revert", "nobody"},
       "wallnote: no message's newest version is by nobody (wallnote --by nobody lists what "
       "they wrote)\n"},
  };
  for (const Case& c : again) {
    EXPECT_EQ(Run(c.arguments), kShellWrongArgument) << c.says;
    EXPECT_EQ(context->out, "");
    EXPECT_EQ(context->err, c.says);
  }
  // A second slot holding only this caller's text checks the plural wording, "messages 7 and C".
  // The log is compared afterwards to show that none of the refused runs added a line.
  Save('C', Message("VANDAL", "|15scrawl|16"), {2026, 12, 22, 10, 1, 0});
  EXPECT_EQ(Run({"--revert", "vandal"}), kShellWrongArgument);
  EXPECT_EQ(context->err,
            "wallnote: nothing to go back to: every version of messages 7 and C is by vandal "
            "(wallnote --clear SLOT empties one)\n");
  EXPECT_EQ(ReadFileBytes("wallnote.log"), log);
}

// The three versions of slot 5 were kept before the configuration was written, so they are still
// on disk. The command goes by the setting and refuses all the same, pointing to --restore for
// those.
TEST_F(ShellCommandTest, RevertWithoutHistoryIsRefused) {
  // The sixth line, 0, is the one that turns version keeping off.
  WriteFileBytes("wallnote.cfg", "Wallnote\r\nnew.msg\r\n255\r\n10\r\n10\r\n0\r\n");
  const std::string before = ReadFileBytes("wallnote.an5");
  EXPECT_EQ(Run({"--revert", "vandal"}), kShellWrongArgument);
  EXPECT_EQ(context->err,
            "wallnote: wallnote.cfg line 6 keeps no versions, so there is no version to go back "
            "to (wallnote --restore puts back one kept earlier)\n");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), before);
  EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
}

// The index lists what the slot held at its last save: a version removed
// or grown past 1 MiB by hand since then is passed over for the next older
// text by someone else, as a version too large to read is.
TEST_F(ShellCommandTest, RevertPassesOverVersionsRemovedOrGrownByHandSinceTheLastSave) {
  // Slot 9 becomes ANN, BOB, VANDAL. With BOB's version 2 removed below, the search has to go one
  // further back to ANN's version 1, and the result is kept as version 4.
  Save('9', Message("ANN", "|15first|16"), {2026, 12, 22, 9, 8, 0});
  Save('9', Message("BOB", "|15second|16"), {2026, 12, 22, 9, 9, 0});
  Save('9', Message("VANDAL", "|15scrawl|16"), {2026, 12, 22, 9, 10, 0});
  ASSERT_EQ(::unlink("history/wallnote.an9.000002.20261222T090900Z"), 0);
  // One byte over the limit: 1,048,577. Version 1 was slot 5's only text by someone else, so once
  // it is too large the slot is left as it is and reported as wholly the caller's.
  ASSERT_EQ(::truncate("history/wallnote.an5.000001.20261222T090000Z", (1 << 20) + 1), 0);
  const std::string five = ReadFileBytes("wallnote.an5");
  clock.Set({2026, 12, 22, 10, 0, 0});
  ASSERT_EQ(Run({"--revert", "vandal"}), kShellDone) << context->err;
  EXPECT_EQ(context->out,
            "Message 9 is version 1 again, kept as version 4.\n"
            "Left as they are: every version of message 5 is by vandal (wallnote --clear SLOT "
            "empties one).\n");
  EXPECT_EQ(context->err, "");
  EXPECT_EQ(ReadFileBytes("wallnote.an9"), Message("ANN", "|15first|16"));
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), five);
  EXPECT_EQ(ReadFileBytes("wallnote.log"),
            "12-22-2026 @ 10:00:00 *** RESTORED: MESSAGE 9 VERSION 1\r\n");
}

TEST_F(ShellCommandTest, ShowGivesTheMessageOrAVersionAsTheReadCommandShowsIt) {
  ASSERT_EQ(Run({"--show", "5"}), kShellDone);
  // With no version given, the message file itself is shown. Colour codes are gone and CRLF has
  // become a plain line feed, while 0xCD passes through as a raw byte.
  EXPECT_EQ(context->out, "\nWALLNOTE 1.0R MESSAGE 5 FROM: VANDAL\n\xCD\xCD\nmore rubbish\n");
  // These output settings turn the same 0xCD into U+2550 in UTF-8, in the rule as well as in the
  // text.
  ASSERT_EQ(Run({"--show", "5", "1"}, {true, false, 80}), kShellDone);
  EXPECT_EQ(context->out,
            "\nWALLNOTE 1.0R MESSAGE 5 FROM: ANN\n\u2550\u2550\nHello \u2550 world\n");
}

// Restoring moves forward, not back: version 1's text becomes version 4, so the text that it
// replaces can still be found as version 3.
TEST_F(ShellCommandTest, RestoreMakesTheVersionTheMessageAgainAsANewVersion) {
  clock.Set({2026, 12, 22, 10, 0, 0});
  ASSERT_EQ(Run({"--restore", "5", "1"}), kShellDone);
  EXPECT_EQ(context->out, "Message 5 is version 1 again, kept as version 4.\n");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), Message("ANN", "|15|12Hello \xCD world|16"));
  EXPECT_EQ(ReadFileBytes("history/wallnote.an5.000004.20261222T100000Z"),
            ReadFileBytes("wallnote.an5"));
  EXPECT_EQ(ReadFileBytes("wallnote.log"),
            "12-22-2026 @ 10:00:00 *** RESTORED: MESSAGE 5 VERSION 1\r\n");
}

// A slot's file as initialization writes it: the header signed by author,
// the rule, then the template's lines as they are.
std::string InitialMessage(char slot, const std::string& author, const std::string& body) {
  // Padding and author together fill 48 columns, so the name ends in the same place whatever its
  // length: ANN gets 45 spaces, LAKESIDE BBS gets 36. The author must not be longer than 48,
  // because the unsigned subtraction would wrap round to a huge count.
  return "\r\n|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, slot) +
         std::string(48 - author.size(), ' ') + "|11FROM: |15" + author + "\r\n|13" +
         std::string(78, '\xCD') + "\r\n" + body;
}

// The signature is chosen in three steps. A BBS name that is set wins and is put in capitals;
// without one, the author of the slot's oldest kept version signs; a slot with no versions is
// signed THE BBS.
TEST_F(ShellCommandTest, ClearWritesTheTemplateSignedByTheBbsAsANewVersion) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The second line names the template file. The remaining lines are left out, and versions are
  // still kept, as the expected version numbers show.
  WriteFileBytes("wallnote.cfg", "Wallnote\r\nnew.msg\r\n");
  // A comma outside quotes ends a field, and each field becomes a line of its own. The quotes are
  // dropped but protect the comma inside them, so this one line gives two: "|11This slot is free"
  // and "say, anything".
  WriteFileBytes("new.msg", "|11This slot is free, \"say, anything\"\r\n");
  const std::string body = "|11This slot is free\r\nsay, anything\r\n";
  struct Case {
    const char* bbsName;  // WALLNOTE_BBS_NAME
    char slot;
    const char* author;  // as the header stores it
    const char* said;
    const char* versionFile;
  };
  const Case cases[] = {
      // Slot 5's oldest kept version is ANN's.
      {"", '5', "ANN", "Message 5 is cleared, kept as version 4.\n",
       "history/wallnote.an5.000004.20261222T100000Z"},
      {"Lakeside BBS", 'A', "LAKESIDE BBS", "Message A is cleared, kept as version 2.\n",
       "history/wallnote.anA.000002.20261222T100000Z"},
      // Slot Q has never been written.
      {"", 'Q', "THE BBS", "Message Q is cleared, kept as version 1.\n",
       "history/wallnote.anQ.000001.20261222T100000Z"},
  };
  clock.Set({2026, 12, 22, 10, 0, 0});
  std::string log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // Built here and not by Run, which leaves bbsName empty.
    context = std::make_unique<ShellContext>(ShellContext{clock, {}, "", "", ""});
    context->bbsName = c.bbsName;
    ASSERT_EQ(RunShellCommand({"--clear", std::string(1, c.slot)}, *context), kShellDone);
    EXPECT_EQ(context->out, c.said);
    EXPECT_EQ(context->err, "");
    const std::string file = InitialMessage(c.slot, c.author, body);
    EXPECT_EQ(ReadFileBytes(std::string("wallnote.an") + c.slot), file);
    EXPECT_EQ(ReadFileBytes(c.versionFile), file);
    const std::string index = ReadFileBytes(std::string("history/index.") + c.slot);
    // The index entry must carry the time, the size in bytes, the word "clear" and the author as
    // the header has it. The line's beginning is left unchecked.
    EXPECT_NE(index.find(" 20261222T100000Z " + std::to_string(file.size()) + " clear " + c.author +
                         "\n"),
              std::string::npos)
        << index;
    // The expected log grows with each case, so a clear that wrote no line, wrote two, or rewrote
    // the file would fail here.
    log += std::string("12-22-2026 @ 10:00:00 *** CLEARED: MESSAGE ") + c.slot + "\r\n";
    EXPECT_EQ(ReadFileBytes("wallnote.log"), log);
  }
  // Without a template file, the two lines a fresh board gets name the BBS.
  ::unlink("new.msg");
  context = std::make_unique<ShellContext>(ShellContext{clock, {}, "", "", ""});
  context->bbsName = "Lakeside BBS";
  ASSERT_EQ(RunShellCommand({"--clear", "7"}, *context), kShellDone);
  const std::string cleared = ReadFileBytes("wallnote.an7");
  // An empty body makes this a check of the header alone, as a prefix of the file. The BBS name is
  // in capitals there, while the text below keeps it as it was set.
  EXPECT_EQ(cleared.rfind(InitialMessage('7', "LAKESIDE BBS", ""), 0), 0u) << cleared;
  EXPECT_NE(cleared.find("|12Now available on Lakeside BBS -- Wallnote"), std::string::npos)
      << cleared;
}

TEST_F(ShellCommandTest, WrongArgumentsAndMissingThingsAreStatusOneAndWriteNothing) {
  const std::string before = ReadFileBytes("wallnote.an5");
  struct Case {
    std::vector<std::string> arguments;
    const char* says;
  };
  // Slot A has a single version, so 2 is one past its end. B is a valid slot with no versions,
  // which is a different error from "#", which is no slot. A name made only of spaces counts as no
  // name.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--restore", "5", "9"}, "message 5 has no version 9"},
      {{"--show", "A", "2"}, "message A has no version 2"},
      {{"--restore", "B", "1"}, "message B has no version 1"},
      {{"--clear"}, "usage: wallnote --clear SLOT"},
      {{"--clear", "5", "1"}, "usage: wallnote --clear SLOT"},
      {{"--clear", "#"}, "no slot \"#\""},
      {{"--by"}, "usage: wallnote --by WHO"},
      {{"--by", "  "}, "--by needs a caller's name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.arguments), kShellWrongArgument) << c.says;
    EXPECT_EQ(context->out, "") << c.says;
    EXPECT_NE(context->err.find(c.says), std::string::npos) << context->err;
  }
  ::unlink("wallnote.asn");
  // The slots and their history are still in the folder, so the refusal depends on wallnote.asn
  // alone. The first element spells out its type because the braced lists after it give the
  // compiler nothing to deduce one from.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--history"},
                                                    {"--show", "5"},
                                                    {"--restore", "5", "1"},
                                                    {"--clear", "5"},
                                                    {"--revert", "vandal"},
                                                    {"--ban", "vandal"},
                                                    {"--unban", "vandal"},
                                                    {"--export-html", "page.html"}}) {
    EXPECT_EQ(Run(arguments), kShellWrongArgument) << arguments[0];
    EXPECT_EQ(context->err, "wallnote: no board here: this folder holds no wallnote.asn\n");
  }
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), before);
  EXPECT_FALSE(std::filesystem::exists("page.html"));
  EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
}

TEST_F(ShellCommandTest, AWritingCommandRefusesAUserWhoDoesNotOwnTheBoard) {
  // Only root can give a file away. It also makes the test stricter: root could write these files,
  // yet must be refused for not being the owner.
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give wallnote.asn to another user";
  ASSERT_EQ(::chown("wallnote.asn", 4242, 4242), 0);
  const std::string before = ReadFileBytes("wallnote.an5");
  for (const std::vector<std::string>& writing : {std::vector<std::string>{"--restore", "5", "1"},
                                                  {"--clear", "5"},
                                                  {"--revert", "vandal"},
                                                  {"--ban", "vandal"},
                                                  {"--unban", "vandal"}}) {
    EXPECT_EQ(Run(writing), kShellWrongArgument) << writing[0];
    EXPECT_NE(context->err.find("wallnote.asn belongs to uid 4242"), std::string::npos)
        << context->err;
  }
  // Both spellings name a file directly in the board folder and must be refused alike.
  EXPECT_EQ(Run({"--export-html", "page.html"}), kShellWrongArgument);
  EXPECT_EQ(Run({"--export-html", "./page.html"}), kShellWrongArgument);
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), before);
  EXPECT_FALSE(std::filesystem::exists("page.html"));
  EXPECT_FALSE(std::filesystem::exists("wallnote.ban"));
  // Reading is anyone's; a page, wherever it goes, is one of the board's
  // writes (root's too).
  EXPECT_EQ(Run({"--history"}), kShellDone);
  ASSERT_EQ(::mkdir("www", 0700), 0);
  EXPECT_EQ(Run({"--export-html", "www/page.html"}), kShellWrongArgument);
  EXPECT_FALSE(std::filesystem::exists("www/page.html"));
}

// The page is never written over one of the board's files, nor over a file
// the door did not write: status 1, one line, and nothing changed.
TEST_F(ShellCommandTest, ExportRefusesThePathOfABoardFileOrAnotherFile) {
  // Has nothing in it that the door writes, so it stands for a page made by hand that an export
  // must not replace.
  WriteFileBytes("index.html", "<html>the sysop's own</html>\n");
  // Joins the three files into one string, so a change to any of them shows in a single
  // comparison.
  const auto before = [] {
    return ReadFileBytes("wallnote.asn") + ReadFileBytes("wallnote.an5") +
           ReadFileBytes("index.html");
  };
  const std::string was = before();
  // Covers a plain name, the same folder spelled with "./", a foreign file, a new name inside the
  // history folder and an absolute path. Comparing the text of the path with the board's file
  // names would miss some of these.
  for (const std::string& path : {std::string("wallnote.asn"), std::string("./wallnote.an5"),
                                  std::string("index.html"), std::string("history/page.html"),
                                  std::filesystem::current_path().string() + "/wallnote.asn"}) {
    EXPECT_EQ(Run({"--export-html", path}), kShellWrongArgument) << path;
    EXPECT_EQ(context->err.rfind("wallnote: the page is not written to " + path + ": ", 0), 0u)
        << context->err;
    EXPECT_EQ(std::count(context->err.begin(), context->err.end(), '\n'), 1) << context->err;
  }
  EXPECT_EQ(before(), was);
  EXPECT_FALSE(std::filesystem::exists("history/page.html"));
  // The first run creates the page and the second finds it there. Both must succeed, which shows
  // that an existing file is refused for its content and not merely for existing.
  EXPECT_EQ(Run({"--export-html", "page.html"}), kShellDone);
  EXPECT_EQ(Run({"--export-html", "page.html"}), kShellDone) << "its own page is replaced";
}

// The refusal names the owner as /etc/passwd does, read directly.
TEST_F(ShellCommandTest, AWritingCommandsRefusalNamesTheOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give wallnote.asn to another user";
  constexpr uid_t kNobody = 65534;
  // The expected text holds the name, so the test is skipped where this uid has another name or
  // none.
  if (UserName(kNobody) != "nobody") GTEST_SKIP() << "this system names no user nobody";
  ASSERT_EQ(::chown("wallnote.asn", kNobody, kNobody), 0);
  EXPECT_EQ(Run({"--restore", "5", "1"}), kShellWrongArgument);
  EXPECT_EQ(context->err,
            "wallnote: wallnote.asn belongs to nobody: run this as that user, so the nodes can "
            "still write what it writes\n");
}

TEST_F(ShellCommandTest, AFileThatCannotBeReadIsStatusTwo) {
  ::unlink("wallnote.an5");
  // The link's target can be read by any user, so the failure comes from the link standing at the
  // message's name and not from permissions.
  ASSERT_EQ(::symlink("/etc/passwd", "wallnote.an5"), 0);
  EXPECT_EQ(Run({"--show", "5"}), kShellFileError);
  EXPECT_EQ(context->out, "");
  EXPECT_NE(context->err.find("could not be read or written: error 75"), std::string::npos)
      << context->err;
  // A folder that does not exist is a file error, status 2, unlike a path the export refuses on
  // principle, which is status 1.
  EXPECT_EQ(Run({"--export-html", "missing-folder/page.html"}), kShellFileError);
}

// A member of the board's group plants what no version of the door's is: a
// FIFO and a link at version names, and a version grown past 1 MiB. No
// command opens the first two, and none reads the third: it is listed
// without an author, and showing or restoring it is status 2.
TEST_F(ShellCommandTest, VersionsPlantedByHandAreNeitherOpenedNorRead) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // Opening a FIFO to read waits for a writer, so a command that opened this one would hang the
  // test instead of failing it.
  ASSERT_EQ(::mkfifo("history/wallnote.an5.000007.20261222T091000Z", 0600), 0);
  ASSERT_EQ(::symlink("../wallnote.asn", "history/wallnote.an5.000008.20261222T091000Z"), 0);
  ASSERT_EQ(::truncate("history/wallnote.an5.000002.20261222T090500Z", (1 << 20) + 1), 0);
  // Versions 7 and 8 are missing from the list although their names are well formed. The grown
  // version keeps its number and time, but its author column is blank: 8 columns, from VANDAL's 6
  // plus 2.
  const std::string listed =
      "5 1  2026-12-22 09:00:00  ANN     Hello \xCD world\n"
      "5 2  2026-12-22 09:05:00          (larger than 1 MiB: not read)\n"
      "5 3  2026-12-22 09:06:00  VANDAL  more rubbish\n";
  ASSERT_EQ(Run({"--history", "5"}), kShellDone) << context->err;
  EXPECT_EQ(context->out, listed);
  ASSERT_EQ(Run({"--by", "vandal"}), kShellDone) << context->err;
  EXPECT_EQ(context->out,
            "5 2  2026-12-22 09:05:00          (larger than 1 MiB: not read)\n"
            "5 3  2026-12-22 09:06:00  VANDAL  more rubbish\n")
      << "the index still names the grown version as the vandal's; it is not read";
  struct Case {
    std::vector<std::string> command;
    int status;
    const char* err;
  };
  // Version 2 exists but is not read, so it is a file error, status 2. The FIFO and the link do
  // not count as versions at all, so asking for 7 or 8 is a wrong argument, status 1.
  const Case cases[] = {
      {{"--show", "5", "2"},
       kShellFileError,
       "wallnote: version 2 of message 5 is larger than 1 MiB: it is not read\n"},
      {{"--restore", "5", "2"},
       kShellFileError,
       "wallnote: version 2 of message 5 is larger than 1 MiB: it is not read\n"},
      {{"--show", "5", "7"},
       kShellWrongArgument,
       "wallnote: message 5 has no version 7 (wallnote --history 5 lists them)\n"},
      {{"--restore", "5", "8"},
       kShellWrongArgument,
       "wallnote: message 5 has no version 8 (wallnote --history 5 lists them)\n"},
  };
  const std::string message = ReadFileBytes("wallnote.an5");
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.command), c.status) << c.command[0];
    EXPECT_EQ(context->out, "");
    EXPECT_EQ(context->err, c.err);
  }
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), message);
  // ReadFileBytes returns this text for a file that is not there, so the line checks that no log
  // was started.
  EXPECT_EQ(ReadFileBytes("wallnote.log"), "<missing wallnote.log>");

  // With the newest grown too, a save lists the slot's versions again: the
  // grown ones have no author now, and --revert passes them for the newest
  // text by someone else that can be read.
  ASSERT_EQ(::truncate("history/wallnote.an5.000003.20261222T090600Z", (1 << 20) + 1), 0);
  Save('5', Message("VANDAL", "|15again|16"), {2026, 12, 22, 9, 20, 0});
  clock.Set({2026, 12, 22, 10, 0, 0});
  ASSERT_EQ(Run({"--revert", "vandal"}), kShellDone) << context->err;
  // Version 1 is the only readable text left by someone else. The new number is below 7, so the
  // planted names did not push the numbering up.
  EXPECT_EQ(context->out, "Message 5 is version 1 again, kept as version 6.\n");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), Message("ANN", "|15|12Hello \xCD world|16"));
}

TEST_F(ShellCommandTest, HelpAndVersion) {
  ASSERT_EQ(Run({"--version"}), kShellDone);
  // Only the start is fixed, so what follows the version number may change without breaking the
  // test.
  EXPECT_EQ(context->out.rfind("Wallnote 1.0r ", 0), 0u);
  EXPECT_EQ(context->out.back(), '\n');
  ASSERT_EQ(Run({"--help"}), kShellDone);
  // This list is written by hand, not taken from ShellOptions, so a new command is checked here
  // only once it is added.
  for (const char* command : {"--history", "--show", "--restore", "--clear", "--by", "--revert",
                              "--ban", "--unban", "--export-html", "--hash-secret", "--version"}) {
    EXPECT_NE(context->out.find(command), std::string::npos) << command;
  }
}

// The secret on a pipe as standard input, the way a sysop types or pipes it.
int RunWithInput(const std::string& input, ShellContext& context) {
  // The whole input is written before anything reads it, so it must fit in the pipe's buffer; a
  // longer one would block here for good. The write end is closed before the command runs, or
  // input without a line feed would leave the reader waiting for more. The checks are EXPECT
  // because ASSERT cannot be used in a function that returns a value.
  int ends[2];
  EXPECT_EQ(::pipe(ends), 0);
  EXPECT_EQ(::write(ends[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(ends[1]);
  context.inputFd = ends[0];
  const int status = RunShellCommand({"--hash-secret"}, context);
  ::close(ends[0]);
  return status;
}

TEST_F(ShellCommandTest, HashSecretPrintsATableLineThatTakesOnlyThatSecret) {
  // Four ways to end the input give one secret: a line feed, CRLF, no line end at all, and a
  // second line that is ignored.
  for (const std::string input :
       {"open sesame\n", "open sesame\r\n", "open sesame", "open sesame\nsecond line\n"}) {
    ShellContext context{clock, {}, "", "", ""};
    ASSERT_EQ(RunWithInput(input, context), kShellDone) << input;
    EXPECT_EQ(context.err, "");
    const std::string& line = context.out;
    ASSERT_EQ(line.rfind("secret = sha256:", 0), 0u) << line;
    ASSERT_EQ(line.back(), '\n');
    // "secret = " is 9 characters and the line feed is 1, so taking size minus 10 from position 9
    // leaves just the hashed value.
    const auto hashed = ParseHashedSecret(line.substr(9, line.size() - 10));
    ASSERT_TRUE(hashed) << line;
    EXPECT_EQ(hashed->salt.size(), 32u);
    EXPECT_TRUE(SecretMatches(*hashed, "open sesame"));
    // Had the carriage return of the CRLF input been hashed as part of the secret, this would
    // match and the check above it would fail.
    EXPECT_FALSE(SecretMatches(*hashed, "open sesame\r"));
    EXPECT_EQ(line.find("open"), std::string::npos);
  }
  // A new salt every time: two tables holding one secret do not show it.
  ShellContext first{clock, {}, "", "", ""};
  ShellContext second{clock, {}, "", "", ""};
  RunWithInput("same\n", first);
  RunWithInput("same\n", second);
  EXPECT_NE(first.out, second.out);
}

TEST_F(ShellCommandTest, HashSecretRefusesAnEmptyOrOverlongSecret) {
  // The first three are empty once the line end is taken off. 129 bytes is one over the limit, and
  // 5000 bytes with no line feed checks that a long line is refused and not cut to 128.
  for (const std::string& input : {std::string(), std::string("\n"), std::string("\r\n"),
                                   std::string(129, 's') + "\n", std::string(5000, 's')}) {
    ShellContext context{clock, {}, "", "", ""};
    EXPECT_EQ(RunWithInput(input, context), kShellWrongArgument) << input.size();
    EXPECT_EQ(context.out, "");
    EXPECT_EQ(context.err,
              "wallnote: --hash-secret reads the secret, 1 to 128 bytes, as one line on standard "
              "input\n");
  }
}

}  // namespace
}  // namespace wallnote
