#pragma once

#include <string>

#include "platform/failures.h"
#include "platform/files.h"

namespace wallnote {

// Reads a text file as comma-separated fields, the way the template and colour
// filter files are written: a field ends at a comma or the end of a line;
// blanks in front of a field and behind an unquoted one are dropped; a field
// that begins with a double quote runs to the next double quote (or the end of
// the line) and may hold commas, and anything after the closing quote up to
// the next comma is ignored. An empty line holds no field.
class FieldReader {
 public:
  FieldReader(const std::string& name, ErrorLocation location) : lines_(name, location) {}

  // Reads the next field; false at the end of the file.
  bool Next(std::string& field);

 private:
  LineReader lines_;
  std::string line_;
  std::size_t position_ = 0;
  bool haveLine_ = false;
};

}  // namespace wallnote
