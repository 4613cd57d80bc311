#pragma once

#include "terminal/link.h"

namespace wallnote {

// Port 0: the caller sits at the local keyboard; nothing is opened or sent.
class LocalLink final : public Link {
 public:
  void OpenPort(int, int, int, int, std::int32_t, int) override {}
  void SendString(std::string_view) override {}
  std::string FlushInput() override { return {}; }
  bool DataWaiting() override { return false; }
  unsigned char ReadChar() override { return 0; }
  void ClosePort() override {}
  void FlushOutput() override {}
  int InputFd() const override { return -1; }
  bool HasReadAhead() const override { return false; }
  bool ReadArrived() override { return false; }
};

}  // namespace wallnote
