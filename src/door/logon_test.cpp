/*
 * Runs RunLogon on boards in different states and compares the exact bytes sent to the caller and
 * the files left behind. The folder is prepared first, then the door is made and a key is queued
 * for the title screen. The cases run from an empty folder through boards that are partly there to
 * one whose assignment file cannot be read, and then cover what owners and the sysop are told.
 * OwnedSlots is also checked on its own.
 */
#include "door/logon.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

#include "platform/failures.h"
#include "testing/board_files.h"
#include "testing/door_fixture.h"

namespace wallnote {
namespace {

// The 33 blanks centre the 13 characters of the title on 80 columns: (80 - 13) / 2, rounded down.
const std::string kTitle =
    kAnsiClear + Ansi(12, 0) + std::string(33, ' ') + "Wallnote 1.0r\r\n\r\n";
const std::string kPressKey = Ansi(15, 0) + "Press any key to continue...";

TEST(LogonTest, EmptyFolderCreatesTheBoard) {
  DoorTest t;
  t.MakeDoor();
  // Answers "Press any key to continue..."; a logon that gets as far as the title screen waits
  // there for it.
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  EXPECT_EQ(t.Sent(),
            "\r\nInitializing files...\r\n"
            "\r\nCreating assigment file... Done!\r\n"
            "Reading new message file...\r\n"
            "Creating messages... Done!\r\n\r\n"
            "Creating log... Done!\r\n"
            "\r\n"
            "Reading assignment file...\r\n" +
                kTitle + kPressKey + kAnsiClear);
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), AllAnyone());
  EXPECT_EQ(ReadFileBytes("wallnote.log"),
            kFixedStamp + "*** NEW LOG CREATED\r\n" + kFixedStamp + "**** ENTERED: JOHN SMITH\r\n");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    (void)entry;
    ++files;
  }
  // An exact count also shows that no temporary file of the creation stays behind.
  EXPECT_EQ(files, 40) << "36 messages, wallnote.asn, wallnote.log, wallnote.lck and history/";
  int versions = 0;
  int indexes = 0;
  for (const auto& entry : std::filesystem::directory_iterator("history")) {
    const std::string name = entry.path().filename().string();
    const std::string bytes = ReadFileBytes("history/" + name);
    if (name.starts_with("index.")) {
      // What follows the six characters of "index." is the slot's id, so "index.3" belongs to
      // wallnote.an3. The size in the index row must be that of the message file.
      const std::string message = ReadFileBytes("wallnote.an" + name.substr(6));
      EXPECT_EQ(bytes, "# 000000000000001 000000000000000 000000000000001 000000000000000\n" +
                           name.substr(6) + " 1 19931105T211502Z " +
                           std::to_string(message.size()) + " creation THE LAKESIDE BBS\n");
      ++indexes;
      continue;
    }
    // A version's name starts with the 12 characters of its message file's name, such as
    // "wallnote.an3", and right after creation both hold the same bytes.
    EXPECT_EQ(bytes, ReadFileBytes(name.substr(0, 12))) << name;
    ++versions;
  }
  EXPECT_EQ(versions, 36) << "the first version of every message";
  EXPECT_EQ(indexes, 36) << "and each slot's index naming it";
}

TEST(LogonTest, ExistingBoardIsOnlyRead) {
  DoorTest t;
  WriteFileBytes("wallnote.asn", AllAnyone());
  for (char id : kSlotIds) WriteFileBytes(MessageFileName(id), "old\r\n");
  WriteFileBytes("welcome.asc", "Hello plain\r\n");
  t.MakeDoor();
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  EXPECT_EQ(t.Sent(), "Reading assignment file...\r\n" + kTitle + kPressKey + kAnsiClear)
      << "only one welcome file: none shown, nothing created";
  for (char id : kSlotIds) EXPECT_EQ(ReadFileBytes(MessageFileName(id)), "old\r\n") << id;
}

TEST(LogonTest, MessageFilesMissingBesideAnAssignmentFileAreWrittenInTheInitialForm) {
  DoorTest t;
  WriteFileBytes("wallnote.asn", AllAnyone());
  WriteFileBytes("wallnote.an3", "kept\r\n");
  WriteFileBytes("new.msg", "Hello");
  t.MakeDoor();
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  EXPECT_EQ(t.Sent(), "Reading assignment file...\r\n" + kTitle + kPressKey + kAnsiClear)
      << "nothing is shown for them";
  EXPECT_EQ(ReadFileBytes("wallnote.an3"), "kept\r\n");
  for (char id : kSlotIds) {
    // Slot 3 had a file before the logon, and its text was checked above to be unchanged.
    if (id == '3') continue;
    EXPECT_EQ(ReadFileBytes(MessageFileName(id)),
              "\r\n|11WALLNOTE 1.0R MESSAGE |15" + std::string(1, id) + std::string(32, ' ') +
                  "|11FROM: |15THE LAKESIDE BBS\r\n|13" + kRule + "\r\nHello\r\n")
        << id;
  }
  // No "NEW LOG CREATED" line: filling in message files does not count as creating the board.
  EXPECT_EQ(ReadFileBytes("wallnote.log"), kFixedStamp + "**** ENTERED: JOHN SMITH\r\n");
}

