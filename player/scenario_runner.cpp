#include "player/scenario_runner.h"

#include "engine/core/printable.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/sound_log.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/input_steps.h"
#include "player/input_track.h"
#include "player/kept_log.h"
#include "player/learning_events.h"
#include "player/static_fields.h"
#include "player/web/view_state.h"
#include "behaviour/learning/quiz_resume.h"
#include "player/scenario_checks.h"
#include "player/tools/scene_state.h"
#include "player/transcript.h"
#include "player/value_match.h"

namespace exhibit {

namespace {

// A step as written, on one line, for the step markers of -v.
std::string stepText(const Scenario& sc, const Step& step) {
  const Json* j = &sc.document.json;
  const Json& steps = (*j)["steps"];
  std::string text = steps.is_array() && static_cast<size_t>(step.number) < steps.size() ? steps[step.number].dump() : "";
  if (text.size() > 100) text = text.substr(0, 97) + "...";
  return text;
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

class Run {
 public:
  Run(const Scenario& sc, bool verbose, bool strict, bool transcript)
      : sc_(sc), input_(sc.fps), verbose_(verbose || transcript), strict_(strict), transcript_(transcript) {
    options_.settings = sc.settings;
    options_.settingsDocument = &sc.document;
    options_.settingsPointer = "/settings";
    options_.log = std::make_shared<Log>();
    // Shared across reloads, as the log is: learner time and answers carry on.
    options_.learning = makeLearningRecord();
    statics_.take();
    kept_.attach(*options_.log, verbose_);
    for (size_t k = 0; k < sc.steps.size(); ++k)
      if (readsLog(sc.steps[k])) lastLogStep_ = static_cast<long>(k);
    kept_.keepInfo(lastLogStep_ >= 0, 0);
  }

  ScenarioOutcome go() {
    LoadResult loaded = loadScene(sc_.sceneFile, options_);
    if (!loaded.ok()) {
      out_.usable = false;
      out_.errors = loaded.errors;
      return out_;
    }
    scene_ = std::move(loaded.scene);
    std::vector<LoadError> notes;
    std::vector<LoadError> problems = checkScenarioSteps(sc_, *scene_, &notes);
    for (const LoadError& n : notes)
      if (problems.empty()) out_.notes.push_back(n.text());  // beside a file's problems, no more than noise
    if (!problems.empty()) {
      out_.usable = false;
      out_.errors = std::move(problems);
      scene_.reset();
      return out_;
    }
    if (transcript_) visibility_.start(*scene_);
    for (const Step& step : sc_.steps) {
      if (stopHere()) break;
      const long position = static_cast<long>(stepStarts_.size());
      stepStarts_.push_back({kept_.written(), scene_->time().frameCount});
      stepsRun_ = stepStarts_.size();
      // Lines this step writes are kept whole only when a log expectation
      // is still to come; otherwise just the two after a failed window.
      kept_.keepInfo(position <= lastLogStep_, windows_.empty() ? 0 : logCursor_ + 2);
      if (verbose_) std::printf("    -- step %d at frame %ld: %s\n", step.number, scene_->time().frameCount, stepText(sc_, step).c_str());
      const bool goOn = runStep(step);
      settleLog(position < lastLogStep_);
      if (!goOn) break;
      if (transcript_) {
        if (step.kind == StepKind::Reload || step.kind == StepKind::Relaunch) visibility_.restart(*scene_);
        else visibility_.report(*scene_);
      }
    }
    if (scene_) out_.stateHash = sceneStateHash(*scene_);
    if (scene_ && replayOptions().until >= 0 && out_.stoppedAt < 0) stopHere(true);
    scene_.reset();
    printLearningSummary(*options_.learning);
    settleLog(false, true);
    out_.peakLogLines = kept_.peak();
    sortFailures();
    return out_;
  }

 private:
  size_t fail(const Step& step, const std::string& what) { return fail(step.number, "step " + std::to_string(step.number) + ": " + what); }
  // Failures quote the scenario and the scene: their control characters are escaped.
  size_t fail(int step, const std::string& text) {
    out_.failures.push_back(printable(text));
    failureSteps_.push_back(step);
    return out_.failures.size() - 1;
  }

  // Failures in step order; those of one step in the order found.
  void sortFailures() {
    std::vector<size_t> order(out_.failures.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return failureSteps_[a] < failureSteps_[b]; });
    std::vector<std::string> sorted;
    for (size_t i : order) sorted.push_back(std::move(out_.failures[i]));
    out_.failures = std::move(sorted);
  }

  // The step during which log line `index` was written, or -1 while loading.
  int stepOfLine(size_t index) const {
    int found = -1;
    for (size_t i = 0; i < stepsRun_ && stepStarts_[i].first <= index; ++i) found = static_cast<int>(i);
    return found;
  }

  static bool readsLog(const Step& step) {
    return step.kind == StepKind::ExpectLog || step.kind == StepKind::ExpectNoLog || step.kind == StepKind::ExpectLogCount;
  }

  // After each step: the warnings and errors no later expectation can name
  // are settled, failed windows get the lines written after them, and the
  // lines no later step reads are dropped. `end`: the scenario is over.
  void settleLog(bool laterReads, bool end = false) {
    settleLevels(laterReads ? logCursor_ : kept_.written());
    finishWindows(end);
    size_t from = laterReads ? (logCursor_ >= 2 ? logCursor_ - 2 : 0) : kept_.written();
    for (const LogWindow& w : windows_) from = std::min(from, w.end);
    kept_.dropBefore(from);
  }

  // A warning or error the scenario neither expected nor allows fails it,
  // with the step that was running and how to allow it. Lines numbered
  // below `before` can no longer be claimed by an expectation.
  void settleLevels(size_t before) {
    for (KeptLog::Line& kept : kept_.lines()) {
      if (kept.index >= before) break;
      const LogLine& line = kept.line;
      if (line.level == LogLevel::Info || kept.settled) continue;
      kept.settled = true;
      if (kept.claimed) continue;
      if ((line.level == LogLevel::Warning && sc_.allowWarnings) || (line.level == LogLevel::Error && sc_.allowErrors)) continue;
      const std::string level = logLevelName(line.level);
      const int step = stepOfLine(kept.index);
      const std::string where = step < 0 ? "while the scene loaded" : "step " + std::to_string(step);
      const std::string place = step < 0 ? "as the first step" : "after that step";
      std::string text = where + ": " + (line.level == LogLevel::Error ? "an error" : "a warning") +
                         " was logged at frame " + std::to_string(line.frame) + ": " + Json(line.text).dump() +
                         "; if it is meant, expect it with {\"expectLog\": {\"" + level + "\": " +
                         Json(line.text).dump() + "}} " + place + ", or allow every " + level +
                         " with \"allowLog\": [\"" + level + "\"] in the scenario";
      if (strict_) fail(step, std::move(text));
      else out_.unexpectedLog.push_back(std::move(text));
    }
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
      case StepKind::Relaunch: return relaunch(step);
      case StepKind::Screen:
        screen_ = step.screen;
        scene.setScreen(step.screen);
        break;
      case StepKind::Expect: expect(step); break;
      case StepKind::ExpectLog:
      case StepKind::ExpectNoLog:
      case StepKind::ExpectLogCount: expectLog(step); break;
      case StepKind::ExpectSounds: expectSounds(step); break;
      case StepKind::Track: return track(step);
      case StepKind::ExpectState: {
        const std::string now = stateHashText(sceneStateHash(scene));
        if (now != step.text) fail(step, "expectState: the scene's state hash is " + now + ", expected " + step.text);
        break;
      }
      case StepKind::ExpectEvent:
      case StepKind::ExpectNoEvent: expectEvent(step); break;
      default:
        if (!warnedInput_ && !scene.service<Input>() && step.kind != StepKind::Wait && step.kind != StepKind::Frames) {
          fail(step, "this build has no Input service: the step's input reaches nothing");
          warnedInput_ = true;
        }
        if (!input_.run(scene, step, why)) fail(step, stepName(step) + ": " + why);
        for (std::string& n : input_.takeNotes()) out_.notes.push_back("step " + std::to_string(step.number) + ": " + stepName(step) + ": " + n);
        break;
    }
    return true;
  }

