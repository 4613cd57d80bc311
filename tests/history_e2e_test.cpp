// The history and the sysop's shell commands with the real binary: versions
// kept by real visits (two callers on one slot, a global edit, an
// initialization), retention past the limit, a restore and its log line, and
// every wrong command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "board_visits.h"
#include "shell_process.h"
#include "testing/caller_texts.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

const std::vector<std::pair<std::string, std::string>> kUtc = {{"TZ", "UTC"}};

// A visit by one caller who saves the given messages, in order.
void Visit(const std::string& first, const std::string& last, int level,
           const std::vector<std::pair<char, std::string>>& saves,
           const std::vector<std::pair<std::string, std::string>>& env = {}) {
  WriteDropFile("caller.def", first, last, "COM1", "38400 BAUD,N,8,1", 1, level);
  DoorProcess door(CallerLine::kStdioPty, {"caller.def"}, env);
  const bool sysop = level >= 100;
  EnterBoard(door, sysop);
  for (const auto& [slot, text] : saves) SaveMessage(door, sysop, slot, {text});
  EXPECT_EQ(QuitVisit(door), 0);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every file of the folder and its bytes, history/ included.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
    if (entry.is_regular_file())
      files[entry.path().string()] = ReadFileBytes(entry.path().string());
  }
  return files;
}

TEST(HistoryE2eTest, TwoCallersOnOneSlotAndTheSysopUndoesTheSecond) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  Visit("John", "Smith", 10, {{'5', "John's |12words"}});
  Visit("Mary", "Jones", 10, {{'5', "Mary <b>was</b> here & gone"}},
        {{"WALLNOTE_HTML", "wall.html"}});
  const std::string page = ReadFileBytes("wall.html");
  EXPECT_NE(page.find("Mary &lt;b&gt;was&lt;/b&gt; here &amp; gone"), std::string::npos);

  ShellRun history = RunWallnote({"--history", "5"}, kUtc);
  ASSERT_EQ(history.status, 0) << history.err;
  const std::vector<std::string> lines = Lines(history.out);
  ASSERT_EQ(lines.size(), 3u) << history.out;
  // Slot, number, date and time, author, first line.
  EXPECT_TRUE(lines[0].starts_with("5 1  ")) << lines[0];
  EXPECT_NE(lines[0].find("  THE LAKESIDE BBS  "), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("5 2  ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("  JOHN SMITH        John's words")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("5 3  ")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with("  MARY JONES        Mary <b>was</b> here & gone")) << lines[2];
  for (const std::string& line : lines) {
    EXPECT_EQ(line.substr(5, 20).find_first_not_of("0123456789-: "), std::string::npos) << line;
  }

  ShellRun shown = RunWallnote({"--show", "5", "2"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("FROM: JOHN SMITH\n"), std::string::npos) << shown.out;
  EXPECT_TRUE(shown.out.ends_with("\nJohn's words\n")) << shown.out;

  const std::string johns = ReadFileBytes("history/" + [] {
    for (const auto& e : std::filesystem::directory_iterator("history")) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("wallnote.an5.000002.")) return name;
    }
    return std::string("none");
  }());
  ShellRun restored = RunWallnote({"--restore", "5", "2"}, {{"WALLNOTE_HTML", "wall.html"}});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out, "Message 5 is version 2 again, kept as version 4.\n");
  EXPECT_EQ(restored.err, "");
  EXPECT_EQ(ReadFileBytes("wallnote.an5"), johns);
  EXPECT_TRUE(ReadFileBytes("wallnote.log").ends_with(" *** RESTORED: MESSAGE 5 VERSION 2\r\n"));
  EXPECT_NE(ReadFileBytes("wall.html").find("John&#39;s <"), std::string::npos);
  history = RunWallnote({"--history", "5"}, kUtc);
  ASSERT_EQ(Lines(history.out).size(), 4u);
  EXPECT_TRUE(Lines(history.out)[3].ends_with("  JOHN SMITH        John's words"));
}

