#include "headless_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/cp437.h"

namespace wallnote {
namespace {

constexpr const char* kBrowser = "/usr/bin/chromium-headless-shell";

class Parser {
 public:
  explicit Parser(const std::string& text) : text_(text) {}

  Json Value() {
    Skip();
    if (pos_ >= text_.size()) throw std::runtime_error("json: end");
    const char c = text_[pos_];
    Json v;
    if (c == '{') {
      v.type = Json::Type::kObject;
      ++pos_;
      Skip();
      if (Peek('}')) return ++pos_, v;
      for (;;) {
        Skip();
        std::string key = String();
        Skip();
        Expect(':');
        v.object[key] = Value();
        Skip();
        if (Peek(',')) {
          ++pos_;
          continue;
        }
        Expect('}');
        return v;
      }
    }
    if (c == '[') {
      v.type = Json::Type::kArray;
      ++pos_;
      Skip();
      if (Peek(']')) return ++pos_, v;
      for (;;) {
        v.array.push_back(Value());
        Skip();
        if (Peek(',')) {
          ++pos_;
          continue;
        }
        Expect(']');
        return v;
      }
    }
    if (c == '"') {
      v.type = Json::Type::kString;
      v.string = String();
      return v;
    }
    if (text_.compare(pos_, 4, "true") == 0) {
      pos_ += 4;
      v.type = Json::Type::kBool;
      v.boolean = true;
      return v;
    }
    if (text_.compare(pos_, 5, "false") == 0) {
      pos_ += 5;
      v.type = Json::Type::kBool;
      return v;
    }
    if (text_.compare(pos_, 4, "null") == 0) {
      pos_ += 4;
      return v;
    }
    std::size_t used = 0;
    v.type = Json::Type::kNumber;
    v.number = std::stod(text_.substr(pos_, 40), &used);
    pos_ += used;
    return v;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && std::string(" \t\r\n").find(text_[pos_]) != std::string::npos) {
      ++pos_;
    }
  }
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  void Expect(char c) {
    if (!Peek(c)) throw std::runtime_error(std::string("json: expected ") + c);
    ++pos_;
  }
  unsigned long Hex4() {
    unsigned long v = std::stoul(text_.substr(pos_, 4), nullptr, 16);
    pos_ += 4;
    return v;
  }
  std::string String() {
    Expect('"');
    std::string out;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      char c = text_[pos_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      char e = text_[pos_++];
      switch (e) {
        case 'n':
          out += '\n';
          break;
        case 't':
          out += '\t';
          break;
        case 'r':
          out += '\r';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'u': {
          unsigned long c1 = Hex4();
          if (c1 >= 0xD800 && c1 < 0xDC00 && text_.compare(pos_, 2, "\\u") == 0) {
            pos_ += 2;
            unsigned long c2 = Hex4();
            c1 = 0x10000 + ((c1 - 0xD800) << 10) + (c2 - 0xDC00);
          }
          AppendUtf8(static_cast<char32_t>(c1), out);
          break;
        }
        default:
          out += e;
      }
    }
    Expect('"');
    return out;
  }

  const std::string& text_;
  std::size_t pos_ = 0;
};

std::string Base64Decode(const std::string& in) {
  std::string out;
  int value = 0;
  int bits = -8;
  for (char c : in) {
    int d;
    if (c >= 'A' && c <= 'Z')
      d = c - 'A';
    else if (c >= 'a' && c <= 'z')
      d = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      d = c - '0' + 52;
    else if (c == '+')
      d = 62;
    else if (c == '/')
      d = 63;
    else
      continue;
    value = (value << 6) | d;
    bits += 6;
    if (bits >= 0) {
      out += static_cast<char>((value >> bits) & 0xFF);
      bits -= 8;
    }
  }
  return out;
}

}  // namespace

const Json& Json::operator[](const std::string& name) const {
  static const Json kNull;
  auto it = object.find(name);
  return it == object.end() ? kNull : it->second;
}

Json Json::Parse(const std::string& text) { return Parser(text).Value(); }

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04x", c);
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

bool HeadlessBrowser::Available() { return access(kBrowser, X_OK) == 0; }

