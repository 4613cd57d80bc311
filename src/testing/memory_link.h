#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "terminal/link.h"

namespace wallnote {

// A caller's line in memory: records every byte sent and every call made, and
// receives the bytes a test makes arrive.
class MemoryLink final : public Link {
 public:
  struct OpenCall {
    int port, irq, dataBits, parity;
    std::int32_t baud;
    int flow;
  };

  void OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud, int flow) override;
  void SendString(std::string_view text) override;
  std::string FlushInput() override { return std::exchange(received_, {}); }
  bool DataWaiting() override { return !received_.empty(); }
  unsigned char ReadChar() override;
  void ClosePort() override { ++closeCount_; }
  void FlushOutput() override { ++outputFlushes_; }
  int InputFd() const override { return -1; }
  bool HasReadAhead() const override { return !received_.empty(); }
  bool ReadArrived() override { return !received_.empty(); }
  TerminalTypeAnswer TerminalType() const override { return terminalType_; }
  void SpeakUtf8(bool utf8) override { spokenUtf8_ = utf8; }

  // Makes bytes arrive from the caller, as one burst.
  void Arrive(std::string_view bytes) { received_ += bytes; }
  // What the line knows of the caller's terminal type from now on.
  void SetTerminalType(TerminalTypeAnswer answer) { terminalType_ = std::move(answer); }
  // The charset the door last chose for the caller, if it chose one.
  const std::optional<bool>& spokenUtf8() const { return spokenUtf8_; }
  // The line drops once this many bytes in all have been sent.
  void HangUpAfter(std::size_t bytes) { hangUpAfter_ = bytes; }

  const std::string& sent() const { return sent_; }
  // Returns what was sent since the last call and forgets it.
  std::string TakeSent();
  const std::optional<OpenCall>& openCall() const { return openCall_; }
  int closeCount() const { return closeCount_; }
  int outputFlushes() const { return outputFlushes_; }

 private:
  std::string sent_;
  std::string received_;
  std::optional<std::size_t> hangUpAfter_;
  std::optional<OpenCall> openCall_;
  int closeCount_ = 0;
  int outputFlushes_ = 0;
  TerminalTypeAnswer terminalType_;
  std::optional<bool> spokenUtf8_;
};

}  // namespace wallnote
