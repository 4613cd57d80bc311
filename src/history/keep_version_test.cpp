/*
 * Runs saves against real files in a temporary folder under a fixed clock, then compares what they
 * leave behind: the names in history/, the index byte for byte, the message file and the log. Most
 * saves go through a helper that follows the order production code needs: read the old message,
 * write the new one, then keep the version. The expected values therefore depend on fixed times,
 * on message sizes worked out from the same builder, and on numbers that rise with each kept
 * version. Several tests spoil the index or the version files between two saves and check what the
 * next save makes of them. Group sharing, retention and a prepared save dropped without its commit
 * are covered too.
 */
#include "history/keep_version.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "history/history_folder.h"
#include "history/slot_index.h"
#include "platform/clock.h"
#include "testing/fakes.h"

namespace wallnote {
namespace {

// Appears as 20261222T120000Z in version names and index lines, and as 12-22-2026 @ 12:00:00 in
// the log. The clock stands still unless a test sets it, so versions saved in a row share this
// time and differ by their number.
const DateTime kNoon{2026, 12, 22, 12, 0, 0};

// The author after FROM: is what the index lines are expected to name. The rest has a fixed
// length, so two messages whose authors and bodies are equally long have the same size: ANN with
// "one" and BOB with "two" do.
std::string Message(const std::string& author, const std::string& body) {
  return "\r\n|11WALLNOTE 1.0R MESSAGE |155 |11FROM: |15" + author + "\r\n|13rule\r\n" + body +
         "\r\n";
}

// Writes the slot's message file the way a save does and keeps it, in a
// visit of its own unless tooLargeLogged is a visit's.
bool Save(FixedClock& clock, int kept, char slot, const std::string& bytes,
          VersionKind kind = VersionKind::kEdit, bool* tooLargeLogged = nullptr) {
  // Must run before the file is written. Read afterwards, the prior bytes would be the new ones,
  // which the history does not hold yet, and the save would keep them twice: once as unknown and
  // once with its kind.
  MessageWrite write = BeforeMessageWrite(slot);
  WriteFileBytes(std::string("wallnote.an") + slot, bytes);
  bool logged = false;
  return KeepVersion(clock, kept, write, bytes, kind,
                     tooLargeLogged != nullptr ? *tooLargeLogged : logged);
}

// The first line of an index as a save leaves it.
std::string Header(std::int64_t versions, std::int64_t gone, std::int64_t newest,
                   std::int64_t spared) {
  // The order is versions standing, lines marked gone, the newest number, then the number
  // retention spares, 0 for none. In the indexes expected here the spared one is the newest
  // version whose author is not the newest version's: ANN then BOB gives 2, 0, 2, 1, while ANN
  // alone gives spared 0.
  return FormatIndexHeader({versions, gone, newest, spared});
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kHistoryFolder)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator promises no order. Sorted, the index files come before the versions, and
  // the zero-padded numbers put one slot's versions in the order of their numbers.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(KeepVersionTest, KeepsEachWriteByteForByteNamedBySlotNumberAndTime) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '5', Message("ANN", "one")));
  // Seven seconds on, so the second name must end in 120007Z: a version carries the time of its
  // own save.
  clock.Set(DateTime{2026, 12, 22, 12, 0, 7});
  ASSERT_TRUE(Save(clock, 50, '5', Message("BOB", "two")));
  ASSERT_TRUE(Save(clock, 50, 'Z', Message("BOB", "zed")));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"index.5", "index.Z", "wallnote.an5.000001.20261222T120000Z",
                                      "wallnote.an5.000002.20261222T120007Z",
                                      "wallnote.anZ.000001.20261222T120007Z"}));
  // One size serves both lines, since the two messages have equally long authors and bodies.
  const std::string size = std::to_string(Message("BOB", "two").size());
  EXPECT_EQ(ReadFileBytes("history/index.5"), Header(2, 0, 2, 1) + "5 1 20261222T120000Z " + size +
                                                  " edit ANN\n"
                                                  "5 2 20261222T120007Z " +
                                                  size + " edit BOB\n");
  EXPECT_EQ(ReadFileBytes("history/wallnote.an5.000002.20261222T120007Z"), Message("BOB", "two"));
  struct stat info {};
  ASSERT_EQ(::stat(kHistoryFolder, &info), 0);
  // The temporary board folder has no set-group-ID bit, so the history folder is made for its
  // owner alone.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  // ReadFileBytes gives this text for a file that is not there: saves that succeed log nothing.
  EXPECT_EQ(ReadFileBytes("wallnote.log"), "<missing wallnote.log>");
}

