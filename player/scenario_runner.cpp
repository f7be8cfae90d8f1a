#include "player/scenario_runner.h"

#include <cstdio>

#include "engine/audio/sound_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/input_steps.h"
#include "player/value_match.h"

namespace exhibit {

namespace {

void echoLine(const LogLine& line, void*) {
  std::printf("    [frame %ld  t=%.3fs] %s\n", line.frame, line.time, line.text.c_str());
}

std::string targetText(const Target& t) {
  if (!t.id.empty()) return "#" + t.id;
  return "[" + Json(t.point.x).dump() + ", " + Json(t.point.y).dump() + "]";
}

std::string stepName(const Step& step) {
  switch (step.kind) {
    case StepKind::Tap: return "tap " + targetText(step.target);
    case StepKind::Click: return "click " + targetText(step.target);
    case StepKind::Press: return "press " + targetText(step.target);
    case StepKind::Release: return "release " + targetText(step.target);
    case StepKind::Drag: return "drag from " + targetText(step.target) + " to " + targetText(step.to);
    case StepKind::Pinch: return "pinch at " + targetText(step.target);
    case StepKind::Touches: return "touches";
    default: return "input";
  }
}

const char* kLocalizationManager = "Vendrake.Localization.LocalizationManager";

class Run {
 public:
  Run(const Scenario& sc, bool verbose) : sc_(sc), input_(sc.fps) {
    options_.settings = sc.settings;
    options_.settingsDocument = &sc.document;
    options_.settingsPointer = "/settings";
    options_.log = std::make_shared<Log>();
    if (verbose) options_.log->setEcho(&echoLine, nullptr);
  }

  ScenarioOutcome go() {
    LoadResult loaded = loadScene(sc_.sceneFile, options_);
    if (!loaded.ok()) {
      out_.usable = false;
      out_.errors = loaded.errors;
      return out_;
    }
    scene_ = std::move(loaded.scene);
    for (const Step& step : sc_.steps) {
      if (!runStep(step)) break;
    }
    scene_.reset();
    return out_;
  }

 private:
  void fail(const Step& step, const std::string& what) {
    out_.failures.push_back("step " + std::to_string(step.number) + ": " + what);
  }

  // Returns false when the scenario cannot go on (its scene failed to reload).
  bool runStep(const Step& step) {
    Scene& scene = *scene_;
    std::string why;
    switch (step.kind) {
      case StepKind::Call: call(step); break;
      case StepKind::Message: {
        GameObject* o = scene.objectById(step.id);
        if (!o) fail(step, "message \"" + step.op + "\": no object has the id '" + step.id + "'");
        else scene.sendMessage(*o, step.op, argFromJson(step.arg));
        break;
      }
      case StepKind::Set:
        if (!writeValuePath(scene, step.path, step.value, why))
          fail(step, "set " + step.path.text + " to " + step.value.dump() + ": " + why);
        break;
      case StepKind::Language: language(step); break;
      case StepKind::Reload: return reload(step);
      case StepKind::Expect: expect(step); break;
      case StepKind::ExpectLog:
      case StepKind::ExpectNoLog:
      case StepKind::ExpectLogCount: expectLog(step); break;
      case StepKind::ExpectSounds: expectSounds(step); break;
      default:
        if (!warnedInput_ && !scene.service<Input>() && step.kind != StepKind::Wait && step.kind != StepKind::Frames) {
          fail(step, "this build has no Input service: the step's input reaches nothing");
          warnedInput_ = true;
        }
        if (!input_.run(scene, step, why)) fail(step, stepName(step) + ": " + why);
        break;
    }
    return true;
  }

  void call(const Step& step) {
    Scene& scene = *scene_;
    GameObject* o = scene.objectById(step.id);
    std::string label = "call " + step.op + " on #" + step.id + (step.type ? ":" + step.type->name : "");
    if (!o) {
      fail(step, label + ": no object has the id '" + step.id + "'");
      return;
    }
    Arg arg = argFromJson(step.arg);
    if (step.type) {
      Component* c = o->getComponent(*step.type);
      if (!c) fail(step, label + ": the object has no " + step.type->name);
      else if (!c->type()->findOp(step.op)) fail(step, label + ": " + c->type()->name + " has no operation '" + step.op + "'");
      else if (!scene.call(*c, step.op, arg)) fail(step, label + ": the argument " + step.arg.dump() + " does not fit");
      return;
    }
    std::vector<Handle> targets;
    for (auto& c : o->components())
      if (c->type()->findOp(step.op)) targets.push_back(c->handle());
    if (targets.empty()) {
      fail(step, label + ": no component of the object has an operation '" + step.op + "'");
      return;
    }
    for (Handle h : targets)
      if (auto* c = static_cast<Component*>(ObjectTable::get().find(h)))
        if (!scene.call(*c, step.op, arg)) fail(step, label + ": the argument " + step.arg.dump() + " does not fit");
  }

