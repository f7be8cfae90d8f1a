#pragma once
#include <string>
#include <string_view>

namespace exhibit {

// Reads one JSON string token, quotes included, into its unescaped UTF-8
// text. False, with `out` unspecified, for anything the JSON library's reader
// refuses: a missing quote, an unescaped quote or control character, an
// unknown escape, a \u escape without four hex digits or with an unpaired
// surrogate, ill-formed UTF-8. Small and without the library's parser, which
// the web player would otherwise carry for this alone.
bool decodeJsonString(std::string_view token, std::string& out);

}  // namespace exhibit
