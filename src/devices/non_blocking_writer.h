#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "devices/signals.h"
#include "platform/unique_fd.h"

namespace wallnote {

// Output to the caller's line and the local screen waits in a buffer until
// this much has collected, then is written at once.
inline constexpr std::size_t kOutputLimit = 8192;
// The most one read() takes from the caller's line or the local keyboard.
inline constexpr std::size_t kReadPiece = 4096;
// How long a line or screen that takes no byte is waited for where the door
// gives up on it: the local screen at any time, the caller's line on the way
// out.
inline constexpr int kStallMs = 500;

// Writes to a descriptor that is shared with other processes (the BBS, the
// sysop's shell) without ever blocking in write() and without changing the
// flags those processes see. A terminal or a pipe is opened again as a
// private file description in non-blocking mode; a socket is written with
// MSG_DONTWAIT; a descriptor already in non-blocking mode and a regular file
// (whose writes do not block, and whose offset must stay shared) are written
// as they are. When the private description cannot be opened the shared
// descriptor is used in its blocking mode, and mayBlock() says so.
class NonBlockingWriter {
 public:
  NonBlockingWriter() = default;
  NonBlockingWriter(const NonBlockingWriter&) = delete;
  NonBlockingWriter& operator=(const NonBlockingWriter&) = delete;

  // Starts writing to fd (-1: nowhere); fd itself is never closed here.
  void Open(FdView fd);
  // Closes the private description, if there is one.
  void Close();

  // As write(); -1 with EAGAIN where a blocking write would wait (unless
  // mayBlock()).
  ssize_t Write(const char* data, std::size_t size) const;
  // How many of left bytes to hand to one Write: all of them, or at most
  // PIPE_BUF to a blocking descriptor, so that a piece written after poll()
  // reported room does not block on a pipe.
  std::size_t Piece(std::size_t left) const;
  // The descriptor to poll for room; -1 when there is none.
  int fd() const { return fd_.get(); }
  // True when a write can block: the bytes go to a blocking descriptor.
  bool mayBlock() const { return mayBlock_; }

 private:
  // Where the bytes go: the descriptor handed in, or own_.
  FdView fd_;
  // The private description, when there is one.
  UniqueFd own_;
  bool socket_ = false;
  bool mayBlock_ = false;
};

// The one loop every output is written with: bytes from written on go
// through writer in pieces until all have gone or policy ends the flush.
// written counts them as they go, so it is right even when the policy
// throws. A blocking descriptor is written only once the
// policy has found room; a non-blocking one is written at once and waited on
// only when it is full. An interrupted write is tried again. The policy says
// what waiting and giving up mean for its output:
//   bool WaitForRoom(int fd)  waits until fd takes bytes; false ends the flush;
//   void Wrote()              some bytes went out;
//   void Failed(int err)      a write failed (EIO for one that took nothing);
//   void Stopped()            a stop signal arrived during the flush.
// After Failed or Stopped the flush ends, unless the policy throws first.
template <typename Policy>
void WriteOut(const NonBlockingWriter& writer, std::string_view bytes, std::size_t& written,
              Policy& policy) {
  while (written < bytes.size()) {
    if (writer.mayBlock() && !policy.WaitForRoom(writer.fd())) break;
    const ssize_t n = writer.Write(bytes.data() + written, writer.Piece(bytes.size() - written));
    const int err = n > 0 ? 0 : n == 0 ? EIO : errno;
    if (n > 0) {
      written += static_cast<std::size_t>(n);
      policy.Wrote();
    } else if (err != EINTR && err != EAGAIN && err != EWOULDBLOCK) {
      policy.Failed(err);
      break;
    }
    // A stop signal during the write (which it may have cut short or ended
    // with EINTR) means the door is on its way out.
    if (StopRequested()) {
      policy.Stopped();
      break;
    }
    if (n > 0 || err == EINTR) continue;
    if (!policy.WaitForRoom(writer.fd())) break;
  }
}

}  // namespace wallnote
