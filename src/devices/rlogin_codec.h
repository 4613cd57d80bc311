#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "devices/line_codec.h"

namespace wallnote {

// An RLogin client's connection after its handshake: an 8-bit stream both
// ways, the door's bytes sent as they are, with the client's window-size
// records taken out of what it sends: the four bytes FF FF 73 73 and the
// eight that follow (rows, columns and pixel sizes, which the door has no
// use for), wherever they fall and however they are split across reads.
// Every other byte passes as it is, 255 included. The door never asks for
// window sizes, and opens with nothing: the byte that accepts the handshake
// is sent before the visit.
class RloginCodec final : public LineCodec {
 public:
  RloginCodec() = default;
  explicit RloginCodec(std::string terminalType) : terminalType_(std::move(terminalType)) {}

  void Encode(std::string_view text, std::string& out) const override { out += text; }
  // Bytes that may begin a record are held until the next bytes show
  // whether they do.
  void Decode(std::string_view bytes, std::string& data, std::string& answers) override;

  // The terminal type of the handshake, known from the start: nothing is
  // ever awaited.
  TerminalTypeAnswer TerminalType() const override { return {false, terminalType_}; }

  // The bytes held back as a possible start of a record.
  const std::string& held() const { return held_; }

 private:
  std::string terminalType_;
  std::string held_;
  int recordBytesLeft_ = 0;
};

}  // namespace wallnote
