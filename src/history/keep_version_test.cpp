#include "history/keep_version.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>

#include "history/history_folder.h"
#include "platform/clock.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

const DateTime kNoon{2026, 12, 22, 12, 0, 0};

std::string Message(const std::string& author, const std::string& body) {
  return "\r\n|11WALLNOTE 1.0R MESSAGE |155 |11FROM: |15" + author + "\r\n|13rule\r\n" + body +
         "\r\n";
}

// Writes the slot's message file the way a save does and keeps it.
bool Save(FixedClock& clock, int kept, char slot, const std::string& bytes) {
  MessageWrite write = BeforeMessageWrite(slot);
  WriteFileBytes(std::string("wallnote.an") + slot, bytes);
  return KeepVersion(clock, kept, write, bytes);
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kHistoryFolder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeepVersionTest, KeepsEachWriteByteForByteNamedBySlotNumberAndTime) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '5', Message("ANN", "one")));
  clock.Set(DateTime{2026, 12, 22, 12, 0, 7});
  ASSERT_TRUE(Save(clock, 50, '5', Message("BOB", "two")));
  ASSERT_TRUE(Save(clock, 50, 'Z', Message("BOB", "zed")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"wallnote.an5.000001.20261222T120000Z",
                                               "wallnote.an5.000002.20261222T120007Z",
                                               "wallnote.anZ.000001.20261222T120007Z"}));
  EXPECT_EQ(ReadFileBytes("history/wallnote.an5.000002.20261222T120007Z"), Message("BOB", "two"));
  struct stat info {};
  ASSERT_EQ(::stat(kHistoryFolder, &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  EXPECT_EQ(ReadFileBytes("wallnote.log"), "<missing wallnote.log>");
}

TEST(KeepVersionTest, AMessageFromBeforeTheHistoryIsKeptFirstDatedByItsFile) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  const std::string old = Message("OLD TIMER", "from the old days");
  WriteFileBytes("wallnote.an7", old);
  const timeval stamp[2] = {{UnixTimeOfUtc(DateTime{1999, 1, 2, 3, 4, 5}), 0},
                            {UnixTimeOfUtc(DateTime{1999, 1, 2, 3, 4, 5}), 0}};
  ASSERT_EQ(::utimes("wallnote.an7", stamp), 0);
  ASSERT_TRUE(Save(clock, 50, '7', Message("ANN", "new")));
  // The current content already has a copy now: it is not kept twice.
  ASSERT_TRUE(Save(clock, 50, '7', Message("ANN", "newer")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"wallnote.an7.000001.19990102T030405Z",
                                               "wallnote.an7.000002.20261222T120000Z",
                                               "wallnote.an7.000003.20261222T120000Z"}));
  EXPECT_EQ(ReadFileBytes("history/wallnote.an7.000001.19990102T030405Z"), old);
}

TEST(KeepVersionTest, RetentionDropsTheOldestAndNumbersAreNeverReused) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 3, '1', Message("ANN", "good")));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Save(clock, 3, '1', Message("VANDAL", "bad")));
  // Ann's message survives the vandal's run; the oldest of the vandal's go.
  EXPECT_EQ(Names(), (std::vector<std::string>{"wallnote.an1.000001.20261222T120000Z",
                                               "wallnote.an1.000004.20261222T120000Z",
                                               "wallnote.an1.000005.20261222T120000Z"}));
  ASSERT_TRUE(Save(clock, 3, '1', Message("ANN", "back")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"wallnote.an1.000004.20261222T120000Z",
                                               "wallnote.an1.000005.20261222T120000Z",
                                               "wallnote.an1.000006.20261222T120000Z"}));
}

TEST(KeepVersionTest, NoneKeptLeavesNoHistory) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 0, '1', Message("ANN", "x")));
  EXPECT_FALSE(std::filesystem::exists(kHistoryFolder));
}

TEST(KeepVersionTest, AFolderThatIsNoRealDirectoryOfOursIsNotUsedAndTheLogSaysSo) {
  struct Case {
    const char* what;
    void (*prepare)();
  };
  const Case cases[] = {
      {"symlink to a folder",
       [] {
         ::mkdir("elsewhere", 0700);
         ::symlink("elsewhere", kHistoryFolder);
       }},
      {"a regular file", [] { WriteFileBytes(kHistoryFolder, "x"); }},
      {"another user's folder",
       [] {
         ::mkdir(kHistoryFolder, 0700);
         if (::geteuid() == 0) (void)::chown(kHistoryFolder, 4242, 4242);
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    c.prepare();
    const std::string bytes = Message("ANN", "x");
    EXPECT_FALSE(Save(clock, 50, 'Q', bytes)) << c.what;
    EXPECT_EQ(ReadFileBytes("wallnote.anQ"), bytes) << c.what;
    EXPECT_EQ(ReadFileBytes("wallnote.log"),
              "12-22-2026 @ 12:00:00 *** HISTORY NOT KEPT: MESSAGE Q\r\n")
        << c.what;
    if (std::filesystem::is_directory("elsewhere")) {
      EXPECT_TRUE(std::filesystem::is_empty("elsewhere")) << c.what;
    }
  }
}

TEST(KeepVersionTest, InAGroupSharedFolderHistoryBelongsToTheGroup) {
  ScopedTempDir dir;
  ASSERT_EQ(::chmod(".", 02770), 0);
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '3', Message("ANN", "x")));
  struct stat board {
  }, folder{}, version{};
  ASSERT_EQ(::stat(".", &board), 0);
  ASSERT_EQ(::stat(kHistoryFolder, &folder), 0);
  ASSERT_EQ(::stat(("history/" + Names()[0]).c_str(), &version), 0);
  EXPECT_EQ(folder.st_mode & 07777, 02770u);
  EXPECT_EQ(folder.st_gid, board.st_gid);
  EXPECT_EQ(version.st_mode & 07777, 0660u);
  EXPECT_EQ(version.st_gid, board.st_gid);
}

}  // namespace
}  // namespace wallnote