// With no history yet, the first save finds no version equal to the old message and keeps that as
// number 1, of unknown kind, before its own as number 2. The second save finds the message equal
// to version 2 and adds number 3 alone.
TEST(KeepVersionTest, AMessageFromBeforeTheHistoryIsKeptFirstDatedByItsFile) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  const std::string old = Message("OLD TIMER", "from the old days");
  WriteFileBytes("wallnote.an7", old);
  const timeval stamp[2] = {{UnixTimeOfUtc(DateTime{1999, 1, 2, 3, 4, 5}), 0},
                            {UnixTimeOfUtc(DateTime{1999, 1, 2, 3, 4, 5}), 0}};
  // The modification time becomes the date in the kept version's name, so it is set before the
  // save reads the file: 1999-01-02 03:04:05 gives 19990102T030405Z.
  ASSERT_EQ(::utimes("wallnote.an7", stamp), 0);
  ASSERT_TRUE(Save(clock, 50, '7', Message("ANN", "new")));
  // The current content already has a copy now: it is not kept twice.
  ASSERT_TRUE(Save(clock, 50, '7', Message("ANN", "newer")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.7", "wallnote.an7.000001.19990102T030405Z",
                                               "wallnote.an7.000002.20261222T120000Z",
                                               "wallnote.an7.000003.20261222T120000Z"}));
  EXPECT_EQ(ReadFileBytes("history/wallnote.an7.000001.19990102T030405Z"), old);
  auto size = [](const std::string& body) { return std::to_string(Message("ANN", body).size()); };
  EXPECT_EQ(ReadFileBytes("history/index.7"),
            Header(3, 0, 3, 1) + "7 1 19990102T030405Z " + std::to_string(old.size()) +
                " unknown OLD TIMER\n" + "7 2 20261222T120000Z " + size("new") + " edit ANN\n" +
                "7 3 20261222T120000Z " + size("newer") + " edit ANN\n");
}

// With three kept, the fourth save drops version 2 and the fifth drops 3, because version 1 is the
// newest by another author than the vandal and is spared. That leaves 1, 4 and 5.
TEST(KeepVersionTest, RetentionDropsTheOldestAndNumbersAreNeverReused) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 3, '1', Message("ANN", "good")));
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Save(clock, 3, '1', Message("VANDAL", "bad")));
  // Ann's message survives the vandal's run; the oldest of the vandal's go.
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.1", "wallnote.an1.000001.20261222T120000Z",
                                               "wallnote.an1.000004.20261222T120000Z",
                                               "wallnote.an1.000005.20261222T120000Z"}));
  // Now the newest author is ANN, so the spared version is the vandal's number 5 and number 1 is
  // free to go as the oldest. The new version is 6, one past the highest, although 2 and 3 are
  // free.
  ASSERT_TRUE(Save(clock, 3, '1', Message("ANN", "back")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.1", "wallnote.an1.000004.20261222T120000Z",
                                               "wallnote.an1.000005.20261222T120000Z",
                                               "wallnote.an1.000006.20261222T120000Z"}));
}

