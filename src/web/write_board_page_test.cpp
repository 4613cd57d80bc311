/*
 * Drives ReadBoardForPage and RefreshBoardPage on boards whose messages and history come from real
 * saves through ReplaceMessageFile, so the generation read back is one that saves produced. The
 * refresh tests save first, may plant a file at the page's path, then refresh and compare the
 * bytes found there. Whether a planted page is replaced depends on its generator line, set against
 * the history's generation.
 */
#include "web/write_board_page.h"

#include <gtest/gtest.h>

#include "history/keep_version.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sysop/activity_log.h"
#include "testing/board_files.h"
#include "testing/fakes.h"
#include "visit/slots.h"

namespace wallnote {
namespace {

const DateTime kNoon{2026, 12, 22, 12, 0, 0};

// Serves twice: planted as a whole page for PageGeneration to read, and searched for in the page a
// refresh wrote.
std::string GeneratorLine(std::int64_t generation) {
  return "<meta name=\"generator\" content=\"Wallnote 1.0r generation " +
         std::to_string(generation) + "\">";
}

TEST(WriteBoardPageTest, TheGenerationIsTheSumOfTheSlotsLatestVersionNumbers) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  bool tooLargeLogged = false;
  ASSERT_TRUE(ReplaceMessageFile(clock, 50, '1', StoredMessage('1', "ANN", "a"), VersionKind::kEdit,
                                 tooLargeLogged));
  ASSERT_TRUE(ReplaceMessageFile(clock, 50, '1', StoredMessage('1', "ANN", "b"), VersionKind::kEdit,
                                 tooLargeLogged));
  ASSERT_TRUE(ReplaceMessageFile(clock, 50, 'Z', StoredMessage('Z', "BOB", "z"), VersionKind::kEdit,
                                 tooLargeLogged));
  const BoardForPage board = ReadBoardForPage();
  // Slot 1 was saved twice and slot Z once, so the sum is 2 + 1 = 3.
  EXPECT_EQ(board.generation, 3);
  ASSERT_EQ(board.messages.size(), 36u);
  EXPECT_EQ(board.messages[0].file, "") << "slot 0 has no message";
  EXPECT_EQ(board.messages[1].author, "ANN");
  // The file's bytes equal those of its latest version, so ReadBoard prefers keptAt, here the
  // fixed clock's time, to the file's modification time.
  EXPECT_EQ(board.messages[1].date, UnixTimeOfUtc(kNoon)) << "dated by its latest version";
  EXPECT_EQ(board.messages[35].file, StoredMessage('Z', "BOB", "z"));
}

TEST(WriteBoardPageTest, ARefreshReplacesAPageOfAnotherGenerationOnly) {
  struct Case {
    const char* what;
    // With 0 there is no history and the generation is 0. RefreshBoardPage skips writing only for
    // a generation above 0, so even a planted GeneratorLine(0), which matches, is replaced.
    int versionsKept;
    std::string pageBefore;  // empty: no page yet
    bool replaced;
  };
  // Two saves of slot 1 leave generation 2.
  const Case cases[] = {
      {"no page yet", 50, "", true},
      {"an older generation", 50, GeneratorLine(1), true},
      {"the present generation: a later refresh wrote it", 50, GeneratorLine(2), false},
      {"a generation ahead of the history, which went back", 50, GeneratorLine(9), true},
      {"a page without a generation", 50, "<meta name=\"generator\" content=\"Wallnote\">", true},
      {"no history: every refresh writes", 0, GeneratorLine(0), true},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    bool tooLargeLogged = false;
    for (const char* body : {"one", "two"}) {
      ReplaceMessageFile(clock, c.versionsKept, '1', StoredMessage('1', "ANN", body),
                         VersionKind::kEdit, tooLargeLogged);
    }
    if (!c.pageBefore.empty()) WriteFileBytes("wall.html", c.pageBefore);
    bool notWrittenLogged = false;
    RefreshBoardPage("wall.html", clock, notWrittenLogged);
    // A page left alone because it is already at the present generation counts as written, so that
    // case must not set the flag either.
    EXPECT_FALSE(notWrittenLogged) << c.what;
    const std::string page = ReadFileBytes("wall.html");
    if (c.replaced) {
      EXPECT_NE(page.find(GeneratorLine(c.versionsKept > 0 ? 2 : 0)), std::string::npos) << c.what;
      EXPECT_NE(page.find("two"), std::string::npos) << c.what;
    } else {
      EXPECT_EQ(page, c.pageBefore) << c.what;
    }
  }
}

// WALLNOTE_HTML naming one of the board's files, or a file that is not a
// page the door wrote: nothing is written over it, and the log says so once
// however many refreshes the visit makes.
TEST(WriteBoardPageTest, ARefusedPageIsLoggedOncePerVisitAndWritesNothing) {
  for (const std::string path : {"wallnote.asn", "wallnote.an1", "history/wall.html", "index.html",
                                 "welcome.ans", "wallnote.log"}) {
    SCOPED_TRACE(path);
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    bool tooLargeLogged = false;
    ReplaceMessageFile(clock, 50, '1', StoredMessage('1', "ANN", "one"), VersionKind::kEdit,
                       tooLargeLogged);
    WriteFileBytes("wallnote.asn", "Arights\r\n");
    WriteFileBytes("index.html", "<html>the sysop's</html>\n");
    WriteFileBytes("welcome.ans", "hello\r\n");
    // An empty string also stands for a path with no file, as with history/wall.html.
    const std::string before = PathExists(path) ? ReadFileBytes(path) : "";
    bool notWrittenLogged = false;
    RefreshBoardPage(path, clock, notWrittenLogged);
    // The first call sets notWrittenLogged, so this one returns before TryWriteLog; a second line
    // would break the exact comparison below.
    RefreshBoardPage(path, clock, notWrittenLogged);
    EXPECT_TRUE(notWrittenLogged);
    const std::string logged = FormatLogLine(kNoon, "*** PAGE NOT WRITTEN: " + path) + "\r\n";
    // Here the refused path is the log itself, so it does change: it must hold the one line about
    // the refusal and nothing else.
    if (path == "wallnote.log") {
      EXPECT_EQ(ReadFileBytes(path), logged);
    } else {
      EXPECT_EQ(PathExists(path) ? ReadFileBytes(path) : "", before);
      EXPECT_EQ(ReadFileBytes("wallnote.log"), logged);
    }
  }
}

}  // namespace
}  // namespace wallnote
