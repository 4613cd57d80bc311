/*
 * Stands in for the caller's line with two strings, one for each direction, and can drop the line
 * in the middle of a send.
 */
#include "testing/memory_link.h"

#include "platform/failures.h"

namespace wallnote {

void MemoryLink::OpenPort(int port, int irq, int dataBits, int parity, std::int32_t baud,
                          int flow) {
  openCall_ = OpenCall{port, irq, dataBits, parity, baud, flow};
}

void MemoryLink::SendString(std::string_view text) {
  // With a limit of 10 and 8 bytes held, sending 5 keeps 2 and throws; reaching exactly 10 does
  // not.
  if (hangUpAfter_ && sent_.size() + text.size() > *hangUpAfter_) {
    sent_ += text.substr(0, *hangUpAfter_ - sent_.size());
    throw HangUp();
  }
  sent_ += text;
}

unsigned char MemoryLink::ReadChar() {
  unsigned char c = static_cast<unsigned char>(received_.front());
  received_.erase(0, 1);
  return c;
}

std::string MemoryLink::TakeSent() {
  std::string taken;
  taken.swap(sent_);
  return taken;
}

}  // namespace wallnote
