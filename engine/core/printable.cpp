/*
 * Escapes control characters in one pass over the bytes and leaves the rest, multi-byte UTF-8
 * included, as they are.
 */
#include "engine/core/printable.h"

namespace exhibit {

std::string printable(std::string_view text) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto u = static_cast<unsigned char>(text[i]);
    unsigned code = 0x100;  // none
    if (u < 0x20 || u == 0x7F) code = u;
    else if (u == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
             static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      code = static_cast<unsigned char>(text[++i]);
    if (code == 0x100) {
      out += text[i];
      continue;
    }
    out += "\\u00";
    out += hex[code >> 4];
    out += hex[code & 15];
  }
  return out;
}

}  // namespace exhibit