TEST(KeepVersionTest, ASaveMarksTheLinesOfTheVersionsThatGoAndWritesTheIndexWholeOnceManyAre) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  // Leaves out the line's first character, which the expectations put in front: the slot id for a
  // version that stands, or a dash for one marked gone.
  const auto line = [](int number, const char* author) {
    return " " + std::to_string(number) + " 20261222T120000Z " +
           std::to_string(Message(author, "x").size()) + " edit " + author + "\n";
  };
  ASSERT_TRUE(Save(clock, 2, '3', Message("ANN", "x")));
  ASSERT_TRUE(Save(clock, 2, '3', Message("BOB", "x")));
  ASSERT_TRUE(Save(clock, 2, '3', Message("CAL", "x")));
  // Three saves with two kept: version 1 goes, and its line stays in place with the slot id turned
  // into a dash. Two versions stand, one line is gone, the newest is 3 and BOB's 2 is spared.
  EXPECT_EQ(ReadFileBytes("history/index.3"), Header(2, 1, 3, 2) + "-" + line(1, "ANN") + "3" +
                                                  line(2, "BOB") + "3" + line(3, "CAL"));
  // With one version kept, every save after the first makes a line gone:
  // 64 gone lines stay, and the save that would make the 65th writes the
  // index whole.
  std::string index;
  for (int n = 1; n <= 65; ++n) {
    // The same bytes are saved again and again, and each save still makes a version. With ANN as
    // the sole author nothing is spared, so save n drops version n - 1.
    ASSERT_TRUE(Save(clock, 1, '9', Message("ANN", "x")));
    if (n < 65) index += "-" + line(n, "ANN");
  }
  EXPECT_EQ(ReadFileBytes("history/index.9"), Header(1, 64, 65, 0) + index + "9" + line(65, "ANN"));
  // The index holds 64 gone lines and this save would add one, and 65 is past kMostGoneLines.
  // Written whole, the index loses its gone lines, but numbering goes on at 66.
  ASSERT_TRUE(Save(clock, 1, '9', Message("ANN", "x")));
  EXPECT_EQ(ReadFileBytes("history/index.9"), Header(1, 0, 66, 0) + "9" + line(66, "ANN"));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"index.3", "index.9", "wallnote.an3.000002.20261222T120000Z",
                                      "wallnote.an3.000003.20261222T120000Z",
                                      "wallnote.an9.000066.20261222T120000Z"}));
}

// A limit of 0 returns true before the folder is opened, so the save counts as a success and
// history/ is not even created.
TEST(KeepVersionTest, NoneKeptLeavesNoHistory) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 0, '1', Message("ANN", "x")));
  EXPECT_FALSE(std::filesystem::exists(kHistoryFolder));
}

TEST(KeepVersionTest, AFolderThatIsNoRealDirectoryOfOursIsNotUsedAndTheLogSaysSo) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as these lambdas capture nothing. They use relative
    // paths, so each must run after its temporary folder has been made.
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
         // Giving a folder to another user takes root, which is why the loop below skips this case
         // for anyone else.
         if (::geteuid() == 0) (void)::chown(kHistoryFolder, 4242, 4242);
       }},
  };
  for (const Case& c : cases) {
    if (std::string(c.what) == "another user's folder" && ::geteuid() != 0) continue;
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    c.prepare();
    const std::string bytes = Message("ANN", "x");
    // HistoryFolder::Open throws FatalError for such a folder, and KeepVersion turns that into a
    // false result and one log line. The message itself must be in place all the same.
    EXPECT_FALSE(Save(clock, 50, 'Q', bytes)) << c.what;
    EXPECT_EQ(ReadFileBytes("wallnote.anQ"), bytes) << c.what;
    EXPECT_EQ(ReadFileBytes("wallnote.log"),
              "12-22-2026 @ 12:00:00 *** HISTORY NOT KEPT: MESSAGE Q\r\n")
        << c.what;
    // True in the symlink case alone, as no other case makes this folder. It must be empty:
    // nothing was written through the link.
    if (std::filesystem::is_directory("elsewhere")) {
      EXPECT_TRUE(std::filesystem::is_empty("elsewhere")) << c.what;
    }
  }
}

