#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "devices/line_charset.h"
#include "devices/line_codec.h"
#include "devices/non_blocking_writer.h"
#include "terminal/output_waits.h"

namespace wallnote {

// The bytes to and from the caller over a pair of descriptors, shared by the
// serial and the standard I/O links. Output is queued and written in large
// pieces through a NonBlockingWriter, so a write never blocks and the waiting is done
// in poll(), where a stop signal ends it; input is read only after poll()
// says it is ready, so descriptors shared with the BBS may stay blocking.
// Every sign that the caller has gone (end of file, EPIPE, EIO, ENXIO, a
// reset connection, a hang-up reported by poll, a stop signal during a
// write) throws HangUp; from then on output is dropped and every read throws
// HangUp again. A failure that means a mistake rather than a lost caller (a
// bad descriptor) is FatalError. Both ways the bytes go through the caller's
// LineCharset and the line's LineCodec: what the door queues is encoded by
// the charset and then the codec, what arrives is decoded by the codec and
// then the charset, and the answers the codec gives are written at once.
class CallerStream {
 public:
  CallerStream() = default;
  CallerStream(FdView inFd, FdView outFd) { Attach(inFd, outFd); }
  CallerStream(const CallerStream&) = delete;
  CallerStream& operator=(const CallerStream&) = delete;

  // Starts using the descriptors (the stream never closes them), with empty
  // buffers and the caller present.
  void Attach(FdView inFd, FdView outFd);
  // Stops using the descriptors and drops both buffers.
  void Detach();

  // From now on the line speaks codec, in the given charset (nothing under
  // way in either). Until then the bytes go as they are.
  void Speak(std::unique_ptr<LineCodec> codec, LineCharset charset);

  // Queues the door's bytes in the line's form; writes the queue when it
  // reaches kOutputLimit.
  void Queue(std::string_view bytes);
  // Queues bytes exactly as given (a telnet offer).
  void QueueRaw(std::string_view bytes);
  // From now on every wait for room asks waits first (nullptr: waits for
  // ever). A line that stalls throws HangUp and counts as gone; the time left
  // running out drops the queue and throws LimitReached; in the last words a
  // flush never throws and drops what the line would not take.
  void BoundWaits(OutputWaits* waits) { waits_ = waits; }
  // Writes everything queued, waiting as long as the line needs and the
  // bound allows.
  void Flush();
  // Writes what it can of the queue without ever throwing or waiting long:
  // for the way out, when nothing can be done about a stuck line.
  void FlushBestEffort() noexcept;
  // For the way out of a visit whose bytes reached the line: lets the far
  // side read them (LetFarSideRead), once. Not after a hang-up or a stop
  // signal, where nobody is left to read.
  void LetFarSideRead() noexcept;

  // True when a received byte is buffered, or when one read that does not
  // wait brought one (a read may bring only telnet commands).
  bool DataWaiting();
  // True when a received byte is buffered; no system call.
  bool HasReadAhead() const { return readPosition_ < received_.size(); }
  // After poll() reported the input ready: true when a byte is buffered,
  // otherwise reads once without asking poll() again (and then true only
  // when the read brought a byte, not only telnet commands).
  bool ReadArrived();
  // The oldest buffered byte; only once DataWaiting, ReadArrived or
  // HasReadAhead has said that one is there.
  unsigned char ReadChar();
  // Drops the buffered bytes.
  void DropReceived();
  // True while the line's decoding holds the start of a character.
  bool CharacterPending() const { return charset_.CharacterPending(); }
  // Nothing more arrived within a pause: the character under way becomes a
  // buffered byte (one refused key).
  void EndPendingCharacter() { charset_.Pause(received_); }
  // What the line's codec knows of the caller's terminal type.
  TerminalTypeAnswer TerminalType() const { return codec_->TerminalType(); }
  // From now on the caller's characters are these (the codec stays as it
  // is, with whatever it has under way).
  void SetCharset(LineCharset charset) { charset_ = std::move(charset); }
  // Takes out and returns the buffered bytes and, read and decoded, what had
  // arrived when it started: the caller's type-ahead, which the key decoder
  // above must still see. Bytes that arrive meanwhile are kept for the next
  // read; the other end having closed is a HangUp.
  std::string TakeArrived();
  // From now on the caller counts as gone (a line found without a carrier):
  // both buffers are dropped and every read throws HangUp.
  void MarkGone();

  bool gone() const { return gone_; }
  // The descriptor the caller's bytes arrive on, or -1 when detached.
  int inFd() const { return inFd_.get(); }

 private:
  // Reads at most limit bytes once if poll() says it will not block;
  // returns how many bytes were read.
  std::size_t ReadReady(std::size_t limit);
  // Reads at most limit bytes once and decodes them into the buffer;
  // returns how many bytes were read.
  std::size_t ReadOnce(std::size_t limit);
  // After the bytes that had arrived were dropped: throws HangUp when the
  // other end has closed, without reading anything that came since.
  void NoticeEnd();
  // How Flush and FlushBestEffort wait for room and take failures.
  struct StrictFlush;
  struct LastWordsFlush;
  struct BestEffortFlush;
  [[noreturn]] void Lost();
  // Throws HangUp for an errno that means the caller has gone and
  // FatalError for any other.
  [[noreturn]] void Failed(int err);

  FdView inFd_;
  NonBlockingWriter out_;
  OutputWaits* waits_ = nullptr;
  bool gone_ = false;
  // Bytes have been written to the line; the far side has not yet been let
  // read them on the way out.
  bool wrote_ = false;
  std::unique_ptr<LineCodec> codec_ = std::make_unique<RawCodec>();
  LineCharset charset_;
  // What the charset made of the door's bytes, or the codec of the line's,
  // on their way through the other.
  std::string between_;
  std::string queue_;
  std::string received_;
  std::size_t readPosition_ = 0;
};

}  // namespace wallnote