  // A scene-data call; when it is refused, the error the scene logs about it
  // is the step's failure already, not another one.
  bool callOp(Component& c, const std::string& op, const Arg& arg) {
    const size_t before = kept_.written();
    if (scene_->call(c, op, arg)) return true;
    auto& lines = kept_.lines();
    for (size_t i = kept_.position(before); i < lines.size(); ++i)
      if (lines[i].line.level == LogLevel::Error) lines[i].claimed = true;
    return false;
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
      else if (!callOp(*c, step.op, arg)) fail(step, label + ": the argument " + step.arg.dump() + " does not fit");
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
        if (!callOp(*c, step.op, arg)) fail(step, label + ": the argument " + step.arg.dump() + " does not fit");
  }

  void language(const Step& step) {
    // The behaviour folder that keeps the language names its type and
    // operation for the role "language" when it registers.
    const Registry::Role* role = languageRole();
    Component* manager = nullptr;
    if (role) {
      manager = scene_->findFirst(*role->type);
      if (!manager && !scene_->componentsOf(*role->type).empty()) manager = scene_->componentsOf(*role->type).front();
    }
    if (!manager) {
      fail(step, std::string("language \"") + step.text + "\": the scene has no " + languageKeeperName());
      return;
    }
    const std::string label = std::string("language \"") + step.text + "\": ";
    if (!manager->type()->findOp(role->op)) fail(step, label + role->type->name + " has no operation '" + role->op + "'");
    else if (!callOp(*manager, role->op, step.text)) fail(step, label + role->op + " does not take a text");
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
      std::string text = "reload: the scene no longer loads";
      for (const LoadError& e : loaded.errors) text += "\n    " + e.text();
      fail(step, text);
      return false;
    }
    scene_ = std::move(loaded.scene);
    // The device keeps its size across a reload, as a page does.
    if (screen_.x > 0) scene_->setScreen(screen_);
    return true;
  }