TEST(KeepVersionTest, InAGroupSharedFolderHistoryBelongsToTheGroup) {
  ScopedTempDir dir;
  // Set before the first save, because that save creates history/ and picks its mode by the board
  // folder's set-group-ID bit: 2770 with the board's group, not 0700.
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

// A version put in history/ the way a release without the index left it.
void WriteOldVersion(char slot, int number, const std::string& bytes) {
  // Writes the version file alone and adds no line to the index, so a save learns of it only by
  // listing history/.
  WriteFileBytes("history/" + FormatVersionName({slot, number, UnixTimeOfUtc(kNoon)}), bytes);
}

TEST(KeepVersionTest, AnIndexThatCannotBeTrustedIsRebuiltFromTheVersionFiles) {
  // After two saves of slot 4, by ANN (a bytes) and BOB (b bytes), the
  // index or the files are spoilt, and BOB saves the same message again.
  const std::string a = std::to_string(Message("ANN", "one").size());
  const std::string b = std::to_string(Message("BOB", "two").size());
  // The path of version 2, the newest after the two saves. Cases that damage that file share it.
  const std::string second = "history/" + FormatVersionName({'4', 2, UnixTimeOfUtc(kNoon)});
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string index;  // after the third save
  };
  // In the two cases that change version 2's file, it no longer holds the current message. The
  // save then keeps that message as number 3, of unknown kind, and its own version as 4. Version 2
  // is listed with its new size and no author, so it differs from BOB and is the spared one: 4, 0,
  // 4, 2. In the other cases version 2 still matches the message, and one version is added.
  const Case cases[] = {
      {"a board from before the index: what it cannot know is unknown",
       [] { ::unlink("history/index.4"); },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " unknown ANN\n4 2 20261222T120000Z " +
           b + " unknown BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"a writer killed after the index, before its version's rename",
       [] {
         // Adds a line for a version 3 that has no file. The rebuilt index drops it and gives
         // number 3 to the real save, while the kinds of versions 1 and 2 are carried over from
         // the old lines.
         WriteFileBytes("history/index.4",
                        ReadFileBytes("history/index.4") + "4 3 20261222T120000Z 10 edit GONE\n");
       },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " edit ANN\n4 2 20261222T120000Z " + b +
           " edit BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"the newest version cut short: the message is kept again before the save",
       [&] { WriteFileBytes(second, ReadFileBytes(second).substr(0, 9)); },
       Header(4, 0, 4, 2) + "4 1 20261222T120000Z " + a +
           " edit ANN\n4 2 20261222T120000Z 9 unknown\n" + "4 3 20261222T120000Z " + b +
           " unknown BOB\n4 4 20261222T120000Z " + b + " edit BOB\n"},
      {"a writer killed part way through the lines it adds",
       [] {
         // The added line breaks off inside its time and has no LF. It must leave no trace, and
         // the whole lines before it keep their kinds.
         WriteFileBytes("history/index.4", ReadFileBytes("history/index.4") + "4 3 20261222T12");
       },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " edit ANN\n4 2 20261222T120000Z " + b +
           " edit BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"the newest version's line marked gone",
       [] {
         const std::string index = ReadFileBytes("history/index.4");
         // Adding 1 to the match steps past the LF to the line's first character, and adding 2
         // resumes after it, so just the slot id of version 2 becomes a dash. The file is still
         // there, so the version comes back, but its kind is then unknown.
         WriteFileBytes("history/index.4", index.substr(0, index.find("\n4 2") + 1) + "-" +
                                               index.substr(index.find("\n4 2") + 2));
       },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " edit ANN\n4 2 20261222T120000Z " + b +
           " unknown BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"a header that is none: the lines are counted and the index written whole",
       [] {
         const std::string index = ReadFileBytes("history/index.4");
         // The numbers are the right ones for two versions, but not in a header's form. The old
         // header's last byte, its LF, is kept, so the version lines are untouched and their kinds
         // survive.
         WriteFileBytes("history/index.4", "# 2 0 2 1" + index.substr(kIndexHeaderSize - 1));
       },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " edit ANN\n4 2 20261222T120000Z " + b +
           " edit BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"an index that is no index", [] { WriteFileBytes("history/index.4", "junk\n"); },
       Header(3, 0, 3, 1) + "4 1 20261222T120000Z " + a + " unknown ANN\n4 2 20261222T120000Z " +
           b + " unknown BOB\n4 3 20261222T120000Z " + b + " edit BOB\n"},
      {"the newest version grown past 1 MiB by hand: never read, it has no author",
       [&] { ASSERT_EQ(::truncate(second.c_str(), std::int64_t{4} << 30), 0); },
       Header(4, 0, 4, 2) + "4 1 20261222T120000Z " + a +
           " edit ANN\n4 2 20261222T120000Z 4294967296 unknown\n" + "4 3 20261222T120000Z " + b +
           " unknown BOB\n4 4 20261222T120000Z " + b + " edit BOB\n"},
      {"a FIFO and a link at the next names, and no index: no versions, and not replaced",
       [] {
         ::unlink("history/index.4");
         // This and the link below take numbers 3 and 4 with the very time the save will use.
         // Neither counts as a version, so the save first wants 3, finds both names taken and ends
         // at 5.
         ASSERT_EQ(::mkfifo("history/wallnote.an4.000003.20261222T120000Z", 0600), 0);
         ASSERT_EQ(::symlink("../wallnote.asn", "history/wallnote.an4.000004.20261222T120000Z"), 0);
       },
       Header(3, 0, 5, 1) + "4 1 20261222T120000Z " + a + " unknown ANN\n4 2 20261222T120000Z " +
           b + " unknown BOB\n4 5 20261222T120000Z " + b + " edit BOB\n"},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    ASSERT_TRUE(Save(clock, 50, '4', Message("ANN", "one")));
    ASSERT_TRUE(Save(clock, 50, '4', Message("BOB", "two")));
    c.spoil();
    const timeval noon[2] = {{UnixTimeOfUtc(kNoon), 0}, {UnixTimeOfUtc(kNoon), 0}};
    // In the cases where the message is kept again, its version is dated by this file's
    // modification time. Without a fixed time the expected index lines would not match.
    ASSERT_EQ(::utimes("wallnote.an4", noon), 0);
    ASSERT_TRUE(Save(clock, 50, '4', Message("BOB", "two"))) << c.what;
    EXPECT_EQ(ReadFileBytes("history/index.4"), c.index) << c.what;
  }
}

