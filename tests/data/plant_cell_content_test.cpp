/*
 * Cross-checks a lesson's scene file, sound files, narration list and language files, reading them
 * straight from the source tree with a JSON parser and a small WAV reader instead of the engine.
 * Sound names tie the data together: the scene's components refer to them, its assets map them to
 * files and lengths, and the narration list records the text each was made from. The readers
 * report bad input through return values, so a test checks those before it looks deeper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace exhibit {
namespace {

// The plant-cell lesson's committed files against each other: every sound the
// scene declares is there and lasts what the scene says, the narration is
// speech made from the texts the step panels show, and both languages have
// the same keys.

const std::string kModule = std::string(EXHIBIT_SOURCE_DIR) + "/samples/plant-cell/";

// Parsing does not throw: a missing or malformed file gives a discarded value, for which contains
// and is_object are false. That is what the tests' first assertions catch.
nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  if (!in) ADD_FAILURE() << "cannot open " << path;
  return nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// A file that cannot be opened gives an empty vector, which readWav then refuses as too short.
std::vector<unsigned char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Length is data bytes over bytes per second: 88200 bytes of mono 16-bit sound at 44100 Hz last
// 88200 / (44100 * 1 * 2) = 1 second. The divisor is nonzero for what readWav returns, as it
// refuses zero channels, a zero rate and other bit depths.
struct Wav {
  unsigned channels = 0, rate = 0, bits = 0;
  std::vector<unsigned char> data;
  double seconds() const { return double(data.size()) / (double(rate) * channels * (bits / 8)); }
};

// Reads n bytes, at most 4, as a little-endian number by starting from the last: 0x10 0x27 gives
// 0x27 << 8 | 0x10 = 10000. The caller must make sure that at + n stays within the buffer.
uint32_t le(const std::vector<unsigned char>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// A PCM WAV file's format and samples; nothing for anything else (why says what).
std::optional<Wav> readWav(const std::string& path, std::string& why) {
  const std::vector<unsigned char> b = readBytes(path);
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    why = "not a RIFF/WAVE file";
    return std::nullopt;
  }
  Wav w;
  bool format = false, data = false;
  // Walks the chunks after the 12-byte file header, stopping when fewer than the 8 bytes of a
  // chunk's id and size remain. Unknown chunks are stepped over, and the format and data may come
  // in either order.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + at, b.begin() + at + 4);
    const size_t size = le(b, at + 4, 4);
    // The loop condition guarantees at + 8 <= b.size(), so the subtraction cannot wrap around.
    if (size > b.size() - at - 8) {
      why = "chunk '" + id + "' runs past the end of the file";
      return std::nullopt;
    }
    // The fields read below end 16 bytes into the chunk's body, so a shorter one is not read and
    // the file is refused at the end.
    if (id == "fmt " && size >= 16) {
      if (le(b, at + 8, 2) != 1) {
        why = "not integer PCM (format " + std::to_string(le(b, at + 8, 2)) + ")";
        return std::nullopt;
      }
      w.channels = le(b, at + 10, 2);
      w.rate = le(b, at + 12, 4);
      w.bits = le(b, at + 22, 2);
      format = true;
    } else if (id == "data") {
      w.data.assign(b.begin() + at + 8, b.begin() + at + 8 + size);
      data = true;
    }
    // Chunks are padded to an even length and the size leaves the padding out: a size of 5
    // advances 8 + 5 + 1 = 14 bytes.
    at += 8 + size + (size & 1);
  }
  if (!format || !data || w.channels == 0 || w.rate == 0 || (w.bits != 8 && w.bits != 16)) {
    why = "no 8- or 16-bit PCM format and data chunk";
    return std::nullopt;
  }
  return w;
}

// The loudest sample, 0 (silence) to 1 (full scale), of the first channel.
double peak(const Wav& w) {
  double top = 0;
  // Bytes from one sample of the first channel to its next, for example 4 in 16-bit stereo. The
  // loop ignores an incomplete group at the end.
  const size_t step = w.channels * (w.bits / 8);
  for (size_t at = 0; at + step <= w.data.size(); at += step) {
    // 8-bit samples are unsigned with silence at 128, while 16-bit ones are signed. The cast
    // restores the sign: 0xC000 becomes -16384, a level of 0.5.
    const double v = w.bits == 8 ? (w.data[at] - 128) / 128.0 : int16_t(le(w.data, at, 2)) / 32768.0;
    top = std::max(top, std::abs(v));
  }
  return top;
}

// The clips the voice-over manager plays, by name.
void narrationClips(const nlohmann::json& objects, std::set<std::string>& out) {
  // Goes down through the children, where a missing list counts as empty and ends the descent. A
  // clip reference carries one leading character that is dropped, so the names match the keys of
  // assets.audio; the set merges repeated ones.
  for (const auto& o : objects) {
    for (const auto& c : o.value("components", nlohmann::json::array()))
      if (c.value("type", "") == "VoiceOverManager")
        for (const auto& language : c["m_VoiceOverData"])
          for (const auto& clip : language["m_VoiceOverClips"]) out.insert(clip.get<std::string>().substr(1));
    narrationClips(o.value("children", nlohmann::json::array()), out);
  }
}

TEST(PlantCellContent, EveryDeclaredSoundIsAWavOfItsDeclaredLength) {
  const nlohmann::json scene = readJson(kModule + "scene.json");
  ASSERT_TRUE(scene.contains("assets")) << "scene.json did not parse";
  const auto& audio = scene["assets"]["audio"];
  ASSERT_FALSE(audio.empty());
  for (const auto& [name, clip] : audio.items()) {
    ASSERT_TRUE(clip.contains("file")) << name << " has no file";
    const std::string file = clip["file"];
    std::string why;
    const std::optional<Wav> wav = readWav(kModule + file, why);
    ASSERT_TRUE(wav) << file << ": " << why;
    const double declared = clip["length"];
    // The tolerance is a tenth of the declared length, so a clip declared as 3 seconds may last
    // from 2.7 to 3.3.
    EXPECT_NEAR(wav->seconds(), declared, 0.1 * declared) << file << " lasts " << wav->seconds() << " s";
    EXPECT_EQ(wav->channels, 1u) << file;
  }
}

TEST(PlantCellContent, NarrationIsSpeechOfTheStepTexts) {
  const nlohmann::json scene = readJson(kModule + "scene.json");
  ASSERT_TRUE(scene.contains("objects")) << "scene.json did not parse";
  std::set<std::string> narration;
  narrationClips(scene["objects"], narration);
  ASSERT_EQ(narration.size(), 8u);  // four steps in two languages
  const nlohmann::json made = readJson(kModule + "audio/narration.json");
  for (const std::string& name : narration) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(scene["assets"]["audio"].contains(name));
    const auto& clip = scene["assets"]["audio"][name];
    std::string why;
    const std::optional<Wav> wav = readWav(kModule + clip["file"].get<std::string>(), why);
    ASSERT_TRUE(wav) << why;
    // A spoken sentence, not a cue tone: seconds long and not silent.
    EXPECT_GT(clip["length"].get<double>(), 2.0);
    EXPECT_GT(peak(*wav), 0.25);
    // Made from the text its step shows (stepN_CODE speaks process.stepN of plantcell_CODE).
    const std::string step = name.substr(4, name.find('_') - 4), code = name.substr(name.find('_') + 1);
    // For step1_01 the underscore is at 5, so step is the one character from 4, "1", and code is
    // "01": the text is process.step1 in plantcell_01.json.
    const nlohmann::json texts = readJson(kModule + "lang/plantcell_" + code + ".json");
    ASSERT_TRUE(made["clips"].contains(name)) << "audio/narration.json does not list it: run make narration";
    // The texts must match exactly, so even a change of punctuation in a language file calls for a
    // new clip.
    EXPECT_EQ(made["clips"][name]["text"], texts["process.step" + step])
        << "the text changed since the clip was made: run make narration";
  }
}

TEST(PlantCellContent, BothLanguagesHaveTheSameKeys) {
  const nlohmann::json english = readJson(kModule + "lang/plantcell_01.json");
  const nlohmann::json arabic = readJson(kModule + "lang/plantcell_30.json");
  ASSERT_TRUE(english.is_object() && arabic.is_object()) << "a language file did not parse";
  // Runs both ways round, because one pass finds only the keys its second file lacks.
  for (const auto& [a, b, bName] : {std::tuple{&english, &arabic, "plantcell_30"}, std::tuple{&arabic, &english, "plantcell_01"}})
    for (const auto& [key, text] : a->items()) {
      EXPECT_TRUE(b->contains(key)) << bName << ".json has no \"" << key << "\"";
      // The type is tested first, since get<std::string> throws on a value that is not a string.
      EXPECT_TRUE(text.is_string() && !text.get<std::string>().empty()) << "\"" << key << "\" is empty or not text";
    }
}

}  // namespace
}  // namespace exhibit
