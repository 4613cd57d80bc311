/*
 * Hands out one field per call and keeps the line, the position in it and whether a line is held
 * between calls, so a line is used up before the next is read.
 */
#include "board/field_reader.h"

namespace wallnote {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool FieldReader::Next(std::string& field) {
  for (;;) {
    if (!haveLine_) {
      if (!lines_.Next(line_)) return false;
      position_ = 0;
      haveLine_ = true;
      std::size_t first = line_.find_first_not_of(" \t");
      if (first == std::string::npos) {
        haveLine_ = false;  // an empty or blank line holds no field
        continue;
      }
    }
    if (position_ > line_.size()) {
      haveLine_ = false;
      continue;
    }
    while (position_ < line_.size() && IsBlank(line_[position_])) ++position_;
    field.clear();
    if (position_ < line_.size() && line_[position_] == '"') {
      std::size_t close = line_.find('"', position_ + 1);
      std::size_t end = close == std::string::npos ? line_.size() : close;
      field.assign(line_, position_ + 1, end - position_ - 1);
      std::size_t comma = line_.find(',', end);
      // One past the size marks the line as used up, while a position equal to the size still
      // yields a field: in "a," the comma at 1 gives 2, an empty field follows, then 3 ends the
      // line.
      position_ = comma == std::string::npos ? line_.size() + 1 : comma + 1;
    } else {
      std::size_t comma = line_.find(',', position_);
      std::size_t end = comma == std::string::npos ? line_.size() : comma;
      field.assign(line_, position_, end - position_);
      // For an empty field npos + 1 wraps to 0, so the erase is still valid.
      field.erase(field.find_last_not_of(" \t") + 1);
      position_ = comma == std::string::npos ? line_.size() + 1 : comma + 1;
    }
    return true;
  }
}

}  // namespace wallnote
