#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "devices/caller_stream.h"
#include "devices/line_codec.h"
#include "terminal/link.h"

namespace wallnote {

// How a real link is asked to speak when the door starts.
struct LineSettings {
  // Telnet on or off; nothing leaves it to the line (a socket speaks telnet).
  std::optional<bool> telnet;
  bool utf8 = false;
  // The line opens with its codec's opening bytes (a telnet offer of WILL
  // ECHO and WILL SGA); not in display mode, which reads no keys.
  bool offer = true;
  // The caller's charset is to be found at the start of the visit: a telnet
  // line asks for the terminal type in its offer.
  bool detectCharset = false;
};

// A caller's line that is a byte stream on descriptors, through one
// CallerStream: everything but opening and closing the line is the
// stream's. A link type is then what it does in OpenPort (find and set up
// its descriptors, Attach them, choose the codec with Speak) and in
// ClosePort (put back what it changed), which its destructor also runs.
class StreamLink : public Link {
 public:
  void SendString(std::string_view text) final { stream_.Queue(text); }
  std::string FlushInput() final { return stream_.TakeArrived(); }
  bool DataWaiting() final { return stream_.DataWaiting(); }
  unsigned char ReadChar() final { return stream_.ReadChar(); }
  bool HasReadAhead() const final { return stream_.HasReadAhead(); }
  bool ReadArrived() final { return stream_.ReadArrived(); }
  void FlushOutput() final { stream_.Flush(); }
  void BoundOutputWaits(OutputWaits* waits) final { stream_.BoundWaits(waits); }
  int InputFd() const final { return stream_.inFd(); }
  bool CharacterPending() const final { return stream_.CharacterPending(); }
  void EndPendingCharacter() final { stream_.EndPendingCharacter(); }
  TerminalTypeAnswer TerminalType() const final { return stream_.TerminalType(); }
  void SpeakUtf8(bool utf8) final { stream_.SetCharset(LineCharset(utf8)); }

 protected:
  explicit StreamLink(LineSettings settings) : settings_(settings) {}
  StreamLink(const StreamLink&) = delete;
  StreamLink& operator=(const StreamLink&) = delete;
  ~StreamLink() override = default;

  // From now on the line speaks codec, in the charset the settings ask for;
  // the codec's opening bytes are queued when the settings offer them.
  void Speak(std::unique_ptr<LineCodec> codec);
  // A telnet codec (asking for the terminal type when the charset is to be
  // found) or a raw one.
  std::unique_ptr<LineCodec> TelnetOrRaw(bool telnet) const;

  const LineSettings& settings() const { return settings_; }
  CallerStream& stream() { return stream_; }

 private:
  LineSettings settings_;
  CallerStream stream_;
};

}  // namespace wallnote
