/*
 * Saves a learner's place in a lesson as a small JSON object and puts it back into a scene. Saving
 * gathers the language pair, the current view, the answer counts and, if there is one, the quiz
 * place. Restoring checks language, view and quiz against the scene before applying any of them,
 * then sets the language, clicks the view's button and resumes the quiz, in that order. Orbit and
 * zoom controllers can be reset separately.
 */
#include "player/web/view_state.h"

#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/quiz_resume.h"
#include "behaviour/localization/localization_manager.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_layout.h"

namespace exhibit::web {

namespace {

constexpr const char* kProgressMark = "exhibit-progress/2";

// A language code as modules write them: short, letters, digits, '-' or '_'.
bool languageCode(const std::string& s) {
  if (s.empty() || s.size() > 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return true;
}

UiButton* viewButton(Scene& scene, const std::string& id) {
  GameObject* o = scene.objectById(id);
  if (!o || !o->activeInHierarchy()) return nullptr;
  auto* button = o->getComponent<UiButton>();
  return button && button->view && button->isActiveAndEnabled() ? button : nullptr;
}

}  // namespace

// Each type's info is tested before its components are asked for, so a controller type whose info
// is null is skipped.
void resetViewControllers(Scene& scene) {
  if (TypeOf<ObjectOrbitClamped>::info)
    for (Component* c : scene.componentsOf<ObjectOrbitClamped>()) static_cast<ObjectOrbitClamped*>(c)->ResetView();
  if (TypeOf<ZoomScript>::info)
    for (Component* c : scene.componentsOf<ZoomScript>()) static_cast<ZoomScript*>(c)->ResetZoom();
}

Json progressOf(Scene& scene) {
  Json out = Json::object();
  out["format"] = std::string(kProgressMark);
  const LocalizationManager* manager = TypeOf<LocalizationManager>::info ? LocalizationManager::Instance(scene) : nullptr;
  if (manager && !manager->CurrentLanguage.empty()) out["language"] = manager->CurrentLanguage + "?" + manager->SecondaryLanguage;
  else out["language"] = nullptr;
  const UiLayout* layout = scene.service<UiLayout>();
  if (layout && !layout->view().empty()) out["view"] = layout->view();
  else out["view"] = nullptr;
  out["answered"] = {{"locate", LabelsManager::mlocatecount}, {"assembly", LabelsManager::mdragcount}};
  if (TypeOf<LabelsManager>::info) {
    // An empty text leaves the key out, which check() accepts just like a null.
    const std::string quiz = quizResumeText(scene);
    if (!quiz.empty()) out["quiz"] = quiz;
  }
  return out;
}

namespace {

// Returns false at the first field that fails, with the reason in `why`. The other outputs are
// filled on the way and may be half set by then, so after a failure the caller must use only
// `why`.
bool check(Scene& scene, const std::string& text, std::string& language, UiButton*& view, QuizResume& quiz,
           bool& hasQuiz, std::string& why) {
  // Through the engine's document reader: the library's own parser would
  // be a second reader in the wasm for this alone.
  JsonDocument doc;
  std::vector<LoadError> errors;
  if (!parseJsonDocument("progress", text, doc, errors)) return why = "not JSON", false;
  const Json& in = doc.json;
  if (!in.is_object()) return why = "not a JSON object", false;
  if (auto it = in.find("format"); it == in.end() || !it->is_string() || it->get<std::string>() != kProgressMark)
    return why = std::string("not ") + kProgressMark + " (an older version, or not a saved progress)", false;
  if (auto it = in.find("language"); it != in.end() && !it->is_null()) {
    if (!it->is_string()) return why = "a language that is not a text", false;
    language = it->get<std::string>();
    // Splits at the first '?': "en?fr" gives "en" and "fr", while "en?fr?de" fails because a code
    // may not contain '?'.
    const size_t q = language.find('?');
    if (q == std::string::npos || !languageCode(language.substr(0, q)) || !languageCode(language.substr(q + 1)))
      return why = "a language that is not two codes joined by '?'", false;
    if (!TypeOf<LocalizationManager>::info || !LocalizationManager::Instance(scene))
      return why = "a language, and the scene has no localization manager", false;
  }
  if (auto it = in.find("view"); it != in.end() && !it->is_null()) {
    // The assignment inside the condition hands the button to the caller. An inactive object, a
    // disabled button or one without a view gives null, and the whole text is refused.
    if (!it->is_string() || !(view = viewButton(scene, it->get<std::string>())))
      return why = "a view that is no view button of the scene", false;
  }
  if (auto it = in.find("quiz"); it != in.end() && !it->is_null()) {
    if (!it->is_string() || !TypeOf<LabelsManager>::info || !parseQuizResume(scene, it->get<std::string>(), quiz, why)) {
      // Keeps a reason given by parseQuizResume() and adds a general one only when there is none.
      if (why.empty()) why = "a quiz place this scene cannot take";
      return false;
    }
    hasQuiz = true;
  }
  return true;
}

}  // namespace

bool restoreProgress(Scene& scene, const std::string& text) {
  std::string language, why;
  UiButton* view = nullptr;
  QuizResume quiz;
  bool hasQuiz = false;
  if (!check(scene, text, language, view, quiz, hasQuiz, why)) {
    scene.log().warning("Saved progress not restored, the lesson starts afresh: " + why);
    return false;
  }
  // Restored before the first frame: state machines take the view's events only once started.
  scene.startPending();
  LearningRecord& learning = scene.learning();
  // The view comes back through its button: a platform's state restored
  // beside this text does not enter its own view (and quiz place) again.
  learning.takeResumeView();
  learning.takeResume();
  if (!language.empty()) LocalizationManager::Instance(scene)->SetLanguage(language);
  // Held across the click and the quiz restoring, and put back below whether or not the quiz place
  // could be applied.
  std::vector<LearningRecord::QuizTake> held = learning.holdTakes();
  if (view) view->click();
  std::string resumed;
  // A failure here only warns: language and view are already applied and stay, so the function
  // still returns true.
  if (hasQuiz && !applyQuizResume(scene, quiz, resumed, why))
    scene.log().warning("Saved quiz place not restored, the quiz starts afresh: " + why);
  learning.putBackTakes(std::move(held), resumed);
  return true;
}

}  // namespace exhibit::web