TEST(HistoryE2eTest, AGlobalEditAndAnInitializationKeepAVersionOfEverySlot) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  WriteDropFile("sysop.def", "Alex", "Keeper", "COM1", "38400 BAUD,N,8,1", 1, 255);
  {
    DoorProcess door(CallerLine::kStdioPty, {"sysop.def"});
    EnterBoard(door, true);
    SaveMessage(door, true, '!', {"Closed for the night"});
    door.Send("i");
    door.ReadUntil("[No] " + A(13));
    door.Send("y");
    door.ReadUntil("Creating log... Done!\r\n");
    door.ReadUntil(MainPrompt(true));
    EXPECT_EQ(QuitVisit(door), 0);
  }
  ShellRun history = RunWallnote({"--history"}, kUtc);
  ASSERT_EQ(history.status, 0) << history.err;
  const std::vector<std::string> lines = Lines(history.out);
  ASSERT_EQ(lines.size(), 3u * 36) << history.out;
  const std::string ids = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t slot = 0; slot < 36; ++slot) {
    const std::string id(1, ids[slot]);
    EXPECT_TRUE(lines[3 * slot].starts_with(id + " 1  ")) << lines[3 * slot];
    EXPECT_NE(lines[3 * slot].find("  THE LAKESIDE BBS  "), std::string::npos);
    EXPECT_TRUE(lines[3 * slot + 1].starts_with(id + " 2  ")) << lines[3 * slot + 1];
    EXPECT_TRUE(lines[3 * slot + 1].ends_with("  ALEX KEEPER       Closed for the night"))
        << lines[3 * slot + 1];
    EXPECT_TRUE(lines[3 * slot + 2].starts_with(id + " 3  ")) << lines[3 * slot + 2];
    EXPECT_NE(lines[3 * slot + 2].find("  THE LAKESIDE BBS  "), std::string::npos);
  }
}

TEST(HistoryE2eTest, RetentionPastTheLimitSparesTheMessageBeforeTheRun) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig + "10\r\n2\r\n");
  Visit("John", "Smith", 10, {{'1', "one"}, {'1', "two"}, {'1', "three"}});
  ShellRun history = RunWallnote({"--history", "1"}, kUtc);
  ASSERT_EQ(history.status, 0) << history.err;
  const std::vector<std::string> lines = Lines(history.out);
  ASSERT_EQ(lines.size(), 2u) << history.out;
  // The board's own first message outlives John's run; his earlier ones go.
  EXPECT_TRUE(lines[0].starts_with("1 1  ")) << lines[0];
  EXPECT_NE(lines[0].find("THE LAKESIDE BBS"), std::string::npos) << lines[0];
  EXPECT_TRUE(lines[1].starts_with("1 4  ")) << lines[1];
  EXPECT_TRUE(lines[1].ends_with("  JOHN SMITH        three")) << lines[1];
}

