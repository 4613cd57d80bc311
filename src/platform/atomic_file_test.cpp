/*
 * Runs the atomic writer and the leftover clean-up on real files and judges them by what stays on
 * disk: contents, folder listing and mode bits. Every test makes a ScopedTempDir and then uses
 * relative names, so it counts on that folder being the current one. One test stops between Write
 * and Commit to look at the temporary file. The current folder and the umask belong to the whole
 * process, so these tests must not run in parallel threads.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/fakes.h"
#include "testing/fatal_error_text.h"
#include "testing/file_size_limit.h"

namespace wallnote {
namespace {

// Sorted because directory_iterator promises no order, and the tests compare the whole list.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// lstat reports on a link itself instead of its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits.
mode_t ModeOf(const std::string& name) {
  struct stat info {};
  EXPECT_EQ(::lstat(name.c_str(), &info), 0) << name;
  return info.st_mode & 07777;
}

// Sets the umask for one scope.
class ScopedUmask {
 public:
  // umask can only be read by setting it; the old value it returns is what the destructor puts
  // back.
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

TEST(AtomicFileTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  ScopedTempDir dir;
  // Longer than its replacement on purpose: overwriting in place without truncating would leave
  // "new contents that are longer".
  WriteFileBytes("data", "old contents that are longer");
  WriteFileAtomically("data", "new", ErrorLocation::kUnknown);
  EXPECT_EQ(ReadFileBytes("data"), "new");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data"}));
}

TEST(AtomicFileTest, AFullDiskLeavesTheOldFileAndNoTemporaryFile) {
  ScopedTempDir dir;
  WriteFileBytes("data", "old");
  {
    // The text has 27 bytes against a limit of 8, so the failure comes before the rename.
    const FileSizeLimit full(8);
    EXPECT_EQ(FatalErrorText([] {
                WriteFileAtomically("data", "new contents past the limit",
                                    ErrorLocation::kMessageWrite);
              }),
              "Error 61 at location 6");
  }
  EXPECT_EQ(ReadFileBytes("data"), "old");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"data"}));
}

TEST(AtomicFileTest, TheTemporaryFileIsUnguessableAndLockedUntilTheRename) {
  ScopedTempDir dir;
  AtomicFile file("wallnote.an3", ErrorLocation::kMessageWrite);
  file.Write("text");
  // Before Commit only the temporary file exists, as the rename is what creates the data file's
  // name.
  const std::vector<std::string> entries = Entries();
  ASSERT_EQ(entries.size(), 1u);
  const std::string& temporary = entries[0];
  const std::string start = "wallnote.an3." + std::to_string(::getpid()) + ".";
  ASSERT_TRUE(temporary.starts_with(start)) << temporary;
  const std::string random = temporary.substr(start.size(), temporary.size() - start.size() - 4);
  EXPECT_EQ(random.size(), 16u) << temporary;
  EXPECT_EQ(random.find_first_not_of("0123456789abcdef"), std::string::npos) << temporary;
  EXPECT_TRUE(temporary.ends_with(".tmp"));
  EXPECT_TRUE(IsTemporaryName(temporary, "wallnote."));

  // A flock belongs to the open file description, so a second open conflicts with the writer's
  // lock even within one process. LOCK_NB turns that conflict into EWOULDBLOCK; without it the
  // test would wait for itself forever.
  const int other = ::open(temporary.c_str(), O_RDONLY);
  ASSERT_GE(other, 0);
  EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the writer holds the lock while writing";
  EXPECT_EQ(errno, EWOULDBLOCK);
  file.Commit();
  EXPECT_EQ(ReadFileBytes("wallnote.an3"), "text");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"wallnote.an3"}));
  ::close(other);
}

TEST(AtomicFileTest, NamesPlacedBeforehandAreNeitherFollowedNorTaken) {
  ScopedTempDir dir;
  WriteFileBytes("victim", "the door's user's own file");
  // What older versions would have used: name.<pid>.tmp, as a link and as a
  // file anyone may write.
  const std::string guessed = "wallnote.asn." + std::to_string(::getpid()) + ".tmp";
  // A writer that opened this name without O_EXCL would follow the link and overwrite victim.
  std::filesystem::create_symlink("victim", guessed);
  WriteFileBytes("wallnote.an1." + std::to_string(::getpid()) + ".tmp", "planted");
  ::chmod(("wallnote.an1." + std::to_string(::getpid()) + ".tmp").c_str(), 0666);

  WriteFileAtomically("wallnote.asn", "A\r\n", ErrorLocation::kAssignmentWrite,
                      FileAccess::kOwnerOnly);
  WriteFileAtomically("wallnote.an1", "message", ErrorLocation::kMessageWrite);
  EXPECT_EQ(ReadFileBytes("victim"), "the door's user's own file");
  EXPECT_EQ(ReadFileBytes("wallnote.asn"), "A\r\n");
  EXPECT_EQ(ModeOf("wallnote.asn"), 0600u);
  EXPECT_EQ(ReadFileBytes("wallnote.an1"), "message");
  EXPECT_EQ(ReadFileBytes("wallnote.an1." + std::to_string(::getpid()) + ".tmp"), "planted");
}

TEST(AtomicFileTest, ModesComeFromTheDescriptorWhateverTheUmask) {
  struct Case {
    mode_t umask;
    bool groupFolder;
    FileAccess access;
    mode_t expected;
  };
  // Without a group folder, kShared is 0666 less the umask (0666 with 022 gives 0644) and
  // kOwnerOnly is 0600. In a group folder both give 0660, even under umask 077.
  const Case cases[] = {
      {022, false, FileAccess::kShared, 0644},    {0, false, FileAccess::kShared, 0666},
      {077, false, FileAccess::kShared, 0600},    {0, false, FileAccess::kOwnerOnly, 0600},
      {022, false, FileAccess::kOwnerOnly, 0600}, {0, true, FileAccess::kShared, 0660},
      {077, true, FileAccess::kShared, 0660},     {0, true, FileAccess::kOwnerOnly, 0660},
  };
  for (const Case& c : cases) {
    ScopedTempDir dir;
    if (c.groupFolder) {
      ASSERT_EQ(::chmod(".", 02770), 0);
    }
    ScopedUmask mask(c.umask);
    WriteFileAtomically("file", "x", ErrorLocation::kUnknown, c.access);
    EXPECT_EQ(ModeOf("file"), c.expected) << "umask " << c.umask << " group " << c.groupFolder;
    if (c.groupFolder) {
      struct stat folder {};
      struct stat file {};
      ASSERT_EQ(::stat(".", &folder), 0);
      ASSERT_EQ(::stat("file", &file), 0);
      // Mode 0660 opens the file to its group, so that group has to be the folder's.
      EXPECT_EQ(file.st_gid, folder.st_gid);
    }
  }
}

TEST(RemoveLeftoverTemporariesTest, RemovesOnlyOldUnlockedTemporaryFiles) {
  ScopedTempDir dir;
  struct Case {
    const char* name;
    bool old;
    bool locked;
    bool removed;
  };
  // Each file that stays breaks one rule only, such as the lock, the age, the ending, the prefix
  // or the digits of the process id, so a failure points at the rule. The first two cover both
  // accepted name forms.
  const Case cases[] = {
      {"wallnote.asn.4242.0123456789abcdef.tmp", true, false, true},
      {"wallnote.an5.4242.tmp", true, false, true},
      {"wallnote.log.7.fedcba9876543210.tmp", true, true, false},
      {"wallnote.anZ.4242.0123456789abcdef.tmp", false, false, false},
      {"wallnote.an5.4242.tmp.keep", true, false, false},
      {"other.4242.tmp", true, false, false},
      {"wallnote.an5.42x.tmp", true, false, false},
      {"wallnote.an5", true, false, false},
  };
  std::vector<int> held;
  // Access and modification time, both two minutes back, well past the one-minute limit. They are
  // set after the write, which would renew the modification time.
  const timespec old[2] = {{std::time(nullptr) - 120, 0}, {std::time(nullptr) - 120, 0}};
  for (const Case& c : cases) {
    WriteFileBytes(c.name, "x");
    if (c.old) {
      ASSERT_EQ(::utimensat(AT_FDCWD, c.name, old, 0), 0);
    }
    if (c.locked) {
      const int fd = ::open(c.name, O_RDONLY);
      ASSERT_EQ(::flock(fd, LOCK_EX), 0);
      // Kept open until the checks are done, since closing the descriptor would release the lock.
      held.push_back(fd);
    }
  }
  RemoveLeftoverTemporaries(".", "wallnote.");
  for (const Case& c : cases) {
    EXPECT_EQ(std::filesystem::exists(c.name), !c.removed) << c.name;
  }
  for (int fd : held) ::close(fd);
}

}  // namespace
}  // namespace wallnote
