/*
 * Plays clips on a component by turning a clip list into one state per distinct clip name and
 * blending the playing states into poses. The list is compared lazily, so whatever needs the
 * states goes through ensureStates first, which also maps tracks to shared bindings. Play,
 * CrossFade and Stop only change flags, weights and fade rates; advance moves weights and times
 * on, adds weighted samples into the bindings and then writes the blended result to the target
 * objects. The JSON functions at the end expose the same states for reading and writing.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {

// Slack for summed float steps that land just short of an end: a millionth of the length, but at
// least 1e-6. A clip of length 600 gets 0.0006, one of length 2 gets 0.000002.
double endTolerance(double length) { return 1e-6 * std::max(1.0, length); }

// Moves a playing state on by `dt` seconds of its clip at its speed. Returns
// true when a Once state ran out (it stops after this frame's pose).
bool stepState(AnimationState& s, float dt) {
  const double length = std::max(0.0, static_cast<double>(s.length()));
  // A negative speed makes the step negative and plays the clip backwards; at speed 0 neither end
  // test below can pass, so the state stays playing where it is.
  const double step = static_cast<double>(dt) * s.speed;
  const WrapMode wrap = s.clip ? s.clip->wrapMode : WrapMode::Once;
  switch (wrap) {
    case WrapMode::Once:
    case WrapMode::ClampForever: {
      // A time written outside the clip starts from the nearer end.
      s.time = std::clamp(s.time, 0.0, length) + step;
      bool atEnd = false;
      // Each end counts only in the direction of travel, otherwise a forward clip would finish on
      // its first frame at time 0.
      if (step > 0 && s.time >= length - endTolerance(length)) {
        s.time = length;
        atEnd = true;
      } else if (step < 0 && s.time <= endTolerance(length)) {
        s.time = 0.0;
        atEnd = true;
      }
      // ClampForever reaches the same end but keeps playing, so its end pose goes on being applied
      // each frame.
      return atEnd && wrap == WrapMode::Once;
    }
    case WrapMode::Loop:
      s.time += step;
      if (length <= 0.0) s.time = 0.0;
      else if (s.time > length || s.time < 0.0) {
        // fmod keeps the sign of the time, hence the correction after it: with length 2, a time of
        // -0.5 stays -0.5 and then becomes 1.5, while 2.3 becomes 0.3.
        s.time = std::fmod(s.time, length);
        if (s.time < 0.0) s.time += length;
      }
      return false;
    case WrapMode::PingPong: {
      if (length <= 0.0) {
        s.time = 0.0;
        return false;
      }
      // Position in a there-and-back cycle of twice the length.
      const double cycle = 2.0 * length;
      // The way back occupies the second half of the cycle. With length 2, time 1.5 and direction
      // -1 the phase is 4 - 1.5 = 2.5; a step of 0.3 makes it 2.8, which folds back to time 1.2,
      // still going back.
      double phase = (s.direction > 0 ? s.time : cycle - s.time) + step;
      phase = std::fmod(phase, cycle);
      if (phase < 0.0) phase += cycle;
      if (phase <= length) {
        s.time = phase;
        s.direction = 1.0f;
      } else {
        s.time = cycle - phase;
        s.direction = -1.0f;
      }
      return false;
    }
  }
  return false;
}

// writeStates compares incoming fields with this same reading, so a member added here is also
// accepted there when it comes back unchanged.
Json stateJson(const AnimationState& s) {
  return Json{{"time", s.time}, {"speed", s.speed}, {"length", s.length()}, {"playing", s.playing}, {"weight", s.weight}};
}

}  // namespace

// Only a change in the clip list triggers a rebuild. A rebuild replaces the elements of states_,
// so a state pointer obtained earlier must not be kept across a change of clips.
void Animation::ensureStates() {
  if (built_ && builtFrom_ == clips) return;
  std::vector<AnimationState> previous = std::move(states_);
  states_.clear();
  for (AnimationClip* clip : clips) {
    if (!clip) continue;
    // Names are the lookup key, so the first clip with a name wins and later ones are left out.
    bool duplicate = std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == clip->name; });
    if (duplicate) continue;
    auto kept = std::find_if(previous.begin(), previous.end(), [&](const AnimationState& s) { return s.name == clip->name; });
    // A state whose name survives the change keeps its time, speed, weight and fade, so editing
    // the list does not interrupt what is playing; only the clip is replaced.
    AnimationState s = kept != previous.end() ? *kept : AnimationState{};
    s.name = clip->name;
    s.clip = clip;
    states_.push_back(std::move(s));
  }
  // Each distinct (object, property) pair that any track writes gets one
  // binding, so blended states sum into the same place.
  bindings_.clear();
  trackStart_.clear();
  trackBinding_.clear();
  for (const AnimationState& s : states_) {
    // Offset of this state's first track in the flat trackBinding_ list. With states of 2 and 3
    // tracks the starts are 0 and 2, and track k of state i is found at trackStart_[i] + k.
    trackStart_.push_back(trackBinding_.size());
    for (const AnimationTrack& track : s.clip->tracks) {
      // Owner tracks resolve to the object itself, so they share a binding with a track that names
      // the same object explicitly.
      GameObject* target = track.targetsOwner ? &gameObject() : track.target.get();
      auto it = std::find_if(bindings_.begin(), bindings_.end(), [&](const Binding& b) {
        return b.target.get() == target && b.property == track.property;
      });
      if (it == bindings_.end()) {
        bindings_.push_back({Ref<GameObject>(target), track.property, glm::vec3(0.0f), 0.0f});
        it = bindings_.end() - 1;
      }
      trackBinding_.push_back(static_cast<int>(it - bindings_.begin()));
    }
  }
  builtFrom_ = clips;
  built_ = true;
}

const std::vector<AnimationState>& Animation::states() {
  ensureStates();
  return states_;
}

AnimationState* Animation::state(const std::string& name) {
  ensureStates();
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

AnimationState* Animation::find(const std::string& name, const char* what) {
  ensureStates();
  // An empty name means the first state, the default clip. With no states at all it falls through
  // to the warning.
  if (name.empty() && !states_.empty()) return &states_.front();
  if (AnimationState* s = state(name)) return s;
  scene().log().warning("Animation on '" + gameObject().name + "': " + what + " found no clip '" + name + "'");
  return nullptr;
}

// Rewinds and ends any fade, but leaves weight and speed alone; Play and CrossFade set the weight
// when they start a stopped state.
void Animation::stopState(AnimationState& s) {
  s.playing = false;
  s.ranOut = false;
  s.time = 0.0;
  s.fadeRate = 0.0f;
  s.stopWhenFaded = false;
  s.direction = 1.0f;
}

// Starts at full weight from the state's current time, without rewinding it; the other playing
// states are stopped and rewound at once.
bool Animation::Play(const std::string& name) {
  AnimationState* s = find(name, "Play");
  if (!s) return false;
  for (AnimationState& other : states_)
    if (&other != s && other.playing) stopState(other);
  s->playing = true;
  s->weight = 1.0f;
  s->fadeRate = 0.0f;
  s->stopWhenFaded = false;
  return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
  // Written as a negation so that NaN, like zero and negative lengths, switches at once instead of
  // reaching the division.
  if (!(fadeLength > 0.0f)) {
    Play(name);
    return;
  }
  AnimationState* s = find(name, "CrossFade");
  if (!s) return;
  const float rate = 1.0f / fadeLength;
  // A state that is already playing, perhaps fading out, turns round from its present weight, so
  // the pose does not jump.
  if (!s->playing) {
    s->playing = true;
    s->weight = 0.0f;
  }
  s->fadeTarget = 1.0f;
  s->fadeRate = rate;
  s->stopWhenFaded = false;
  for (AnimationState& other : states_) {
    if (&other == s || !other.playing) continue;
    other.fadeTarget = 0.0f;
    other.fadeRate = rate;
    other.stopWhenFaded = true;
  }
}

void Animation::Stop() {
  ensureStates();
  for (AnimationState& s : states_) stopState(s);
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = find(name, "Stop")) stopState(*s);
}

bool Animation::IsPlaying(const std::string& name) {
  AnimationState* s = state(name);
  return s && s->playing;
}

bool Animation::isPlaying() {
  ensureStates();
  return std::any_of(states_.begin(), states_.end(), [](const AnimationState& s) { return s.playing; });
}

void Animation::accumulate(const AnimationState& s, size_t stateIndex) {
  if (s.weight <= 0.0f) return;
  const auto& tracks = s.clip->tracks;
  const size_t first = trackStart_[stateIndex];
  const float t = static_cast<float>(s.time);
  for (size_t k = 0; k < tracks.size(); ++k) {
    Binding& b = bindings_[static_cast<size_t>(trackBinding_[first + k])];
    b.sum += tracks[k].sample(t) * s.weight;
    b.weight += s.weight;
  }
}

// Total weight decides the blend. States at 0.25 and 0.75 give a plain weighted average, a total
// of 1.5 is divided out, and a lone state at 0.4 is mixed with 0.6 of the current pose.
void Animation::apply() {
  for (Binding& b : bindings_) {
    const float w = b.weight;
    const glm::vec3 sum = b.sum;
    // Cleared before the skip below, so sums for a missing target never carry over into a later
    // frame.
    b.sum = glm::vec3(0.0f);
    b.weight = 0.0f;
    GameObject* o = b.target.get();
    if (!o || w <= 0.0f) continue;
    Transform& tr = o->transform();
    // Weights below 1 (a fade from nothing) blend with the pose as it is.
    auto blend = [&](const glm::vec3& current) { return w >= 1.0f ? sum / w : sum + current * (1.0f - w); };
    switch (b.property) {
      case TrackProperty::Position: tr.localPosition = blend(tr.localPosition); break;
      case TrackProperty::Rotation: tr.setLocalEulerAngles(blend(tr.localEulerAngles())); break;
      case TrackProperty::Scale: tr.localScale = blend(tr.localScale); break;
      case TrackProperty::Active: {
        // On and off blend as 1 and 0 and switch at one half: a track saying on at weight 0.4
        // leaves an inactive object inactive.
        bool active = blend(glm::vec3(o->activeSelf() ? 1.0f : 0.0f)).x >= 0.5f;
        if (active != o->activeSelf()) o->setActive(active);
        break;
      }
    }
  }
}

void Animation::advance(float deltaTime) {
  ensureStates();
  // First every playing state's weight and time, then the pose, so that a
  // cross-fade that ends this frame ends before anything is sampled.
  bool fadeInEnded = false;
  for (AnimationState& s : states_) {
    if (!s.playing) continue;
    if (s.fadeRate > 0.0f) {
      float step = s.fadeRate * deltaTime;
      // Lands exactly on the target instead of overshooting. A fade of 0.5 s at a delta of 0.1 s
      // steps by 0.2, so a weight of 0.9 becomes 1.0.
      if (std::fabs(s.fadeTarget - s.weight) <= step) {
        s.weight = s.fadeTarget;
        s.fadeRate = 0.0f;
        if (s.stopWhenFaded && s.weight <= 0.0f) {
          stopState(s);
          continue;
        }
      } else {
        s.weight += s.fadeTarget > s.weight ? step : -step;
      }
    }
    // The state stays marked as playing for now, so the loop below still samples its end pose
    // once.
    s.ranOut = stepState(s, deltaTime);
    // A Once clip that runs out while fading in (cross-faded to from its
    // end, say) gets no later frame to finish the fade: the fade ends now,
    // so its end pose is applied in full and the states fading out stop.
    if (s.ranOut && s.fadeRate > 0.0f && s.fadeTarget > s.weight) {
      s.weight = s.fadeTarget;
      fadeInEnded = true;
    }
  }
  if (fadeInEnded)
    for (AnimationState& s : states_)
      if (s.playing && s.stopWhenFaded) stopState(s);
  for (size_t i = 0; i < states_.size(); ++i) {
    AnimationState& s = states_[i];
    if (!s.playing) continue;
    accumulate(s, i);
    if (s.ranOut) {
      // Not stopState, which would rewind: the time stays at the end, where onEnable recognises a
      // finished clip.
      s.playing = false;
      s.ranOut = false;
      s.fadeRate = 0.0f;
      s.stopWhenFaded = false;
    }
  }
  apply();
}

// Poses the targets from the current times and weights without moving either on.
void Animation::sample() {
  ensureStates();
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].playing) accumulate(states_[i], i);
  apply();
}

void Animation::onEnable() {
  if (!playAutomatically) return;
  ensureStates();
  if (states_.empty()) return;
  // As Play: from the state's current time (0 at first, and after Stop). A
  // Once state that ran out starts over, so an object shown again replays it.
  AnimationState& s = states_.front();
  const double length = s.length();
  const WrapMode wrap = s.clip->wrapMode;
  if (!s.playing && wrap == WrapMode::Once) {
    // With length 2, a forward state resting at 2 restarts from 0, and a backward one resting at 0
    // restarts from 2. A state halfway through continues from there.
    if (s.speed > 0 && s.time >= length - endTolerance(length)) s.time = 0.0;
    else if (s.speed < 0 && s.time <= endTolerance(length)) s.time = length;
  }
  Play(s.name);
}

namespace {

bool readNumber(const Json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out);
}

// Writes states.NAME.time / .speed / .weight. Paths write the whole reading
// back with one value changed, so read-only members may come back as they
// were read; changing them is an error.
bool writeStates(Animation& a, const Json& v, ValueIo& io) {
  if (!v.is_object()) {
    io.error("expected an object of clip states by name");
    return false;
  }
  // io.path is lengthened for each state and field so that errors name the exact place, then
  // restored at the end for the caller. A bad entry is reported and skipped while the others are
  // still written, so a false result can leave some values changed.
  const std::string base = io.path;
  bool ok = true;
  for (auto it = v.begin(); it != v.end(); ++it) {
    io.path = detail::childPath(base, it.key());
    AnimationState* s = a.state(it.key());
    if (!s) {
      std::vector<std::string> names;
      for (const AnimationState& st : a.states()) names.push_back(st.name);
      std::string near = nearestName(it.key(), names);
      io.error("no clip state '" + it.key() + "'" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
      ok = false;
      continue;
    }
    if (!it.value().is_object()) {
      io.error("expected an object of state fields (time, speed, weight)");
      ok = false;
      continue;
    }
    const Json current = stateJson(*s);
    const std::string statePath = io.path;
    for (auto f = it.value().begin(); f != it.value().end(); ++f) {
      io.path = detail::childPath(statePath, f.key());
      if (current.contains(f.key()) && current[f.key()] == f.value()) continue;
      double d = 0.0;
      if (f.key() == "time" || f.key() == "speed" || f.key() == "weight") {
        if (!readNumber(f.value(), d)) {
          io.error("expected a finite number");
          ok = false;
        } else if (f.key() == "time") {
          s->time = d;
        } else if (f.key() == "speed") {
          s->speed = static_cast<float>(d);
        } else {
          s->weight = static_cast<float>(d);
          // Ends a running fade, which would otherwise move the written weight again on the next
          // advance.
          s->fadeRate = 0.0f;
        }
      } else if (f.key() == "length" || f.key() == "playing") {
        io.error("'" + f.key() + "' of a clip state can only be read" +
                 (f.key() == "playing" ? " (call Play, CrossFade or Stop)" : ""));
        ok = false;
      } else {
        std::string near = nearestName(f.key(), {"time", "speed", "weight", "length", "playing"});
        io.error("unknown field '" + f.key() + "' of a clip state" + (near.empty() ? "" : "; did you mean '" + near + "'?"));
        ok = false;
      }
    }
  }
  io.path = base;
  return ok;
}

}  // namespace

void Animation::describe(TypeBuilder<Animation>& t) {
  t.name("engine.Animation")
      .base<Component>()
      .field<&Animation::clips>("clips")
          .about("the clips this animation can play, by asset name")
      .field<&Animation::playAutomatically>("playAutomatically")
          .about("play the default clip when enabled")
      .property(
          "states",
          [](const Animation& a) {
            // The getter casts const away because reading may first have to rebuild the states
            // from the clip list.
            Json out = Json::object();
            for (const AnimationState& s : const_cast<Animation&>(a).states()) out[s.name] = stateJson(s);
            return out;
          },
          &writeStates)
          .about("one state per clip: time, speed, length, playing")
      .property("isPlaying", [](const Animation& a) { return Json(const_cast<Animation&>(a).isPlaying()); })
          .about("true while a clip plays")
      .op<static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play)>("Play")
      .op<static_cast<void (Animation::*)(const std::string&)>(&Animation::CrossFade)>("CrossFade")
      .op<static_cast<void (Animation::*)()>(&Animation::Stop)>("Stop");
}

}  // namespace exhibit
