#pragma once

// Everything the door does with files: existence probes, reading lines,
// atomic replacement (atomic_file.h) and appending lines (appended_file.h).

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/appended_file.h"
#include "platform/atomic_file.h"
#include "platform/failures.h"
#include "platform/unique_fd.h"

namespace wallnote {

// True when a regular file of that name can be opened for reading. Never fails.
bool FileExists(const std::string& name);

// True when anything of that name exists, readable or not. Never fails.
bool PathExists(const std::string& name);

// Whether a file may be reached through a symbolic link. The sysop's own
// files (display, help, colour, template and configuration files, the drop
// file) may be links: sysops use them. The board's data files are never read
// through one.
enum class Links { kFollowed, kRefused };

// Reads a text file line by line in constant memory. Lines end in LF or CR LF;
// the line end is not part of the line. A Ctrl-Z (byte 26) ends the text, as
// in DOS text files: ANSI art keeps its SAUCE record behind one. A file that
// is not a regular file (a FIFO, a device, a folder) is refused at once as a
// path/file access error, as is a link when links are refused. Failing to open
// or read throws FatalError with the given location.
class LineReader {
 public:
  // The most bytes NextPiece gives at once.
  static constexpr std::size_t kPieceSize = std::size_t{64} * 1024;

  LineReader(const std::string& name, ErrorLocation location, Links links = Links::kFollowed);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file.
  bool Next(std::string& line);
  // Reads the next piece of a line, at most kPieceSize bytes; lineEnds is set
  // on the last piece of each line. False at the end of the file. A line of
  // any length costs no more memory than one piece this way.
  bool NextPiece(std::string& piece, bool& lineEnds);
  // Reads the next line; the end of the file is the fatal "input past end".
  std::string Required();
  // True when no line is left.
  bool AtEnd();

 private:
  bool Fill();

  UniqueFd fd_;
  ErrorLocation location_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool eof_ = false;
  bool midLine_ = false;
};

// A file of the system's own (/etc/hosts, /etc/passwd), read whole as lines
// that each end in LF, a link followed as the system's tools do. Nothing when
// it cannot be read: a static program has no name service to fall back on.
std::optional<std::string> ReadSystemTextFile(const std::string& name);

// The whole of a regular file, read without following a symlink and without
// blocking on a FIFO, with its modification time (seconds since 1970) when
// asked. Nothing when it does not exist; any other failure, a symlink or a
// file that is not regular included, throws FatalError with the location.
std::optional<std::string> ReadRegularFile(const std::string& name, ErrorLocation location,
                                           std::int64_t* modified = nullptr);

// At most the first most bytes of a regular file, read without following a
// symlink; nothing when it is missing, is no regular file or cannot be read.
// Never fails.
std::optional<std::string> ReadFileStart(const std::string& name, std::size_t most);

// Reads everything left on the open descriptor; a read error throws
// FatalError with the location.
std::string ReadToEnd(int fd, ErrorLocation location);

}  // namespace wallnote
