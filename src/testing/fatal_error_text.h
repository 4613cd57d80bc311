#pragma once

#include <functional>
#include <string>

#include "platform/failures.h"

namespace wallnote {

// What the FatalError that action throws says ("Error 62 at location 1", as
// the caller and wallnote.bug are told), or "" when it throws none; any
// other exception goes on to the test.
inline std::string FatalErrorText(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return error.what();
  }
  return "";
}

}  // namespace wallnote
