#pragma once
#include <string>

namespace exhibit {

// What is wrong with the sound file at `path` for its kind (by extension:
// .wav, .ogg, .mp3, .m4a), judged from its header: "" when it looks right or
// its kind is not one of those. A WAV's format and data chunks are read, so a
// file cut short is found; the others are told by their first bytes.
std::string audioFileProblem(const std::string& path);

}  // namespace exhibit