TEST(HistoryE2eTest, EveryWrongCommandLineIsStatusOneWithOneLineAndWritesNothing) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  Visit("John", "Smith", 10, {{'5', "mine"}});
  const std::map<std::string, std::string> before = Snapshot();
  const std::vector<std::vector<std::string>> wrong = {
      {"--bogus"},
      {"--HISTORY"},
      {"--history", "5", "6"},
      {"--history", "!"},
      {"--show"},
      {"--show", "5", "99"},
      {"--show", "55"},
      {"--show", "5", "x"},
      {"--restore", "5"},
      {"--restore", "5", "99"},
      {"--restore", "5", "0"},
      {"--restore", "%", "1"},
      {"--restore", "5", "1", "1"},
      {"--export-html"},
      {"--export-html", "a.html", "b.html"},
      {"--help", "please"},
      {"--version", "2"},
      {"--", "DORINFO1.DEF"},
  };
  for (const std::vector<std::string>& arguments : wrong) {
    ShellRun run = RunWallnote(arguments);
    std::string what;
    for (const std::string& a : arguments) what += a + " ";
    EXPECT_EQ(run.status, 1) << what;
    EXPECT_EQ(run.out, "") << what;
    EXPECT_TRUE(run.err.starts_with("wallnote: ")) << what << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u) << what << run.err;
  }
  EXPECT_EQ(Snapshot(), before);

  // Not a board folder: nothing is made there either.
  std::filesystem::create_directory("empty");
  ASSERT_EQ(chdir("empty"), 0);
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--history"},
                                                    {"--show", "1"},
                                                    {"--restore", "1", "1"},
                                                    {"--export-html", "page.html"}}) {
    ShellRun run = RunWallnote(arguments);
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_EQ(run.err, "wallnote: no board here: this folder holds no wallnote.asn\n");
  }
  EXPECT_TRUE(std::filesystem::is_empty("."));
  ASSERT_EQ(chdir(".."), 0);

  // A file that cannot be read is status 2.
  std::filesystem::rename("history", "history.real");
  ASSERT_EQ(symlink("history.real", "history"), 0);
  ShellRun run = RunWallnote({"--history"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(HistoryE2eTest, HelpAndVersion) {
  ScopedTempDir dir;
  ShellRun version = RunWallnote({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("Wallnote 1.0r ") + WALLNOTE_BUILD_VERSION + "\n");
  ShellRun help = RunWallnote({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("wallnote --restore SLOT VERSION"), std::string::npos) << help.out;
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST(HistoryE2eTest, AWritingCommandRefusesAnotherUserEvenRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the board to another user";
  ScopedTempDir dir;
  WriteFileBytes("wallnote.cfg", kTestConfig);
  Visit("John", "Smith", 10, {{'5', "mine"}});
  ASSERT_EQ(chown("wallnote.asn", 4242, 4242), 0);
  const std::map<std::string, std::string> before = Snapshot();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--restore", "5", "1"}, {"--export-html", "wall.html"}}) {
    ShellRun run = RunWallnote(arguments);
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_NE(run.err.find("wallnote.asn belongs to "), std::string::npos) << run.err;
    EXPECT_EQ(Lines(run.err).size(), 1u);
  }
  EXPECT_EQ(Snapshot(), before);
}

// Reading needs no ownership: root lists and shows the versions of a board
// that belongs to another user and leaves nothing behind (no file, no
// folder, no lock file). A history/ of a third user is not trusted.
TEST(HistoryE2eTest, AReadingCommandWorksForAnyoneWhoCanReadEvenRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the board to another user";
  constexpr uid_t kBoardOwner = 4242;
  struct Case {
    const char* whose;
    uid_t historyOwner;
  } cases[] = {{"the board owner's history/", kBoardOwner}, {"a third user's history/", 4343}};
  struct Command {
    std::vector<std::string> arguments;
    bool readsHistory;
  } commands[] = {
      {{"--history"}, true},
      {{"--history", "5"}, true},
      {{"--show", "5", "2"}, true},
      {{"--show", "5"}, false},
  };
  auto everyName = [] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
      names.insert(entry.path().string());
    }
    return names;
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    WriteFileBytes("wallnote.cfg", kTestConfig);
    Visit("John", "Smith", 10, {{'5', "mine"}});
    for (const std::string& name : everyName()) {
      ASSERT_EQ(lchown(name.c_str(), kBoardOwner, kBoardOwner), 0) << name;
    }
    ASSERT_EQ(chown(".", kBoardOwner, kBoardOwner), 0);
    ASSERT_EQ(chown("history", c.historyOwner, c.historyOwner), 0);
    const std::map<std::string, std::string> before = Snapshot();
    const std::set<std::string> namesBefore = everyName();
    for (const Command& command : commands) {
      ShellRun run = RunWallnote(command.arguments);
      const bool trusted = c.historyOwner == kBoardOwner || !command.readsHistory;
      EXPECT_EQ(run.status, trusted ? 0 : 2) << c.whose << " " << command.arguments[0];
      if (trusted) {
        EXPECT_NE(run.out.find("mine"), std::string::npos) << c.whose << run.out;
        EXPECT_EQ(run.err, "");
      } else {
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("could not be read or written: error 75"), std::string::npos)
            << run.err;
      }
    }
    EXPECT_EQ(Snapshot(), before) << c.whose;
    EXPECT_EQ(everyName(), namesBefore) << c.whose;
  }
}

TEST(HistoryE2eTest, OnATerminalTextIsInColourAsUtf8CutToWidthAndNoControlByteReachesIt) {
  ScopedTempDir dir;
  WriteFileBytes("wallnote.asn", "A\r\n");
  WriteFileBytes("wallnote.an5", "\r\n|11HEAD |15\xCD\r\n|12red\x1b]0;owned\x07|17blue\r\n");
  DoorProcess show(CallerLine::kLocal, {"--show", "5"}, {{"LC_ALL", "C.UTF-8"}});
  const std::string shown = show.ReadToEnd();
  EXPECT_EQ(show.Wait(), 0);
  EXPECT_EQ(shown,
            "\x1b[0;95;40m\x1b[0m\r\n"
            "\x1b[0;95;40m\x1b[0;96;40mHEAD \x1b[0;97;40m\u2550\x1b[0m\r\n"
            "\x1b[0;97;40m\x1b[0;91;40mred\u2190]0;owned\u2022\x1b[0;91;44mblue\x1b[0m\r\n");
  // Without UTF-8 the bytes go as they are, and a control byte as "?".
  DoorProcess plain(CallerLine::kLocal, {"--show", "5"}, {{"LC_ALL", "C"}});
  EXPECT_NE(plain.ReadToEnd().find(
                "HEAD \x1b[0;97;40m\xCD\x1b[0m\r\n\x1b[0;97;40m\x1b[0;91;40mred?]0;owned?"),
            std::string::npos);
  EXPECT_EQ(plain.Wait(), 0);

  // A terminal that gives no size is 80 columns wide.
  std::filesystem::create_directory("history");
  WriteFileBytes("history/wallnote.an5.000001.20261222T095302Z",
                 "\r\n|11H|11FROM: |15ANN\r\n|13rule\r\n|15" + std::string(100, 'x') + "\r\n");
  DoorProcess history(CallerLine::kLocal, {"--history"}, {{"LC_ALL", "C"}, {"TZ", "UTC"}});
  EXPECT_EQ(history.ReadToEnd(), "5 1  2026-12-22 09:53:02  ANN  " + std::string(49, 'x') + "\r\n");
  EXPECT_EQ(history.Wait(), 0);
}

}  // namespace
}  // namespace wallnote
