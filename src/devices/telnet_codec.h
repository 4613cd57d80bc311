#pragma once

#include <string>
#include <string_view>

#include "devices/line_codec.h"
#include "devices/telnet_decoder.h"

namespace wallnote {

// A telnet client's connection: the line opens with the offer of WILL ECHO
// and WILL SGA (and DO TERMINAL-TYPE when the terminal type is asked for),
// every 255 the door sends is doubled, and the client's commands are taken
// out of what it sends and answered (TelnetDecoder).
class TelnetCodec final : public LineCodec {
 public:
  explicit TelnetCodec(bool askTerminalType = false)
      : askTerminalType_(askTerminalType), decoder_(askTerminalType) {}

  std::string_view Opening() const override { return TelnetDecoder::Offer(askTerminalType_); }
  void Encode(std::string_view text, std::string& out) const override;
  void Decode(std::string_view bytes, std::string& data, std::string& answers) override {
    decoder_.Feed(bytes, data, answers);
  }
  TerminalTypeAnswer TerminalType() const override {
    return {decoder_.terminalTypeAwaited(), decoder_.terminalType()};
  }

 private:
  bool askTerminalType_;
  TelnetDecoder decoder_;
};

}  // namespace wallnote
