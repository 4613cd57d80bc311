/*
 * Switches a caller's stream to a codec and queues that codec's opening bytes behind the switch,
 * when the settings offer them.
 */
#include "devices/stream_link.h"

#include <utility>

#include "devices/telnet_codec.h"

namespace wallnote {

void StreamLink::Speak(std::unique_ptr<LineCodec> codec) {
  // Taken first, since the move below leaves codec null.
  const std::string_view opening = settings_.offer ? codec->Opening() : std::string_view();
  stream_.Speak(std::move(codec), LineCharset(settings_.utf8));
  if (!opening.empty()) stream_.QueueRaw(opening);
}

std::unique_ptr<LineCodec> StreamLink::TelnetOrRaw(bool telnet) const {
  if (telnet) return std::make_unique<TelnetCodec>(settings_.detectCharset && settings_.offer);
  return std::make_unique<RawCodec>();
}

}  // namespace wallnote
