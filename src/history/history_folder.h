#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/version_name.h"

namespace wallnote {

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

  ~HistoryFolder();
  HistoryFolder(HistoryFolder&& other) noexcept;
  HistoryFolder& operator=(HistoryFolder&&) = delete;
  HistoryFolder(const HistoryFolder&) = delete;
  HistoryFolder& operator=(const HistoryFolder&) = delete;

  // Every version kept, slot by slot in slot order, oldest first.
  std::vector<VersionName> Versions() const;
  // The versions of one slot, oldest first.
  std::vector<VersionName> Versions(char slotId) const;
  // The bytes of one version.
  std::string Read(const VersionName& version) const;
  // True when one of these versions holds exactly these bytes.
  bool HoldsCopy(const std::vector<VersionName>& versions, std::string_view bytes) const;
  // Keeps bytes as the slot's next version: numbered one more than its highest
  // so far, written whole to a temporary file and renamed to its name without
  // ever replacing a file (two nodes can never share a name), folder synced.
  VersionName Add(char slotId, std::string_view bytes, std::int64_t keptAt);
  // Deletes one version.
  void Remove(const VersionName& version);

 private:
  HistoryFolder(int fd, bool groupShared, gid_t group)
      : fd_(fd), groupShared_(groupShared), group_(group) {}
  static std::optional<HistoryFolder> OpenTrusting(bool create, uid_t trustedOwner);

  int fd_ = -1;
  bool groupShared_ = false;
  gid_t group_ = 0;
};

// The folder's name inside the board folder.
inline constexpr const char* kHistoryFolder = "history";

// Removes the temporary files of versions whose writer was killed before its
// rename, as the board folder's own are removed at logon. Never fails; a
// history/ the door would not use is left alone.
void RemoveLeftoverVersionFiles();

}  // namespace wallnote