  // A new page or launch of the module: what it kept is taken (or the step's
  // own text), the process starts again (static fields at their start
  // values, a new learning record, another session's question order) and
  // the text is restored before the first frame, as the web player does.
  bool relaunch(const Step& step) {
    const bool page = step.text == "page";
    std::string saved;
    if (step.value.is_string()) saved = step.value.get<std::string>();
    else if (page) saved = web::progressOf(*scene_).dump();
    else {
      scene_->learning().setResume(quizResumeText(*scene_));
      saved = scene_->learning().saveState();
    }
    for (const std::string& name : statics_.restore()) fail(step, "relaunch: the static field " + name + " could not be reset");
    options_.learning = makeLearningRecord();
    eventCursor_ = 0;
    if (!reload(step)) return false;
    scene_->random().setSeed(scene_->settings().seed + static_cast<int>(++relaunches_) * 7919);
    if (page) {
      web::restoreProgress(*scene_, saved);
    } else if (std::string why; !scene_->learning().restoreState(saved, why)) {
      scene_->log().warning("Saved learning state not restored, the lesson starts afresh: " + why);
    }
    return true;
  }

  // --until: at (or first past) the frame asked for, the scenario stops and
  // its state is kept for printing. `end`: the scenario ended before it.
  bool stopHere(bool end = false) {
    const long until = replayOptions().until;
    if (until < 0 || out_.stoppedAt >= 0 || (!end && scene_->time().frameCount < until)) return out_.stoppedAt >= 0;
    out_.stoppedAt = scene_->time().frameCount;
    out_.stoppedState = sceneStateText(*scene_);
    out_.stateHash = sceneStateHash(*scene_);
    return true;
  }