TEST(LogonTest, TemporaryFilesThatKilledWritersLeftGoAtLogon) {
  DoorTest t;
  WriteFileBytes("wallnote.asn", AllAnyone());
  const std::string leftOver = "wallnote.an4.31337.tmp";
  const std::string beingWritten = "wallnote.an5.31338.0123456789abcdef.tmp";
  const std::string fresh = "wallnote.an6.31339.0123456789abcdef.tmp";
  // Access and modification times ten minutes back, well past the minute for which a temporary
  // file is left alone.
  const timespec old[2] = {{std::time(nullptr) - 600, 0}, {std::time(nullptr) - 600, 0}};
  for (const std::string& name : {leftOver, beingWritten, fresh}) WriteFileBytes(name, "x");
  ASSERT_EQ(::utimensat(AT_FDCWD, leftOver.c_str(), old, 0), 0);
  ASSERT_EQ(::utimensat(AT_FDCWD, beingWritten.c_str(), old, 0), 0);
  const int writer = ::open(beingWritten.c_str(), O_RDONLY);
  // The lock belongs to this open descriptor, so it stands for another node's writer even within
  // one process. It must stay open until RunLogon has returned, since closing it would release the
  // lock.
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  t.MakeDoor();
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  EXPECT_FALSE(std::filesystem::exists(leftOver));
  EXPECT_TRUE(std::filesystem::exists(beingWritten)) << "another node is writing it";
  EXPECT_TRUE(std::filesystem::exists(fresh)) << "younger than a minute";
  ::close(writer);
}

TEST(LogonTest, UnreadableAssignmentFileIsAnErrorNotANewBoard) {
  DoorTest t;
  // A directory exists under the name but cannot be read as a file, so RunLogon skips the creation
  // and fails in loading the table. That comes before the missing message files and the ENTERED
  // line are written, hence no log.
  std::filesystem::create_directory("wallnote.asn");
  WriteFileBytes("wallnote.an0", "kept");
  t.MakeDoor();
  EXPECT_THROW(RunLogon(*t.door), FatalError);
  EXPECT_EQ(ReadFileBytes("wallnote.an0"), "kept");
  EXPECT_FALSE(std::filesystem::exists("wallnote.log"));
}

TEST(LogonTest, WelcomeFileAndOwnedSlots) {
  DoorTest t;
  std::string asn = AllAnyone();
  // The first character of the table is slot 0's whole entry, so replacing it assigns that slot
  // and leaves the other 35 as they were. The caller below is "John Smith": names match whatever
  // their case.
  asn.replace(0, 1, "UJOHN SMITH");  // slot 0
  WriteFileBytes("wallnote.asn", asn);
  WriteFileBytes("welcome.asc", "plain\r\n");
  WriteFileBytes("welcome.ans", "\x1b[1mcolour\r\n");
  t.caller.callerName = "John Smith";
  t.MakeDoor();
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  const std::string owned = "You own the following messages: 0";
  EXPECT_EQ(t.Sent(), "Reading assignment file...\r\n" + kTitle + "\x1b[1mcolour\r\n\r\n" +
                          kPressKey + kAnsiClear + Ansi(15, 0) +
                          std::string(static_cast<std::size_t>(CenteringCount(owned.size())), ' ') +
                          owned + "\r\n\r\n");
}

TEST(LogonTest, SysopIsToldOfControlOnly) {
  DoorTest t;
  std::string asn = AllAnyone();
  // Slot 0 is assigned to this caller by name, yet no list of owned messages may follow, because
  // RunLogon returns after the sysop's line.
  WriteFileBytes("wallnote.asn", "UJOHN SMITH" + asn.substr(1));
  t.caller.securityLevel = 100;
  t.MakeDoor();
  t.devices.keys.Type("x");
  RunLogon(*t.door);
  EXPECT_TRUE(t.Sent().ends_with(kAnsiClear + Ansi(15, 0) + std::string(24, ' ') +
                                 "You have control over Wallnote.\r\n\r\n"));
}

TEST(LogonTest, OwnedSlotsListsEverySlotInOrder) {
  DoorTest t;
  t.MakeDoor();
  // Entries count from 1 while ids start at 0, so entry 1 is slot 0 and entry 36 is slot Z.
  for (int n = 1; n <= 36; ++n) t.door->assignments.Entry(n) = "UJOHN SMITH";
  EXPECT_EQ(OwnedSlots(*t.door), "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // The same name behind a P does not make the caller an owner, nor does an S entry, so ids 0 and
  // 1 drop out of the list.
  t.door->assignments.Entry(1) = "PJOHN SMITH";
  t.door->assignments.Entry(2) = "S1";
  EXPECT_EQ(OwnedSlots(*t.door), "23456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
}

}  // namespace
}  // namespace wallnote
