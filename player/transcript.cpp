/*
 * Prints which objects changed their active-in-hierarchy state between two snapshots of a scene.
 * start fills was_, and report walks the current tree against it, prints both lists and takes a
 * new snapshot. Without a start, the first report finds nothing to compare and prints nothing.
 */
#include "player/transcript.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/printable.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {


std::string nameOf(const GameObject* object) { return object->id().empty() ? object->name : "#" + object->id(); }

// Lists at most this many names on a line, then says how many more.
constexpr size_t kNamesPerLine = 12;

void printList(const char* what, const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string line;
  for (size_t i = 0; i < names.size() && i < kNamesPerLine; ++i) line += (i ? ", " : "") + names[i];
  // With 15 names, 12 are printed, then " and 3 more".
  if (names.size() > kNamesPerLine) line += " and " + std::to_string(names.size() - kNamesPerLine) + " more";
  std::printf("       %s: %s\n", what, printable(line).c_str());
}

}  // namespace

void VisibilityTranscript::start(const Scene& scene) { remember(scene); }

void VisibilityTranscript::remember(const Scene& scene) {
  was_.clear();
  std::vector<const GameObject*> stack(scene.roots().begin(), scene.roots().end());
  while (!stack.empty()) {
    const GameObject* object = stack.back();
    stack.pop_back();
    const Handle h = object->handle();
    // Keyed by index and generation together, so an object with a known index but another
    // generation counts as new.
    was_[{h.index, h.generation}] = object->activeInHierarchy();
    for (const GameObject* child : object->children()) stack.push_back(child);
  }
}

void VisibilityTranscript::visit(const GameObject* object, bool parentChanged, std::vector<std::string>& shown,
                                 std::vector<std::string>& hidden) const {
  const Handle h = object->handle();
  auto it = was_.find({h.index, h.generation});
  // An object made during the step was not there to change.
  const bool changed = it != was_.end() && it->second != object->activeInHierarchy();
  if (changed && !parentChanged) (object->activeInHierarchy() ? shown : hidden).push_back(nameOf(object));
  // Passes on this object's own change only: hiding a group lists the group but not its children,
  // while a flip below an unchanged or new object is listed.
  for (const GameObject* child : object->children()) visit(child, changed, shown, hidden);
}

void VisibilityTranscript::report(const Scene& scene) {
  std::vector<std::string> shown, hidden;
  for (const GameObject* root : scene.roots()) visit(root, false, shown, hidden);
  printList("shown", shown);
  printList("hidden", hidden);
  // Must follow the walk, which compares against the old snapshot.
  remember(scene);
}

}  // namespace exhibit
