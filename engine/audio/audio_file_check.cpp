/*
 * Checks by extension that an audio file starts the way its format should, reading headers and no
 * sound data. The result is empty when nothing was found wrong, otherwise a phrase that the caller
 * puts after the file's name. WAV files get a walk through their chunks, the other kinds a look at
 * their first 12 bytes.
 */
#include "engine/audio/audio_file_check.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace exhibit {

namespace {

// Joins four bytes with the lowest first, as RIFF stores numbers, whatever the byte order of the
// machine: 44 AC 00 00 in hex gives 44100.
uint32_t word(const unsigned char* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

// Closes the handle on each of the many early returns. Copying is disabled because two copies
// would close the same handle.
struct File {
  std::FILE* f;
  explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
  ~File() {
    if (f) std::fclose(f);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
};

// RIFF "WAVE" with a "fmt " chunk before a "data" chunk that the file holds whole.
std::string wavProblem(std::FILE* in, unsigned long long size) {
  unsigned char h[12];
  if (std::fread(h, 1, 12, in) != 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
    return "is not a WAV file: it does not start with \"RIFF\" and \"WAVE\"";
  bool format = false;
  // Offset of the next unread byte, kept in step with each read and seek below; it starts after
  // the 12-byte RIFF header. Being 64 bits wide, it can add a 32-bit chunk length without
  // wrapping.
  unsigned long long at = 12;
  // A few chunks come before the data in practice (fmt, fact, LIST); a file of
  // nothing but chunk headers ends the walk at its end.
  for (int chunks = 0; chunks < 64; ++chunks) {
    unsigned char c[8];
    if (std::fread(c, 1, 8, in) != 8) return format ? "has no \"data\" chunk" : "has no \"fmt \" chunk";
    const unsigned long long length = word(c + 4);
    at += 8;
    if (std::memcmp(c, "fmt ", 4) == 0) {
      unsigned char f[16];
      if (length < 16 || std::fread(f, 1, 16, in) != 16) return "has a \"fmt \" chunk shorter than 16 bytes";
      const unsigned channels = f[2] | f[3] << 8;
      const uint32_t rate = word(f + 4);
      const unsigned bits = f[14] | f[15] << 8;
      if (channels == 0 || rate == 0 || bits == 0) return "has a \"fmt \" chunk with no channels, sample rate or sample size";
      format = true;
      at += 16;
      // Skips what is left of the chunk after the 16 bytes read, plus the pad byte that follows an
      // odd length: 18 leaves 2 to skip, 17 leaves 1 and a pad.
      if (std::fseek(in, static_cast<long>(length - 16 + (length & 1)), SEEK_CUR) != 0) return "is cut short in its \"fmt \" chunk";
      at += length - 16 + (length & 1);
      continue;
    }
    if (std::memcmp(c, "data", 4) == 0) {
      if (!format) return "has its \"data\" chunk before a \"fmt \" chunk";
      // With a plain 16-byte format chunk the data starts at 12 + 8 + 16 + 8 = 44. A length of
      // 1000 then needs a file of at least 1044 bytes; at 1043 it is reported as cut short with
      // 999 left. A pad byte after the data is not required.
      if (at + length > size)
        return "is cut short: its data chunk says " + std::to_string(length) + " bytes, the file has " +
               std::to_string(size - at) + " after its header";
      return "";
    }
    // The size comparison is needed because seeking past the end of a file usually succeeds.
    if (at + length > size || std::fseek(in, static_cast<long>(length + (length & 1)), SEEK_CUR) != 0)
      return "is cut short in a chunk before its data";
    at += length + (length & 1);
  }
  return "has no \"data\" chunk among its first 64 chunks";
}

}  // namespace

// The extension is compared in lower case, so ".WAV" is checked too. A file with another extension
// gets the empty result without being opened.
std::string audioFileProblem(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".wav" && ext != ".ogg" && ext != ".mp3" && ext != ".m4a") return "";
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  File file(path);
  if (ec || !file.f) return "cannot be read";
  if (ext == ".wav") return wavProblem(file.f, size);
  // Files may be shorter than 12 bytes, so each test below checks how many bytes arrived before
  // relying on them.
  std::array<unsigned char, 12> h{};
  const size_t got = std::fread(h.data(), 1, h.size(), file.f);
  if (ext == ".ogg" && (got < 4 || std::memcmp(h.data(), "OggS", 4) != 0)) return "is not an Ogg file: it does not start with \"OggS\"";
  // Without an ID3 tag the file must open with a frame, marked by 11 set bits: FF, then a byte
  // whose top three bits are set. FF FB passes, since FB & E0 is E0.
  if (ext == ".mp3" && !(got >= 3 && std::memcmp(h.data(), "ID3", 3) == 0) && !(got >= 2 && h[0] == 0xFF && (h[1] & 0xE0) == 0xE0))
    return "is not an MP3 file: it starts with neither an ID3 tag nor a frame";
  // The box name comes after a 4-byte box size, hence the offset of 4.
  if (ext == ".m4a" && (got < 8 || std::memcmp(h.data() + 4, "ftyp", 4) != 0)) return "is not an MPEG-4 audio file: it has no \"ftyp\" box";
  return "";
}

}  // namespace exhibit
