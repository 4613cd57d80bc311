/*
 * Reads whole files, file starts and lines, and probes for names. LineReader keeps unread bytes in
 * buffer_ from position_ on: Fill drops the used part and appends a chunk, NextPiece cuts pieces
 * from it, and Next and Required build on those. midLine_ remembers between calls whether the last
 * piece left its line open. Board files go through OpenDataFile, the sysop's and the system's
 * through OpenSysopFile.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "platform/file_modes.h"

namespace wallnote {
namespace {

// Files are read in small pieces: a door that waits for a key keeps only what
// it touched, and a large zero-filled buffer would stay resident after it was
// freed. Longer lines gather piece by piece, up to kPieceSize.
constexpr std::size_t kReadChunk = std::size_t{8} * 1024;
constexpr char kEndOfText = '\x1A';

// Opens a file the sysop provides, links followed, without waiting on a FIFO.
UniqueFd OpenSysopFile(const std::string& name, ErrorLocation location) {
  int opened;
  do {
    opened = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (opened < 0 && errno == EINTR);
  UniqueFd fd(opened);
  if (!fd.valid()) {
    // Opening a socket gives ENXIO. A FIFO opens at once for reading and is refused by the
    // regular-file test below.
    if (errno == ENXIO) throw FatalError(error_code::kPathFileAccess, location);
    ThrowErrno(location);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    throw FatalError(error_code::kPathFileAccess, location);
  }
  return fd;
}

}  // namespace

// Opening rather than only looking tests the read permission too, and O_NONBLOCK keeps a FIFO from
// hanging the probe.
bool FileExists(const std::string& name) {
  if (name.empty()) return false;
  const UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return false;
  struct stat info {};
  return ::fstat(fd.get(), &info) == 0 && S_ISREG(info.st_mode);
}

bool PathExists(const std::string& name) {
  struct stat info {};
  return !name.empty() && ::lstat(name.c_str(), &info) == 0;
}

LineReader::LineReader(const std::string& name, ErrorLocation location, Links links)
    : location_(location) {
  if (links == Links::kFollowed) {
    fd_ = OpenSysopFile(name, location);
    return;
  }
  fd_ = OpenDataFile(name, O_RDONLY, FileAccess::kShared, location);
  // OpenDataFile leaves errno at ENOENT for a missing file, which becomes error 53.
  if (!fd_.valid()) ThrowErrno(location);
}

bool LineReader::Fill() {
  if (eof_) return false;
  // Dropping used bytes first keeps the buffer small: fewer than kPieceSize bytes are unread when
  // NextPiece asks for more, so it holds at most 65535 + 8192 bytes.
  if (position_ > 0) {
    buffer_.erase(0, position_);
    position_ = 0;
  }
  std::size_t old = buffer_.size();
  buffer_.resize(old + kReadChunk);
  ssize_t n;
  do {
    n = ::read(fd_.get(), buffer_.data() + old, kReadChunk);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    buffer_.resize(old);
    ThrowErrno(location_);
  }
  buffer_.resize(old + static_cast<std::size_t>(n));
  if (n == 0) eof_ = true;
  return n > 0;
}

bool LineReader::AtEnd() {
  while (position_ >= buffer_.size()) {
    if (!Fill()) return true;
  }
  return false;
}

bool LineReader::NextPiece(std::string& piece, bool& lineEnds) {
  if (AtEnd()) {
    if (!midLine_) return false;
    // The file ended right after a piece: that piece's line ends here.
    piece.clear();
    lineEnds = true;
    midLine_ = false;
    return true;
  }
  for (;;) {
    // Fill can leave more than a piece unread, so a LF past the window must not count yet, or the
    // piece would exceed kPieceSize.
    const std::size_t window = std::min(buffer_.size() - position_, kPieceSize);
    const std::size_t lf = buffer_.find('\n', position_);
    if (lf != std::string::npos && lf < position_ + window) {
      piece.assign(buffer_, position_, lf - position_);
      position_ = lf + 1;
      lineEnds = true;
      break;
    }
    if (window == kPieceSize) {
      piece.assign(buffer_, position_, window);
      // A CR at the end may be the first half of the line end.
      if (piece.back() == '\r') piece.pop_back();
      // A CR taken off stays unread: 65535 letters and CR LF give a piece of 65535 bytes, then an
      // empty last piece.
      position_ += piece.size();
      lineEnds = false;
      break;
    }
    if (!Fill()) {
      piece.assign(buffer_, position_, std::string::npos);
      position_ = buffer_.size();
      lineEnds = true;
      break;
    }
  }
  // Nothing after a Ctrl-Z is given: the buffer is emptied and eof_ stops further reads. A Ctrl-Z
  // at the start of a line adds no empty line, but after an unfinished piece it still has to close
  // that line.
  const std::size_t endOfText = piece.find(kEndOfText);
  if (endOfText != std::string::npos) {
    piece.resize(endOfText);
    buffer_.clear();
    position_ = 0;
    eof_ = true;
    lineEnds = true;
    if (piece.empty() && !midLine_) return false;
  }
  if (lineEnds && !piece.empty() && piece.back() == '\r') piece.pop_back();
  midLine_ = !lineEnds;
  return true;
}

bool LineReader::Next(std::string& line) {
  bool lineEnds = false;
  if (!NextPiece(line, lineEnds)) return false;
  std::string piece;
  while (!lineEnds) {
    // The result can be ignored: with midLine_ set, NextPiece returns true or throws.
    NextPiece(piece, lineEnds);
    line += piece;
  }
  return true;
}

std::string LineReader::Required() {
  std::string line;
  if (!Next(line)) throw FatalError(error_code::kInputPastEnd, location_);
  return line;
}

std::optional<std::string> ReadRegularFile(const std::string& name, ErrorLocation location,
                                           std::int64_t* modified) {
  const UniqueFd fd = OpenDataFile(name, O_RDONLY, FileAccess::kShared, location);
  if (!fd.valid()) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) ThrowErrno(location);
  // Taken from the descriptor, the time belongs to the file being read even if the name is
  // replaced meanwhile.
  if (modified != nullptr) *modified = static_cast<std::int64_t>(info.st_mtime);
  return ReadToEnd(fd.get(), location);
}

std::optional<std::string> ReadFileStart(const std::string& name, std::size_t most) {
  try {
    const UniqueFd fd =
        OpenDataFile(name, O_RDONLY, FileAccess::kShared, ErrorLocation::kBoardPage);
    if (!fd.valid()) return std::nullopt;
    std::string bytes(most, '\0');
    std::size_t got = 0;
    while (got < most) {
      const ssize_t n = ::read(fd.get(), bytes.data() + got, most - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

std::string ReadToEnd(int fd, ErrorLocation location) {
  std::string bytes;
  char chunk[8192];
  for (;;) {
    ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(location);
    }
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::optional<std::string> ReadSystemTextFile(const std::string& name) {
  try {
    LineReader reader(name, ErrorLocation::kInternal, Links::kFollowed);
    std::string text;
    // A last line without a line end gains one here.
    for (std::string line; reader.Next(line);) text += line + "\n";
    return text;
  } catch (const FatalError&) {
    return std::nullopt;
  }
}

}  // namespace wallnote
