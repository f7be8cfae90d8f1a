#pragma once
#include <vector>

namespace exhibit {

class Scene;
struct SceneProblem;

// `exhibit check`'s look at the language files a scene's localization
// managers can load, each read as the manager reads it: files that cannot be
// read, keys a label shows that a file lacks, keys some files have and others
// lack (errors), and keys no label shows (warnings).
void checkLanguages(Scene& scene, std::vector<SceneProblem>& out);
// Adds checkLanguages to the scene checks, once per process.
void addLanguageCheck();

}  // namespace exhibit
