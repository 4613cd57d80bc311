#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wallnote {

// A small JSON value, enough for the browser's replies.
struct Json {
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };
  Type type = Type::kNull;
  bool boolean = false;
  double number = 0;
  std::string string;
  std::vector<Json> array;
  std::map<std::string, Json> object;

  // The member name, or a null value when there is none.
  const Json& operator[](const std::string& name) const;
  static Json Parse(const std::string& text);
};

// JSON text for a string.
std::string JsonString(const std::string& text);

// A real headless browser (chromium-headless-shell) driven over its
// DevTools pipe. Throws std::runtime_error when it cannot be started.
class HeadlessBrowser {
 public:
  HeadlessBrowser(int width, int height);
  ~HeadlessBrowser();
  HeadlessBrowser(const HeadlessBrowser&) = delete;
  HeadlessBrowser& operator=(const HeadlessBrowser&) = delete;

  // True when the browser is installed.
  static bool Available();

  // Loads url and waits for its load event.
  void Open(const std::string& url);
  // Makes the page lay out as on a phone (or a desktop) of that width.
  void Resize(int width, int height, bool mobile);
  // The value of a script run in the page by the test (not by the page: its
  // policy forbids scripts), as JSON text.
  Json Evaluate(const std::string& expression);
  // A PNG of the top of the page, width by height CSS pixels.
  std::string Screenshot(int width, int height);
  // Every URL the page asked for since the browser started.
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  Json Call(const std::string& method, const std::string& params, bool inSession = true);
  Json Next();
  void Note(const Json& message);

  int pid_ = -1;
  int toBrowser_ = -1;
  int fromBrowser_ = -1;
  std::string buffer_;
  std::string sessionId_;
  int nextId_ = 1;
  std::vector<std::string> requests_;
  std::vector<std::string> events_;
  std::string profile_;
};

}  // namespace wallnote