HeadlessBrowser::HeadlessBrowser(int width, int height) {
  char pattern[] = "/tmp/wallnote-browser-XXXXXX";
  if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp");
  profile_ = pattern;
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // The DevTools pipe: the browser reads on 3 and writes on 4.
    dup2(in[0], 3);
    dup2(out[1], 4);
    int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    for (int fd = 5; fd < 1024; ++fd) close(fd);
    const std::string size =
        "--window-size=" + std::to_string(width) + "," + std::to_string(height);
    const std::string profile = "--user-data-dir=" + profile_;
    std::vector<const char*> argv = {kBrowser,
                                     "--remote-debugging-pipe",
                                     "--no-first-run",
                                     "--disable-gpu",
                                     "--hide-scrollbars",
                                     "--force-color-profile=srgb",
                                     size.c_str(),
                                     profile.c_str()};
    // The sandbox cannot run as root; the page is the test's own file.
    if (geteuid() == 0) argv.push_back("--no-sandbox");
    argv.push_back("about:blank");
    argv.push_back(nullptr);
    execv(kBrowser, const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  toBrowser_ = in[1];
  fromBrowser_ = out[0];
  Json targets = Call("Target.getTargets", "{}", false);
  std::string target;
  for (const Json& t : targets["targetInfos"].array) {
    if (t["type"].string == "page") target = t["targetId"].string;
  }
  if (target.empty()) throw std::runtime_error("no page in the browser");
  Json attached = Call("Target.attachToTarget",
                       "{\"targetId\":" + JsonString(target) + ",\"flatten\":true}", false);
  sessionId_ = attached["sessionId"].string;
  Call("Page.enable", "{}");
  Call("Network.enable", "{}");
}

HeadlessBrowser::~HeadlessBrowser() {
  if (toBrowser_ >= 0) {
    const std::string close = "{\"id\":999999,\"method\":\"Browser.close\"}";
    (void)!write(toBrowser_, close.c_str(), close.size() + 1);
    ::close(toBrowser_);
  }
  if (pid_ > 0) {
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      usleep(100000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  if (fromBrowser_ >= 0) ::close(fromBrowser_);
  std::error_code ignored;
  std::filesystem::remove_all(profile_, ignored);
}

Json HeadlessBrowser::Next() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  for (;;) {
    const std::size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      Json message = Json::Parse(buffer_.substr(0, end));
      buffer_.erase(0, end + 1);
      return message;
    }
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("browser silent");
    pollfd p{fromBrowser_, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char chunk[65536];
    ssize_t n = read(fromBrowser_, chunk, sizeof chunk);
    if (n <= 0) throw std::runtime_error("browser gone");
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

void HeadlessBrowser::Note(const Json& message) {
  const std::string& method = message["method"].string;
  if (method == "Network.requestWillBeSent") {
    requests_.push_back(message["params"]["request"]["url"].string);
  }
  if (!method.empty()) events_.push_back(method);
}

Json HeadlessBrowser::Call(const std::string& method, const std::string& params, bool inSession) {
  const int id = nextId_++;
  std::string text = "{\"id\":" + std::to_string(id) + ",\"method\":" + JsonString(method) +
                     ",\"params\":" + params;
  if (inSession) text += ",\"sessionId\":" + JsonString(sessionId_);
  text += "}";
  text += '\0';
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = write(toBrowser_, text.data() + done, text.size() - done);
    if (n <= 0) throw std::runtime_error("browser gone");
    done += static_cast<std::size_t>(n);
  }
  for (;;) {
    Json message = Next();
    Note(message);
    if (message["id"].type == Json::Type::kNumber && static_cast<int>(message["id"].number) == id) {
      if (message["error"].type != Json::Type::kNull) {
        throw std::runtime_error(method + " failed: " + message["error"]["message"].string);
      }
      return message["result"];
    }
  }
}

void HeadlessBrowser::Open(const std::string& url) {
  events_.clear();
  Call("Page.navigate", "{\"url\":" + JsonString(url) + "}");
  for (;;) {
    for (const std::string& e : events_) {
      if (e == "Page.loadEventFired") return;
    }
    Note(Next());
  }
}

void HeadlessBrowser::Resize(int width, int height, bool mobile) {
  Call("Emulation.setDeviceMetricsOverride",
       "{\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
           ",\"deviceScaleFactor\":1,\"mobile\":" + (mobile ? "true" : "false") + "}");
}

Json HeadlessBrowser::Evaluate(const std::string& expression) {
  Json result = Call("Runtime.evaluate",
                     "{\"expression\":" + JsonString(expression) + ",\"returnByValue\":true}");
  if (result["exceptionDetails"].type != Json::Type::kNull) {
    throw std::runtime_error("script failed: " + expression);
  }
  const Json& value = result["result"]["value"];
  if (value.type != Json::Type::kString) return value;
  return Json::Parse(value.string);
}

std::string HeadlessBrowser::Screenshot(int width, int height) {
  Json shot =
      Call("Page.captureScreenshot",
           "{\"format\":\"png\",\"captureBeyondViewport\":true,\"clip\":{\"x\":0,\"y\":0,"
           "\"width\":" +
               std::to_string(width) + ",\"height\":" + std::to_string(height) + ",\"scale\":1}}");
  return Base64Decode(shot["data"].string);
}

}  // namespace wallnote