// The log names a version too large to read once a visit, however many of
// its saves come upon it.
TEST(KeepVersionTest, AVersionTooLargeToReadIsLoggedOnceAVisit) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '4', Message("ANN", "one")));
  const std::string first = "history/" + FormatVersionName({'4', 1, UnixTimeOfUtc(kNoon)});
  // One byte past the limit, 1048577, is the smallest size that TooLargeToRead refuses.
  ASSERT_EQ(::truncate(first.c_str(), kMostVersionBytes + 1), 0);
  // Each round starts with a fresh false, which stands for a new visit. Both saves inside share it
  // through the pointer: the first logs and sets it, the second finds it set and stays silent.
  for (bool visitLogged : {false, false}) {
    for (const char* body : {"two", "three"}) {
      // Without its index, each save lists the slot's versions again.
      ::unlink("history/index.4");
      ASSERT_TRUE(Save(clock, 50, '4', Message("BOB", body), VersionKind::kEdit, &visitLogged));
    }
  }
  const std::string line = "12-22-2026 @ 12:00:00 *** VERSION TOO LARGE: MESSAGE 4 VERSION 1\r\n";
  EXPECT_EQ(ReadFileBytes("wallnote.log"), line + line) << "one line in each of two visits";
  // The oversized version is reported but neither removed nor cut.
  EXPECT_EQ(std::filesystem::file_size(first), kMostVersionBytes + 1);
}

