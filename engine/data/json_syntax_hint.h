#pragma once
#include <cstddef>
#include <string>

namespace exhibit {

// A JSON syntax error as its author needs it: the parser's message replaced,
// where the cause is a usual one, by what to do about it (a trailing comma,
// a missing comma, single quotes, a key without quotes, a word that is no
// value, text after the end, a file that ends too soon). `offset` is where
// the parser stopped; it moves to the place to show (for a missing comma,
// just after the value the comma belongs behind).
std::string explainJsonSyntaxError(const std::string& text, size_t& offset, const std::string& parserMessage);

}  // namespace exhibit
