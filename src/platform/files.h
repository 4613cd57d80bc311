#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/failures.h"

namespace wallnote {

// True when a regular file of that name can be opened for reading. Never fails.
bool FileExists(const std::string& name);

// True when anything of that name exists, readable or not. Never fails.
bool PathExists(const std::string& name);

// Reads a text file line by line in constant memory. Lines end in LF or CR LF;
// the line end is not part of the line. A Ctrl-Z (byte 26) ends the text, as
// in DOS text files: ANSI art keeps its SAUCE record behind one. Failing to
// open or read throws FatalError with the given location.
class LineReader {
 public:
  LineReader(const std::string& name, ErrorLocation location);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Reads the next line; false at the end of the file.
  bool Next(std::string& line);
  // Reads the next line; the end of the file is the fatal "input past end".
  std::string Required();
  // True when no line is left.
  bool AtEnd();

 private:
  bool Fill();

  int fd_ = -1;
  ErrorLocation location_;
  std::string buffer_;
  std::size_t position_ = 0;
  bool eof_ = false;
};

// The whole of a regular file, read without following a symlink and without
// blocking on a FIFO, with its modification time (seconds since 1970) when
// asked. Nothing when it does not exist; any other failure, a symlink or a
// file that is not regular included, throws FatalError with the location.
std::optional<std::string> ReadRegularFile(const std::string& name, ErrorLocation location,
                                           std::int64_t* modified = nullptr);

// Replaces the file with content, or leaves the old file untouched: the bytes
// go to a temporary file beside it (named with the process id, so nodes never
// share one), are flushed to disk and renamed over the old one.
void WriteFileAtomically(const std::string& name, std::string_view content, ErrorLocation location,
                         mode_t mode = 0666);

// Appends line and CR LF with one write() in append mode, so lines from several
// nodes never interleave. Creates the file when it is missing.
void AppendLine(const std::string& name, std::string_view line, ErrorLocation location);

// Appends line and CR LF as AppendLine does, for the way out of a visit that
// has already ended: never fails (false when the line could not be written
// whole) and never spends much more than timeoutMs, however the file behaves.
bool TryAppendLine(const std::string& name, std::string_view line, int timeoutMs);

}  // namespace wallnote
