#pragma once

#include <string>
#include <string_view>

namespace wallnote {

// Takes an RLogin client's window-size records out of what it sends: the
// four bytes FF FF 73 73 and the eight that follow (rows, columns and pixel
// sizes, which the door has no use for), wherever they fall and however they
// are split across reads. Every other byte passes as it is, 255 included.
class RloginWindowFilter {
 public:
  // Appends the bytes that are not part of a record to out. Bytes that may
  // begin a record are held until the next bytes show whether they do.
  void Decode(std::string_view bytes, std::string& out);

  // The bytes held back as a possible start of a record.
  const std::string& held() const { return held_; }

 private:
  std::string held_;
  int recordBytesLeft_ = 0;
};

}  // namespace wallnote