TEST(KeepVersionTest, VersionsMadeBehindTheIndexAreSeenWhenTheMessageIsNotTheNewest) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '8', Message("ANN", "one")));
  // An older release on another node saves twice, without the index.
  WriteOldVersion('8', 2, Message("OLD", "two"));
  WriteOldVersion('8', 3, Message("OLD", "three"));
  // The message now equals version 3, while the index knows version 1 alone. That mismatch makes
  // the save list history/ again. It finds the copy in version 3, so it keeps no second one and
  // numbers its own version 4.
  WriteFileBytes("wallnote.an8", Message("OLD", "three"));
  ASSERT_TRUE(Save(clock, 50, '8', Message("ANN", "four")));
  const auto size = [](const char* who, const char* body) {
    return std::to_string(Message(who, body).size());
  };
  // Version 1 keeps the kind its index line gave. Versions 2 and 3 had no line, so their authors
  // come from their files and their kind is unknown.
  EXPECT_EQ(ReadFileBytes("history/index.8"),
            Header(4, 0, 4, 3) + "8 1 20261222T120000Z " + size("ANN", "one") + " edit ANN\n" +
                "8 2 20261222T120000Z " + size("OLD", "two") + " unknown OLD\n" +
                "8 3 20261222T120000Z " + size("OLD", "three") + " unknown OLD\n" +
                "8 4 20261222T120000Z " + size("ANN", "four") + " edit ANN\n");
}

// A message changed by hand is kept before the save's own version; when a
// file of another writer holds the name it would take, it moves up, and the
// save's version goes above it, so numbers keep the order of keeping.
TEST(KeepVersionTest, AVersionMovedPastATakenNameTakesTheNextOnesUpToo) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '4', Message("ANN", "one")));
  const std::string byHand = Message("SYSOP", "by hand");
  WriteFileBytes("wallnote.an4", byHand);
  const DateTime handTime{2026, 12, 22, 12, 0, 3};
  const timeval stamp[2] = {{UnixTimeOfUtc(handTime), 0}, {UnixTimeOfUtc(handTime), 0}};
  // Fixes the time in the name the hand-made message will get, so that exactly that name can be
  // taken beforehand.
  ASSERT_EQ(::utimes("wallnote.an4", stamp), 0);
  const std::string taken = FormatVersionName({'4', 2, UnixTimeOfUtc(handTime)});
  // The save wants number 2 for the hand-made message and 3 for its own. With 2 taken, the first
  // moves to 3, and the second must then be at least 3 + 1 = 4.
  ASSERT_EQ(::mkfifo(("history/" + taken).c_str(), 0600), 0);
  // The different second matters: the two versions' names would differ even with the same number
  // 3, so a taken name alone would not push the save's version up to 4.
  clock.Set(DateTime{2026, 12, 22, 12, 0, 7});
  ASSERT_TRUE(Save(clock, 50, '4', Message("BOB", "two")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.4", "wallnote.an4.000001.20261222T120000Z",
                                               taken, "wallnote.an4.000003.20261222T120003Z",
                                               "wallnote.an4.000004.20261222T120007Z"}));
  EXPECT_EQ(ReadFileBytes("history/wallnote.an4.000003.20261222T120003Z"), byHand);
  const auto size = [](const std::string& bytes) { return std::to_string(bytes.size()); };
  // The index was first written with numbers 2 and 3, then written again once the versions had
  // moved. It has no line for the FIFO's number 2, and its newest number is 4.
  EXPECT_EQ(ReadFileBytes("history/index.4"),
            Header(3, 0, 4, 3) + "4 1 20261222T120000Z " + size(Message("ANN", "one")) +
                " edit ANN\n" + "4 3 20261222T120003Z " + size(byHand) + " unknown SYSOP\n" +
                "4 4 20261222T120007Z " + size(Message("BOB", "two")) + " edit BOB\n");
}

