#pragma once

#include <string>
#include <string_view>

#include "terminal/link.h"

namespace wallnote {

// How the far end of a stream link frames the bytes of the caller's line
// (raw, telnet, and whatever way in comes next), chosen when the link opens.
// It sits below the charset: it encodes what the charset has made of the
// door's bytes and decodes what arrives before the charset sees it. Input may
// be split anywhere across reads, so a codec keeps what is under way.
class LineCodec {
 public:
  virtual ~LineCodec() = default;

  // What the door sends first when the line opens for a visit that reads
  // keys (a telnet offer); nothing for most lines.
  virtual std::string_view Opening() const { return {}; }
  // Appends text in the line's form to out.
  virtual void Encode(std::string_view text, std::string& out) const = 0;
  // Decodes bytes as they arrived: the caller's own bytes are appended to
  // data, and what the door answers the far end at once to answers.
  virtual void Decode(std::string_view bytes, std::string& data, std::string& answers) = 0;
  // The caller's terminal type as the line's way in tells it (a telnet
  // client asked for it, an RLogin client's handshake); none for most lines.
  virtual TerminalTypeAnswer TerminalType() const { return {}; }
};

// A line that carries the bytes as they are, both ways.
class RawCodec final : public LineCodec {
 public:
  void Encode(std::string_view text, std::string& out) const override { out += text; }
  void Decode(std::string_view bytes, std::string& data, std::string&) override { data += bytes; }
};

}  // namespace wallnote
