#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// The fuzz targets: each takes any bytes and must neither crash, hang, leak
// nor trip a sanitizer, whatever they hold. libFuzzer calls them through
// libfuzzer_entry.cpp (one executable per target, in the clang build that
// EXHIBIT_FUZZ configures); fuzz_replay runs them over the committed corpus
// in the ordinary builds, so that every case found once stays a test.
namespace exhibit::fuzz {

// A scene file's text, loaded and, when it loads, run for a few frames.
int sceneFile(const uint8_t* data, size_t size);
// A scenario file, read and checked against a small scene; when its steps are
// short, run.
int scenarioFile(const uint8_t* data, size_t size);
// The JSON of one timeline asset, played by a director over a few seconds.
int timeline(const uint8_t* data, size_t size);
// The JSON of one engine.StateMachine component (its "type" is supplied),
// run for a few frames.
int stateMachine(const uint8_t* data, size_t size);
// A language data file, read by the localization reader.
int languageFile(const uint8_t* data, size_t size);

// A sequence of the web player's C API calls (touches, pointer, axes, steps,
// snapshots, controls' actions, path reads) decoded from the bytes, against
// the starter loaded afresh.
int webInput(const uint8_t* data, size_t size);
// A language data file as the first language of a localized scene, run with
// language switches and a web snapshot built after each frame and switch.
int localizedScene(const uint8_t* data, size_t size);

using Target = int (*)(const uint8_t*, size_t);
// The target named "scene", "scenario", "timeline", "state_machine",
// "language", "web_input" or "localized"; null for another name.
Target targetNamed(std::string_view name);

}  // namespace exhibit::fuzz