  // A recorded input feed; false when a reset it recorded no longer loads.
  bool track(const Step& step) {
    struct Host : TrackHost {
      Run& run;
      const Step& step;
      bool loads = true;
      Host(Run& r, const Step& s) : run(r), step(s) {}
      Scene& scene() override { return *run.scene_; }
      bool reload() override { return loads = run.reload(step); }
      bool stop() override { return run.stopHere(); }
      void resize(glm::ivec2 size) override {
        run.screen_ = size;
        run.scene_->setScreen(size);
      }
      void fail(const std::string& text) override { run.fail(step, text); }
    } host(*this, step);
    playTrack(host, *step.track);
    input_.reset();
    return host.loads;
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

  // Each log expectation looks at the lines written since the previous one
  // (its window). Warnings and errors an expectation names are expected, so
  // they do not fail the scenario.
  void expectLog(const Step& step) {
    auto& lines = kept_.lines();
    const std::string window = windowStep_ < 0 ? "since the scenario began"
                                               : "since step " + std::to_string(windowStep_) + " at frame " + std::to_string(windowFrame_);
    const size_t begin = logCursor_, end = kept_.written();
    logCursor_ = end;
    // Every line of the window is kept: this step was still to come.
    const size_t first = kept_.position(begin);
    windowStep_ = step.number;
    windowFrame_ = scene_->time().frameCount;
    auto count = [&](const TextMatch& match, bool claim) {
      long seen = 0;
      for (size_t i = first; i < lines.size(); ++i)
        if (match.matches(lines[i].line)) {
          ++seen;
          if (claim) lines[i].claimed = true;
        }
      return seen;
    };
    // A window longer than the bound lost its oldest info lines.
    const std::string bound = kept_.droppedSince(begin) ? " (of which only the last " +
                                                              std::to_string(KeptLog::kMaxWindowLines) + " info lines are kept)"
                                                        : "";
    auto failWithLines = [&](const TextMatch& match, const std::string& what) {
      windows_.push_back({fail(step, what + " " + window + bound), begin, end});
      describeWindow(windows_.back(), match);
    };
    if (step.kind == StepKind::ExpectLogCount) {
      const long seen = count(step.match, true);
      if (seen != step.count)
        failWithLines(step.match, "expectLogCount " + step.match.describe() + ": expected " + std::to_string(step.count) +
                                      ", got " + std::to_string(seen));
      return;
    }
    for (const TextMatch& match : step.matches) {
      const long seen = count(match, step.kind == StepKind::ExpectLog);
      if (step.kind == StepKind::ExpectLog && seen == 0)
        failWithLines(match, "expectLog: expected " + match.describe() + ", none was written");
      if (step.kind == StepKind::ExpectNoLog && seen > 0)
        failWithLines(match, "expectNoLog: expected no " + match.describe(true) + ", got " + std::to_string(seen));
    }
  }

  struct LogWindow {
    size_t failure, begin, end;
  };

  // Below each failed log expectation, the lines nearest its window: the two
  // before it and those in it (at most five, the most alike when there are
  // more), now; the two written after the step once they are (or the
  // scenario has ended).
  void describeWindow(const LogWindow& w, const TextMatch& match) {
    const auto& lines = kept_.lines();
    std::vector<size_t> inside;
    for (size_t i = kept_.position(w.begin); i < lines.size() && lines[i].index < w.end; ++i) inside.push_back(i);
    if (inside.size() > 5) {
      std::vector<std::pair<size_t, size_t>> ranked;
      for (size_t i : inside) ranked.push_back({editDistance(lines[i].line.text.substr(0, 200), match.text.substr(0, 200)), i});
      std::stable_sort(ranked.begin(), ranked.end());
      inside.clear();
      for (size_t k = 0; k < 5; ++k) inside.push_back(ranked[k].second);
      std::sort(inside.begin(), inside.end());
    }
    std::string& text = out_.failures[w.failure];
    auto add = [&](const char* where, size_t i) { text += "\n    " + std::string(where) + logLineText(lines[i].line); };
    const size_t start = kept_.position(w.begin >= 2 ? w.begin - 2 : 0);
    for (size_t i = start; i < lines.size() && lines[i].index < w.begin; ++i) add("before: ", i);
    for (size_t i : inside) add("in it:  ", i);
  }

  // Adds the lines written after each failed window once there are two (or
  // at the end, those there are), then drops the window.
  void finishWindows(bool end) {
    const auto& lines = kept_.lines();
    std::erase_if(windows_, [&](const LogWindow& w) {
      if (!end && w.end + 2 > kept_.written()) return false;
      std::string& text = out_.failures[w.failure];
      for (size_t i = kept_.position(w.end); i < lines.size() && lines[i].index < w.end + 2; ++i)
        text += "\n    later:  " + logLineText(lines[i].line);
      if (kept_.empty()) text += "\n    (no line was written in the whole scenario)";
      else if (w.begin == w.end) text += "\n    (no line was written in the window)";
      return true;
    });
  }

  // An event expectation looks at the events recorded since the previous
  // one: expectEvent finds the first that has every field it names and
  // moves past it (so several follow the order of the record); expectNoEvent
  // finds none, and moves to the end.
  void expectEvent(const Step& step) {
    const auto& events = options_.learning->events();
    auto matches = [&](const LearningEvent& e) {
      const Json actual = learningEventJson(e);
      for (auto it = step.event.begin(); it != step.event.end(); ++it)
        if (!actual.contains(it.key()) || !valueMatches(it.value(), actual[it.key()])) return false;
      return true;
    };
    const size_t begin = eventCursor_;
    if (step.kind == StepKind::ExpectNoEvent) {
      eventCursor_ = events.size();
      for (size_t i = begin; i < events.size(); ++i)
        if (matches(events[i])) {
          fail(step, "expectNoEvent: expected no event like " + displayJson(step.event) + ", got " +
                         displayJson(learningEventJson(events[i])));
          return;
        }
      return;
    }
    for (size_t i = begin; i < events.size(); ++i)
      if (matches(events[i])) {
        eventCursor_ = i + 1;
        return;
      }
    std::string text = "expectEvent: expected an event like " + displayJson(step.event) + ", none was recorded since " +
                       (begin == 0 ? std::string("the scenario began") : "the previous event expectation");
    const size_t shown = std::min<size_t>(events.size() - begin, 8);
    for (size_t i = begin; i < begin + shown; ++i) text += "\n    recorded at " + Json(events[i].time).dump() + "s: " + learningEventText(events[i]);
    if (events.size() - begin > shown) text += "\n    (" + std::to_string(events.size() - begin - shown) + " more)";
    if (events.size() == begin) text += "\n    (no event was recorded)";
    fail(step, text);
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
  glm::ivec2 screen_{0};  // the size a screen step set, kept across reloads
  ScenarioOutcome out_;
  size_t logCursor_ = 0;
  int windowStep_ = -1;     // the log expectation that began the current window
  long windowFrame_ = 0;
  KeptLog kept_;
  long lastLogStep_ = -1;  // the position of the last log expectation among the steps
  std::vector<LogWindow> windows_;
  std::vector<int> failureSteps_;  // per failure, its step (-1: while loading)
  std::vector<std::pair<size_t, long>> stepStarts_;  // per step: log lines and frames before it
  size_t stepsRun_ = 0;
  bool verbose_ = false;
  bool strict_ = false;
  bool transcript_ = false;
  VisibilityTranscript visibility_;
  size_t soundCursor_ = 0;
  size_t eventCursor_ = 0;
  StaticSnapshot statics_;  // as the run began, for a relaunch
  unsigned relaunches_ = 0;
  std::vector<SoundRecord> carriedSounds_;  // not yet expected when the scene was reloaded
  bool warnedInput_ = false;
};

}  // namespace

std::string logLineText(const LogLine& line) {
  char head[64];
  std::snprintf(head, sizeof head, "[frame %ld  t=%.3fs] ", line.frame, line.time);
  std::string out = head;
  if (line.level != LogLevel::Info) out += std::string(logLevelName(line.level)) + ": ";
  return out + printable(line.text);
}

ReplayOptions& replayOptions() {
  static ReplayOptions options;
  return options;
}

ScenarioOutcome runScenario(const Scenario& scenario, bool verbose, bool strict, bool transcript) {
  return Run(scenario, verbose, strict, transcript).go();
}

}  // namespace exhibit
