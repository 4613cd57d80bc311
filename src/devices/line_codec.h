#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devices/telnet_decoder.h"
#include "devices/utf8_decoder.h"

namespace wallnote {

// How the far end of the caller's line speaks.
struct LineSpeech {
  // A telnet client: its commands are taken out of what it sends and
  // answered, and every 255 the door sends is doubled.
  bool telnet = false;
  // A UTF-8 terminal: bytes 128 to 255 go out as the UTF-8 form of their
  // code page 437 character, and what comes in is turned back.
  bool utf8 = false;

  bool operator==(const LineSpeech&) const = default;
};

// How a real link is asked to speak when the door starts.
struct LineSettings {
  // Telnet on or off; nothing leaves it to the line (a socket speaks telnet).
  std::optional<bool> telnet;
  bool utf8 = false;
  // A telnet line offers WILL ECHO and WILL SGA when it opens (not in display
  // mode, which reads no keys).
  bool offer = true;
};

// Translates between the door's code page 437 bytes and the bytes on the
// caller's line, both ways, as the line's LineSpeech says; a plain line gets
// and gives the bytes as they are. Input may be split anywhere across reads.
class LineCodec {
 public:
  LineCodec() = default;
  explicit LineCodec(LineSpeech speech) : speech_(speech) {}

  // Appends the door's bytes in the line's form to out.
  void Encode(std::string_view text, std::string& out) const;
  // Decodes what arrived: the caller's bytes are appended to data, and what
  // the door answers a telnet client to answers.
  void Decode(std::string_view bytes, std::string& data, std::string& answers);

  const LineSpeech& speech() const { return speech_; }

 private:
  LineSpeech speech_;
  TelnetDecoder telnet_;
  Utf8Decoder utf8_;
  std::string telnetData_;
};

}  // namespace wallnote
