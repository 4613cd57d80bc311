#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/failures.h"
#include "platform/unique_fd.h"

namespace wallnote {

// Where the board's web page goes: the folder it is written in, opened, and
// its name there; and the head of the page already there, if there is one.
class PagePlace {
 public:
  PagePlace(UniqueFd folder, std::string name, std::optional<std::string> head)
      : folder_(std::move(folder)), name_(std::move(name)), head_(std::move(head)) {}

  int folder() const { return folder_.get(); }
  const std::string& name() const { return name_; }
  // The first KiB of the page the door wrote there before; nothing when the
  // name is free.
  const std::optional<std::string>& head() const { return head_; }

 private:
  UniqueFd folder_;
  std::string name_;
  std::optional<std::string> head_;
};

// Why a page's path was refused, in words for the sysop.
struct PageRefusal {
  std::string reason;
};

// Looks up the page's path as the door's user, however it is spelled
// (relative to the board folder, absolute, through .. or links): each part is
// opened with openat from the folder before it, from the root down (a
// relative path below the board folder's own path), and each link is
// followed by hand. Refused: a part (a folder or a link) owned by anyone but
// root or the door's user, a folder writable by its group or others without
// the sticky bit, a page whose name starts "wallnote." in the board folder
// or is one of its display files, a page anywhere under the board's
// history/, and a name already taken by anything but a regular file whose
// first KiB holds the generator line the door writes (kPageGeneratorMark).
// A path through the board's history/ is refused even when it leaves it
// again. A folder on the way that is missing, or a failure to read what is
// there, throws FatalError at the page location.
std::variant<PagePlace, PageRefusal> FindPagePlace(const std::string& path);

// Writes the page at place whole: a temporary file of its own in place's
// folder, created exclusively, synced and renamed over the name, then the
// folder synced. A web server never serves half a page. A failure throws
// FatalError at the page location and leaves the old page.
void WritePageAt(const PagePlace& place, std::string_view page);

}  // namespace wallnote
