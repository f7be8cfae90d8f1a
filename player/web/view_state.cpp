#include "player/web/view_state.h"

#include "behaviour/learning/labels_manager.h"
#include "behaviour/localization/localization_manager.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "behaviour/view/zoom_script.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_layout.h"

namespace exhibit::web {

namespace {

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

void resetViewControllers(Scene& scene) {
  if (TypeOf<ObjectOrbitClamped>::info)
    for (Component* c : scene.componentsOf<ObjectOrbitClamped>()) static_cast<ObjectOrbitClamped*>(c)->ResetView();
  if (TypeOf<ZoomScript>::info)
    for (Component* c : scene.componentsOf<ZoomScript>()) static_cast<ZoomScript*>(c)->ResetZoom();
}

Json progressOf(Scene& scene) {
  Json out = Json::object();
  const LocalizationManager* manager = TypeOf<LocalizationManager>::info ? LocalizationManager::Instance(scene) : nullptr;
  if (manager && !manager->CurrentLanguage.empty()) out["language"] = manager->CurrentLanguage + "?" + manager->SecondaryLanguage;
  else out["language"] = nullptr;
  const UiLayout* layout = scene.service<UiLayout>();
  if (layout && !layout->view().empty()) out["view"] = layout->view();
  else out["view"] = nullptr;
  out["answered"] = {{"locate", LabelsManager::mlocatecount}, {"assembly", LabelsManager::mdragcount}};
  return out;
}

bool restoreProgress(Scene& scene, const std::string& text) {
  const Json in = Json::parse(text, nullptr, false);
  if (in.is_discarded() || !in.is_object()) return false;
  std::string language;
  if (auto it = in.find("language"); it != in.end() && !it->is_null()) {
    if (!it->is_string()) return false;
    language = it->get<std::string>();
    const size_t q = language.find('?');
    if (q == std::string::npos || !languageCode(language.substr(0, q)) || !languageCode(language.substr(q + 1))) return false;
  }
  UiButton* view = nullptr;
  if (auto it = in.find("view"); it != in.end() && !it->is_null()) {
    if (!it->is_string() || !(view = viewButton(scene, it->get<std::string>()))) return false;
  }
  if (!language.empty()) {
    LocalizationManager* manager = TypeOf<LocalizationManager>::info ? LocalizationManager::Instance(scene) : nullptr;
    if (!manager) return false;
    manager->SetLanguage(language);
  }
  if (view) view->click();
  return true;
}

}  // namespace exhibit::web