  void language(const Step& step) {
    const TypeInfo* type = Registry::global().find(kLocalizationManager);
    Component* manager = nullptr;
    if (type) {
      manager = scene_->findFirst(*type);
      if (!manager && !scene_->componentsOf(*type).empty()) manager = scene_->componentsOf(*type).front();
    }
    if (!manager) {
      fail(step, std::string("language \"") + step.text + "\": the scene has no " + kLocalizationManager);
      return;
    }
    const std::string label = std::string("language \"") + step.text + "\": ";
    if (!manager->type()->findOp("SetLanguage")) fail(step, label + std::string(kLocalizationManager) + " has no operation 'SetLanguage'");
    else if (!scene_->call(*manager, "SetLanguage", step.text)) fail(step, label + "SetLanguage does not take a text");
  }

  bool reload(const Step& step) {
    // Static fields live in the process and keep their values; the log is
    // shared, so log expectations carry on across the reload.
    // Sounds started in the old scene and not yet expected still count for
    // the next sound expectation.
    if (SoundLog* sounds = scene_->service<SoundLog>())
      for (size_t i = soundCursor_; i < sounds->started().size(); ++i) carriedSounds_.push_back(sounds->started()[i]);
    scene_.reset();
    input_.reset();
    soundCursor_ = 0;
    LoadResult loaded = loadScene(sc_.sceneFile, options_);
    if (!loaded.ok()) {
      fail(step, "reload: the scene no longer loads");
      for (const LoadError& e : loaded.errors) out_.failures.push_back("  " + e.text());
      return false;
    }
    scene_ = std::move(loaded.scene);
    return true;
  }

  void expect(const Step& step) {
    for (const Expectation& e : step.expects) {
      Json actual;
      std::string why;
      if (!readValuePath(*scene_, e.path, actual, why)) fail(step, e.path.text + ": expected " + displayJson(e.value) + ", but " + why);
      else if (!valueMatches(e.value, actual))
        fail(step, e.path.text + ": expected " + displayJson(e.value) + ", got " + displayJson(actual));
    }
  }

  void expectLog(const Step& step) {
    const auto& lines = options_.log->lines();
    long seen = 0;
    for (size_t i = logCursor_; i < lines.size(); ++i)
      if (step.match.matches(lines[i].text)) ++seen;
    logCursor_ = lines.size();
    if (step.kind == StepKind::ExpectLog && seen == 0) fail(step, "expectLog: expected " + step.match.describe() + ", none was written");
    if (step.kind == StepKind::ExpectNoLog && seen > 0)
      fail(step, "expectNoLog: expected no " +
                     (step.match.prefix ? "line starting with " + Json(step.match.text).dump() : step.match.describe()) +
                     ", got " + std::to_string(seen));
    if (step.kind == StepKind::ExpectLogCount && seen != step.count)
      fail(step, "expectLogCount " + step.match.describe() + ": expected " + std::to_string(step.count) + ", got " + std::to_string(seen));
  }

  static Json soundJson(const SoundRecord& s) { return Json{{"clip", s.clip}, {"volume", s.volume}, {"pitch", s.pitch}}; }

  void expectSounds(const Step& step) {
    SoundLog* sounds = scene_->service<SoundLog>();
    Json expected = Json::array();
    for (const SoundExpectation& e : step.sounds) {
      Json j = {{"clip", e.clip}};
      if (e.volume) j["volume"] = *e.volume;
      if (e.pitch) j["pitch"] = *e.pitch;
      expected.push_back(j);
    }
    if (!sounds) {
      fail(step, "expectSounds: this build keeps no record of sounds (no SoundLog service)");
      return;
    }
    std::vector<SoundRecord> started = std::move(carriedSounds_);
    carriedSounds_.clear();
    started.insert(started.end(), sounds->started().begin() + static_cast<long>(soundCursor_), sounds->started().end());
    soundCursor_ = sounds->started().size();
    Json actual = Json::array();
    bool ok = started.size() == step.sounds.size();
    for (size_t i = 0; i < started.size(); ++i) {
      actual.push_back(soundJson(started[i]));
      if (!ok) continue;
      const SoundExpectation& e = step.sounds[i];
      ok = started[i].clip == e.clip && (!e.volume || std::abs(*e.volume - started[i].volume) <= 1e-4f) &&
           (!e.pitch || std::abs(*e.pitch - started[i].pitch) <= 1e-4f);
    }
    if (!ok) fail(step, "expectSounds: expected " + displayJson(expected) + ", got " + displayJson(actual));
  }

  const Scenario& sc_;
  LoadOptions options_;
  std::unique_ptr<Scene> scene_;
  InputDriver input_;
  ScenarioOutcome out_;
  size_t logCursor_ = 0;
  size_t soundCursor_ = 0;
  std::vector<SoundRecord> carriedSounds_;  // not yet expected when the scene was reloaded
  bool warnedInput_ = false;
};

}  // namespace

ScenarioOutcome runScenario(const Scenario& scenario, bool verbose) { return Run(scenario, verbose).go(); }

}  // namespace exhibit
