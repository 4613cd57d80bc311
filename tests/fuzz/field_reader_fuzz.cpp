// Comma-separated fields, as the template and colour filter files hold them,
// from any bytes: every field is read without a line end or a Ctrl-Z in it,
// and the colour filters built from the same file stay within their limits.
#include <cstddef>
#include <cstdint>

#include "board/colour_filters.h"
#include "board/field_reader.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wallnote;
  fuzz::EnterScratchFolder();
  fuzz::PutFile("wallnote.col", {reinterpret_cast<const char*>(data), size});
  FieldReader reader("wallnote.col", ErrorLocation::kFilterRead);
  std::string field;
  std::size_t fields = 0;
  while (reader.Next(field)) {
    if (field.find_first_of("\n\x1A") != std::string::npos) fuzz::Fail("a line end in a field");
    // A field ends at a comma or a line end: never more of them than bytes and one.
    if (++fields > size + 1) fuzz::Fail("more fields than commas and lines");
  }
  FilterTable table;
  LoadColourFilters(table);
  if (table.filters.size() > 26) fuzz::Fail("more than 26 filters");
  for (const ColourFilter& filter : table.filters) {
    if (filter.codes.size() > 10) fuzz::Fail("more than 10 codes");
  }
  return 0;
}
