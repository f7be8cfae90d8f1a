// `exhibit_probe`: the exhibit command with a few test-only component types,
// so that scenario files can watch what the runner does frame by frame. The
// probes write what they see to the engine log, and the scenarios below
// tests/player/probe/ expect those lines.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "behaviour/behaviour_types.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event_data.h"
#include "player/commands.h"

namespace exhibit::player_probe {

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Stationary: return "stationary";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Canceled: return "canceled";
  }
  return "?";
}

// Keeps one line per frame of what the Input service reads, in `seen`:
//   "touch ID PHASE X,Y; ...; button B down|held|up; ...; pointer X,Y;
//    wheel W; axes H V; fire1 down"
// (touches, buttons, wheel, axes and fire1 only when there are any). The
// operation Clear empties it, so a scenario can expect the frames of one step.
class InputProbe : public Component {
 public:
  std::vector<std::string> seen;

  void Clear() { seen.clear(); }
  void update() override {
    Input* in = scene().service<Input>();
    if (!in) return;
    std::vector<std::string> parts;
    for (const Touch& t : in->touches())
      parts.push_back("touch " + std::to_string(t.fingerId) + " " + phaseName(t.phase) + " " + num(t.position.x) + "," +
                      num(t.position.y));
    for (int b = 0; b < 3; ++b) {
      if (in->getMouseButtonDown(b)) parts.push_back("button " + std::to_string(b) + " down");
      else if (in->getMouseButtonUp(b)) parts.push_back("button " + std::to_string(b) + " up");
      else if (in->getMouseButton(b)) parts.push_back("button " + std::to_string(b) + " held");
    }
    parts.push_back("pointer " + num(in->mousePosition().x) + "," + num(in->mousePosition().y));
    if (in->mouseScrollDelta() != 0.0f) parts.push_back("wheel " + num(in->mouseScrollDelta()));
    const float h = in->axis(InputAxis::Horizontal), v = in->axis(InputAxis::Vertical);
    if (h != 0 || v != 0) parts.push_back("axes " + num(h) + " " + num(v));
    if (in->fire1Down()) parts.push_back("fire1 down");
    std::string line;
    for (const std::string& p : parts) line += (line.empty() ? "" : "; ") + p;
    seen.push_back(line);
  }
  static void describe(TypeBuilder<InputProbe>& t) {
    t.name("test.InputProbe").base<Component>().field<&InputProbe::seen>("seen").op<&InputProbe::Clear>("Clear");
  }
};

// Operations of every argument kind, a routine and an event-data handler,
// each logging "TAG: what it got"; hooks log "TAG: enable" and so on.
class CallProbe : public Component {
 public:
  std::string tag;
  float level = 0.0f;
  static inline int calls = 0;
  static inline std::vector<int> history;
  static inline std::map<std::string, float> table;

  void say(const std::string& text) { scene().log().info(tag + ": " + text); }
  void awake() override { say("awake"); }
  void onEnable() override { say("enable"); }
  void onDisable() override { say("disable"); }
  void onDestroy() override { say("destroy"); }

  void Hello() {
    ++calls;
    history.push_back(calls);
    table["calls"] = static_cast<float>(calls);
    say("hello");
  }
  void TakeInt(int n) { say("int " + std::to_string(n)); }
  void TakeFloat(float x) { say("float " + num(x)); }
  void TakeText(const std::string& s) { say("text '" + s + "'"); }
  void TakeBool(bool b) { say(b ? "bool true" : "bool false"); }
  void Pointer(const PointerEventData& d) {
    say("event data: pointer " + std::to_string(d.pointerId) + " at " + num(d.position.x) + "," + num(d.position.y) +
        ", clicks " + std::to_string(d.clickCount) + (d.pointerPress ? ", pressed" : ", none pressed"));
  }
  Routine Count() {
    say("count 1 at frame " + std::to_string(scene().time().frameCount));
    co_await NextFrame{};
    say("count 2 at frame " + std::to_string(scene().time().frameCount));
    co_await NextFrame{};
    say("count 3 at frame " + std::to_string(scene().time().frameCount));
  }

  static void describe(TypeBuilder<CallProbe>& t) {
    t.name("test.CallProbe")
        .base<Component>()
        .field<&CallProbe::tag>("tag")
        .field<&CallProbe::level>("level", [](CallProbe* p) { p->say("level set to " + num(p->level)); })
        .op<&CallProbe::Hello>("Hello")
        .op<&CallProbe::TakeInt>("TakeInt")
        .op<&CallProbe::TakeFloat>("TakeFloat")
        .op<&CallProbe::TakeText>("TakeText")
        .op<&CallProbe::TakeBool>("TakeBool")
        .op<&CallProbe::Pointer>("Pointer")
        .op<&CallProbe::Count>("Count")
        .staticField("calls", &CallProbe::calls)
        .staticField("history", &CallProbe::history)
        .staticField("table", &CallProbe::table);
  }
};

// A probe of a type based on CallProbe with an operation of its own, so that
// "#id:test.CallProbe" reaches an operation only the derived type has.
class LoudProbe : public CallProbe {
 public:
  void Shout() { say("shout"); }
  static void describe(TypeBuilder<LoudProbe>& t) { t.name("test.LoudProbe").base<CallProbe>().op<&LoudProbe::Shout>("Shout"); }
};

// Stands in for the localization manager until the behaviour
// layer has one: SetLanguage splits the pair as the real one does. Registered
// only while no type of that name exists, so that the same scenarios then
// run against the real manager.
class StandInLocalizationManager : public Component {
 public:
  std::string languageCode;
  std::string CurrentLanguage, SecondaryLanguage;
  bool IsRTL = false;

  void awake() override { SetLanguage(languageCode); }
  void SetLanguage(const std::string& code) {
    size_t q = code.find('?');
    CurrentLanguage = code.substr(0, q);
    if (q == std::string::npos) return;
    size_t end = code.find('?', q + 1);
    SecondaryLanguage = code.substr(q + 1, end == std::string::npos ? std::string::npos : end - q - 1);
    if (CurrentLanguage == "30" || SecondaryLanguage == "30") IsRTL = true;
  }
  static void describe(TypeBuilder<StandInLocalizationManager>& t) {
    t.name("Vendrake.Localization.LocalizationManager")
        .base<Component>()
        .field<&StandInLocalizationManager::languageCode>("languageCode")
        .field<&StandInLocalizationManager::CurrentLanguage>("CurrentLanguage")
        .field<&StandInLocalizationManager::SecondaryLanguage>("SecondaryLanguage")
        .field<&StandInLocalizationManager::IsRTL>("IsRTL")
        .op<&StandInLocalizationManager::SetLanguage>("SetLanguage");
  }
};

void registerProbeTypes() {
  Registry& r = Registry::global();
  r.add<InputProbe>();
  r.add<CallProbe>();
  r.add<LoudProbe>();
  if (!r.find("Vendrake.Localization.LocalizationManager")) r.add<StandInLocalizationManager>();
}

}  // namespace exhibit::player_probe

int main(int argc, char** argv) {
  exhibit::registerAllTypes();
  exhibit::player_probe::registerProbeTypes();
  return exhibit::exhibitMain(argc, argv);
}
