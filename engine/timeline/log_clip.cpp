/*
 * Turns the hooks a playable graph calls on this clip into info lines in the log of the graph's
 * scene. Graph start looks the target up once and keeps a weak reference, which the later play and
 * pause lines read for the name. Frame and graph lines appear only when their flags are set.
 */
#include "engine/timeline/log_clip.h"

#include <cstdio>

#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {

void LogClip::write(Playable playable, const std::string& what) const {
  // A graph may have no scene; the line is then dropped.
  if (Scene* scene = playable.graph().scene()) scene->log().info(text + " " + what);
}

std::string LogClip::targetSuffix() const {
  if (target.exposedName.empty()) return "";
  // Reads as none also when the object was destroyed after graph start.
  GameObject* o = resolved_.get();
  return o ? " [" + o->name + "]" : " [none]";
}

void LogClip::onGraphStart(Playable playable) {
  // Resolved even when graphEvents is off, because play and pause lines need it.
  resolved_ = Ref<GameObject>(target.resolve(playable.graph().resolver()));
  if (graphEvents) write(playable, "graph start");
}

void LogClip::onGraphStop(Playable playable) {
  if (graphEvents) write(playable, "graph stop");
}

void LogClip::onBehaviourPlay(Playable playable, const FrameData&) { write(playable, "play" + targetSuffix()); }

void LogClip::onBehaviourPause(Playable playable, const FrameData&) { write(playable, "pause" + targetSuffix()); }

void LogClip::processFrame(Playable playable, const FrameData& info, Object*) {
  if (!frames) return;
  // Logging allocates; this clip is a test aid, not steady-state content.
  char weight[32];
  // A weight of 0.256 is logged as "frame 0.26".
  std::snprintf(weight, sizeof weight, "%.2f", static_cast<double>(info.weight));
  write(playable, std::string("frame ") + weight);
}

void LogClip::describe(TypeBuilder<LogClip>& t) {
  t.name("engine.LogClip")
      .base<BasicPlayableBehaviour>()
      .field<&LogClip::text>("text")
          .about("the start of every line")
      .field<&LogClip::target>("target")
          .about("exposed reference to an object, resolved at graph start")
      .field<&LogClip::frames>("frames")
          .about("also log every processed frame")
      .field<&LogClip::graphEvents>("graphEvents")
          .about("also log graph start and stop");
}

}  // namespace exhibit
