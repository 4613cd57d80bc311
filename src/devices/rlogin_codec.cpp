#include "devices/rlogin_codec.h"

namespace wallnote {
namespace {

constexpr std::string_view kRecordStart = "\xff\xff\x73\x73";
constexpr int kRecordSizes = 8;

}  // namespace

void RloginCodec::Decode(std::string_view bytes, std::string& data, std::string&) {
  for (const char c : bytes) {
    if (recordBytesLeft_ > 0) {
      --recordBytesLeft_;
      continue;
    }
    held_ += c;
    // Let go of held bytes from the front until what is held could still
    // begin a record: FF FF FF gives up one FF and keeps FF FF.
    while (!held_.empty() && kRecordStart.substr(0, held_.size()) != held_) {
      data += held_.front();
      held_.erase(0, 1);
    }
    if (held_.size() == kRecordStart.size()) {
      held_.clear();
      recordBytesLeft_ = kRecordSizes;
    }
  }
}

}  // namespace wallnote
