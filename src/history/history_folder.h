#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "history/slot_index.h"
#include "history/version_name.h"
#include "platform/unique_fd.h"

namespace wallnote {

// The largest version the history reads: 1 MiB, far past any message file.
inline constexpr std::int64_t kMostVersionBytes = std::int64_t{1} << 20;

// True for a version's size past kMostVersionBytes: such a version was put
// there by hand, and is never read.
inline bool TooLargeToRead(std::int64_t size) { return size > kMostVersionBytes; }

// The board's history/ folder, where every version of every message file is
// kept. It is opened without following a symlink and used only when it is a
// real directory owned by the door's user (or, in a set-group-ID board folder,
// one of the board's group that only that group can enter); a reader may
// trust the board owner's folder instead. A failure to use
// it throws FatalError at the history location.
class HistoryFolder {
 public:
  // Opens history/ in the current directory. When it is missing it is created
  // when create is set (0700, or 2770 with the board's group in a set-group-ID
  // folder) and otherwise nothing is returned.
  static std::optional<HistoryFolder> Open(bool create);
  // Opens history/ for reading only, by any user who can read it (root
  // included): the folder is trusted when it belongs to boardOwner, the owner
  // of the board's files, or to this user, or passes the group rule. Nothing is created, and
  // nothing is returned when it is missing.
  static std::optional<HistoryFolder> OpenToRead(uid_t boardOwner);

  HistoryFolder(HistoryFolder&& other) noexcept = default;
  HistoryFolder& operator=(HistoryFolder&&) = delete;
  HistoryFolder(const HistoryFolder&) = delete;
  HistoryFolder& operator=(const HistoryFolder&) = delete;

  // Every version kept, slot by slot in slot order, oldest first: the
  // regular files whose names are exactly a version's. A link, a FIFO or a
  // folder at such a name is no version, and is never opened.
  std::vector<VersionName> Versions() const;
  // The versions of one slot, oldest first.
  std::vector<VersionName> Versions(char slotId) const;
  // The bytes of one version. A version larger than kMostVersionBytes, a
  // link or anything but a regular file is never read: FatalError.
  std::string Read(const VersionName& version) const;
  // The size of a version's file; nothing when it is missing or no regular
  // file. Never fails.
  std::optional<std::int64_t> SizeOf(const VersionName& version) const;
  // True when one of these versions holds exactly these bytes; the newest
  // is looked at first, and only those of the same size are read.
  bool HoldsCopy(const std::vector<VersionName>& versions, std::string_view bytes) const;

  // A version's bytes written whole to a temporary file in the board folder,
  // where the logon clean-up looks for the leftovers of killed writers; it is
  // removed when the object goes without being placed.
  class Pending {
   public:
    Pending(std::string name, UniqueFd file) : name_(std::move(name)), file_(std::move(file)) {}
    ~Pending();
    Pending(Pending&& other) noexcept = default;
    Pending& operator=(Pending&&) = delete;
    Pending(const Pending&) = delete;
    Pending& operator=(const Pending&) = delete;

   private:
    friend class HistoryFolder;
    // Placed once the name is released: renamed, or removed by the destructor.
    void Placed();

    std::string name_;
    UniqueFd file_;
  };
  // Writes bytes as a version to be placed, synced to the disk.
  Pending Prepare(std::string_view bytes);
  // Moves a prepared version into history/ under the name of version, never
  // replacing a file: when the name is taken, the next number is tried. The
  // name it was given; the folder is synced by Sync.
  VersionName Place(Pending& pending, VersionName version);
  // Deletes one version; one already gone is no failure.
  void Remove(const VersionName& version);

  // A slot's index file as it stands; nothing when it is missing or cannot
  // be read. Never fails.
  std::optional<std::string> ReadIndex(char slotId) const;
  // The last whole line of a slot's index file, without its LF (a last line
  // without one is still being written); nothing when it is missing, holds
  // no whole line or cannot be read. Reads only the end of the file.
  std::optional<std::string> ReadLastIndexLine(char slotId) const;
  // A slot's index file opened under the board lock by a save, which may
  // change it in place (when writable) with AmendIndex.
  struct Index {
    UniqueFd file;
    std::string bytes;
    bool writable = false;
  };
  // The slot's index as a save reads it: nothing when it is missing, no
  // regular file, larger than kMostVersionBytes or cannot be read. Never
  // fails.
  std::optional<Index> OpenIndex(char slotId) const;
  // Appends lines, marks lines gone and writes the header, in that order,
  // in place (see IndexAmendment); the appended lines go in one write, so a
  // reader without the lock sees them whole or, at worst, a last line
  // without its LF.
  void AmendIndex(const Index& index, const IndexAmendment& amendment);
  // Replaces a slot's index file whole (a temporary file in the board folder
  // renamed over it; the folder is synced by Sync).
  void WriteIndex(char slotId, std::string_view bytes);
  // Flushes the folder's names to the disk.
  void Sync();

 private:
  Pending WriteTemporary(std::string_view prefix, std::string_view bytes, bool sync);

  explicit HistoryFolder(UniqueFd fd) : fd_(std::move(fd)) {}
  static std::optional<HistoryFolder> OpenTrusting(bool create, uid_t trustedOwner);

  UniqueFd fd_;
};

// The folder's name inside the board folder.
inline constexpr const char* kHistoryFolder = "history";

// Removes the temporary files that writers of older releases, killed before
// their rename, left in history/ itself (today's are in the board folder,
// swept at logon with the others). Never fails.
void RemoveLeftoverVersionFiles(const HistoryFolder& folder);

}  // namespace wallnote
