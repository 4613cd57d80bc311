// What the door does when an exception escapes everything (a fault in the
// door itself): one line on standard error, then abort(), as the C++
// library's own handler does. The library's handler names the exception's
// type, which pulls its whole symbol demangler into the static door (some
// 49 KB that every node would map); this one, linked into the program in
// its place, gives the exception's message alone.
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <string_view>

namespace {

void Say(std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

}  // namespace

// The C++ library's default terminate handler, defined here so that the
// linker takes this one and leaves the library's out.
namespace __gnu_cxx {  // NOLINT(cert-dcl58-cpp,bugprone-reserved-identifier)

void __verbose_terminate_handler() {  // NOLINT(bugprone-reserved-identifier)
  Say("wallnote: stopped by an unexpected error");
  if (const std::exception_ptr error = std::current_exception()) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Say(": ");
      Say(e.what());
    } catch (...) {  // NOLINT(bugprone-empty-catch): anything else has no text to give
    }
  }
  Say("\n");
  std::abort();
}

}  // namespace __gnu_cxx
