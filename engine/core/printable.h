#pragma once
#include <string>
#include <string_view>

namespace exhibit {

// `text` with its control characters (C0, DEL and the C1 range U+0080 to
// U+009F) written as \uXXXX, for messages that quote input: a key or a log
// line holding ESC must not reach a terminal as a command.
std::string printable(std::string_view text);

}  // namespace exhibit
