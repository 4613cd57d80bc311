#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/failures.h"

namespace wallnote {

// Each byte as two lower-case hex digits.
std::string LowerHex(std::string_view bytes);

// Twice count hex digits from the kernel's random source, as no one can guess
// them. A failure of the source throws FatalError with the location.
std::string RandomHexDigits(std::size_t count, ErrorLocation location);

}  // namespace wallnote