TEST(KeepVersionTest, ATrustedIndexIsAllASaveReadsOfTheSlotsHistory) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 2, '2', Message("ANN", "good")));
  ASSERT_TRUE(Save(clock, 2, '2', Message("VANDAL", "bad")));
  // The first version now names another author in its file; the index's
  // word stands, so retention still spares Ann's message from the vandal.
  const std::string first = "history/" + FormatVersionName({'2', 1, UnixTimeOfUtc(kNoon)});
  const std::string bytes = ReadFileBytes(first);
  // The longer author adds three bytes, so the text is cut back to the old length. The file keeps
  // the size the index gives, and only its content disagrees.
  WriteFileBytes(first, Message("VANDAL", "good").substr(0, bytes.size()));
  ASSERT_EQ(ReadFileBytes(first).size(), bytes.size());
  // Going by the index, version 1 is ANN's and is spared, so 2 is dropped. Going by the files, all
  // three would be the vandal's and version 1 would go instead.
  ASSERT_TRUE(Save(clock, 2, '2', Message("VANDAL", "worse")));
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.2", "wallnote.an2.000001.20261222T120000Z",
                                               "wallnote.an2.000003.20261222T120000Z"}));
}

TEST(KeepVersionTest, VersionsAreWrittenInTheBoardFolderAndNoTemporaryFileIsLeft) {
  ScopedTempDir dir;
  FixedClock clock(kNoon);
  ASSERT_TRUE(Save(clock, 50, '6', Message("ANN", "one")));
  std::vector<std::string> board;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    board.push_back(entry.path().filename().string());
  }
  std::sort(board.begin(), board.end());
  // The version's bytes were first written to a temporary file here and then renamed into
  // history/. Nothing but the history folder and the message may remain.
  EXPECT_EQ(board, (std::vector<std::string>{"history", "wallnote.an6"}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"index.6", "wallnote.an6.000001.20261222T120000Z"}));
}

TEST(KeepVersionTest, APreparedMessageIsPutInPlaceByItsCommitOnlyAndLeavesNothingOtherwise) {
  for (const bool commit : {true, false}) {
    ScopedTempDir dir;
    FixedClock clock(kNoon);
    ASSERT_TRUE(Save(clock, 50, '9', Message("ANN", "before")));
    {
      // The inner block ends the object's life before the folder is listed, so without a commit
      // its destructor has already removed both temporary files.
      PreparedMessage prepared('9', Message("BOB", "after"), 50);
      // Nothing is in place before the commit: the folder holds the
      // temporary files only.
      EXPECT_EQ(ReadFileBytes("wallnote.an9"), Message("ANN", "before"));
      if (commit) {
        bool tooLargeLogged = false;
        // Commit reads the old message before its rename. That message equals version 1, so just
        // BOB's version is added.
        EXPECT_TRUE(prepared.Commit(clock, VersionKind::kEdit, tooLargeLogged));
      }
    }
    std::vector<std::string> board;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      board.push_back(entry.path().filename().string());
    }
    std::sort(board.begin(), board.end());
    EXPECT_EQ(board, (std::vector<std::string>{"history", "wallnote.an9"})) << commit;
    EXPECT_EQ(ReadFileBytes("wallnote.an9"),
              Message(commit ? "BOB" : "ANN", commit ? "after" : "before"));
    const std::string size = std::to_string(Message("ANN", "before").size());
    const std::string line1 = "9 1 20261222T120000Z " + size + " edit ANN\n";
    const std::string line2 =
        "9 2 20261222T120000Z " + std::to_string(Message("BOB", "after").size()) + " edit BOB\n";
    EXPECT_EQ(ReadFileBytes("history/index.9"),
              commit ? Header(2, 0, 2, 1) + line1 + line2 : Header(1, 0, 1, 0) + line1)
        << commit;
    // The index and two versions after a commit, the index and one version without it.
    EXPECT_EQ(Names().size(), commit ? 3u : 2u) << commit;
  }
}

}  // namespace
}  // namespace wallnote
