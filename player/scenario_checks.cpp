/*
 * Checks a scenario's steps against the loaded scene without running them. One StepChecker walks
 * the steps in order, looks up the objects, components and operations they name, and collects
 * errors, while points off the screen become notes. Order matters because a screen step changes
 * the size that later points are measured against. Messages offer the nearest known name, taken
 * from ids gathered once at construction.
 */
#include "player/scenario_checks.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"

namespace exhibit {

namespace {

std::string suggest(const std::string& near) { return near.empty() ? "" : "; did you mean '" + near + "'?"; }

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

class StepChecker {
 public:
  StepChecker(const Scenario& sc, Scene& scene, std::vector<LoadError>* notes) : sc_(sc), scene_(scene), notes_(notes) {
    // Walks the object tree with a stack of its own. Children are pushed in reverse, so ids come
    // out parent first and in sibling order. The list serves suggestions; lookups go through the
    // scene.
    std::vector<GameObject*> stack(scene.roots().rbegin(), scene.roots().rend());
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      if (!o->id().empty()) ids_.push_back(o->id());
      stack.insert(stack.end(), o->children().rbegin(), o->children().rend());
    }
  }

  std::vector<LoadError> run() {
    // The errors are moved out at the end, so a checker is good for one run.
    for (const Step& step : sc_.steps) check(step);
    return std::move(errors_);
  }

 private:
  void error(const std::string& pointer, const std::string& message, bool key = false) {
    errors_.push_back(sc_.document.errorAt(pointer, message, key));
  }

  GameObject* object(const std::string& id, const std::string& pointer) {
    // A null result has already been reported, so callers just stop.
    if (GameObject* o = scene_.objectById(id)) return o;
    error(pointer, "no object of the scene has the id '" + id + "'" + suggest(nearestName(id, ids_)));
    return nullptr;
  }

  static std::string objectName(const GameObject& o) { return "'" + o.name + "' (#" + o.id() + ")"; }

  std::string componentList(const GameObject& o) {
    std::string list;
    for (const auto& c : o.components()) list += (list.empty() ? "" : ", ") + c->type()->name;
    return list.empty() ? "none" : list;
  }

  void component(const GameObject& o, const TypeInfo& type, const std::string& pointer) {
    if (!o.getComponent(type))
      error(pointer, objectName(o) + " has no " + type.name + "; its components: " + componentList(o));
  }

  void note(const std::string& pointer, const std::string& message) {
    // Without a list from the caller, notes are dropped.
    if (notes_) notes_->push_back(sc_.document.errorAt(pointer, message));
  }

  // A point off the screen is passed on as written: only a note.
  bool target(const Target& t, const std::string& pointer, const std::string& what = "") {
    // An id counts as on the screen, because its place is found when the step runs. A missing
    // object is reported by object() itself.
    if (!t.id.empty()) {
      object(t.id, pointer);
      return true;
    }
    // A zero width means no screen step has come yet, so the scene's own setting applies.
    const glm::vec2 size = screen_.x > 0 ? glm::vec2(screen_) : glm::vec2(scene_.settings().screen);
    // The edges belong to the screen: at 800 x 600 the point [800, 600] passes and [801, 600] gets
    // a note.
    if (t.point.x >= 0 && t.point.y >= 0 && t.point.x <= size.x && t.point.y <= size.y) return true;
    note(pointer, what + "the point [" + number(t.point.x) + ", " + number(t.point.y) + "] is off the screen, which is " +
                      number(size.x) + " x " + number(size.y) + " pixels (origin bottom-left); it is used as written");
    return false;
  }

  void path(const ValuePath& p, const std::string& pointer, bool key) {
    // Other roots name no object, so there is nothing to look up in the scene.
    if (p.root != ValuePath::Root::Object && p.root != ValuePath::Root::Component) return;
    GameObject* o = scene_.objectById(p.id);
    if (!o) {
      error(pointer, "bad path \"" + p.text + "\": no object of the scene has the id '" + p.id + "'" + suggest(nearestName(p.id, ids_)),
            key);
      return;
    }
    // "#id:Type" alone reads null when there is none; a field of it needs one.
    if (p.root == ValuePath::Root::Component && p.type && !p.field.empty() && !o->getComponent(*p.type))
      error(pointer, "bad path \"" + p.text + "\": " + objectName(*o) + " has no " + p.type->name + "; its components: " +
                         componentList(*o), key);
  }

  void call(const Step& step) {
    GameObject* o = object(step.id, pointerChild(step.pointer, "call"));
    if (!o) return;
    const std::string opAt = pointerChild(step.pointer, "op");
    if (step.type) {
      component(*o, *step.type, pointerChild(step.pointer, "call"));
      // The call reaches the object's first component of the type, which may
      // be of a type based on it with operations of its own.
      const Component* c = o->getComponent(*step.type);
      // Falls back to the written type when the object lacks the component, so a misspelt
      // operation is reported along with the missing component.
      const TypeInfo* type = c ? c->type() : step.type;
      if (!type->findOp(step.op)) {
        std::vector<std::string> names;
        // Follows the base types, so inherited operations are offered as suggestions as well.
        for (const TypeInfo* t = type; t; t = t->base)
          for (const OpInfo& op : t->ops) names.push_back(op.name);
        error(opAt, type->name + " has no operation '" + step.op + "'" + suggest(nearestName(step.op, names)));
      }
      return;
    }
    std::vector<std::string> names;
    for (const auto& c : o->components()) {
      // Without a type in the call, one component that has the operation is enough. The names
      // gathered on the way are used when none has it.
      if (c->type()->findOp(step.op)) return;
      for (const TypeInfo* t = c->type(); t; t = t->base)
        for (const OpInfo& op : t->ops) names.push_back(op.name);
    }
    error(opAt, "no component of " + objectName(*o) + " has an operation '" + step.op + "'" + suggest(nearestName(step.op, names)));
  }

  void check(const Step& step) {
    const std::string& at = step.pointer;
    switch (step.kind) {
      case StepKind::Call: call(step); break;
      // Kept for the steps after this one; earlier points were measured against the previous size.
      case StepKind::Screen: screen_ = step.screen; break;
      case StepKind::Message: object(step.id, pointerChild(at, "message")); break;
      case StepKind::Set: path(step.path, pointerChild(at, "set"), false); break;
      case StepKind::Expect:
        // The path is itself the key here, so the error is placed at the key and not at its value.
        for (const Expectation& e : step.expects) path(e.path, pointerChild(pointerChild(at, "expect"), e.path.text), true);
        break;
      case StepKind::Tap: case StepKind::Press: case StepKind::Release:
        target(step.target, pointerChild(at, step.kind == StepKind::Tap ? "tap" : step.kind == StepKind::Press ? "press" : "release"));
        break;
      case StepKind::Click: target(step.target, pointerChild(at, "click")); break;
      case StepKind::Drag:
        target(step.target, pointerChild(pointerChild(at, "drag"), "from"));
        target(step.to, pointerChild(pointerChild(at, "drag"), "to"));
        break;
      case StepKind::Pinch: {
        const std::string p = pointerChild(pointerChild(at, "pinch"), "at");
        if (step.target.id.empty()) {
          // Whether both touches stay on the screen at the widest the pinch gets.
          const float half = std::max(step.from, step.until) * 0.5f;
          // The touches lie on a horizontal line through the centre. A pinch from 100 to 600
          // pixels at [200, 300] has a half width of 300 and puts the left touch at x = -100,
          // which gets a note.
          Target left = step.target, right = step.target;
          left.point.x -= half;
          right.point.x += half;
          const std::string what =
              "the pinch's touches, " + number(std::max(step.from, step.until)) + " pixels apart about this point, leave the screen: ";
          // Stops at the first point that is off, so one pinch gives at most one note.
          if (target(step.target, p) && target(left, p, what)) target(right, p, what);
        } else {
          target(step.target, p);
        }
        break;
      }
      case StepKind::Touches:
        for (size_t i = 0; i < step.touches.size(); ++i)
          target(step.touches[i].at, pointerChild(pointerChild(pointerChild(at, "touches"), i), "at"));
        if (step.pointerAt) target(*step.pointerAt, pointerChild(at, "pointer"));
        break;
      case StepKind::Language: {
        const Registry::Role* role = languageRole();
        // Fails both when no type is registered for the role and when the scene holds no component
        // of that type; languageKeeperName() words the message for either case.
        if (!role || scene_.componentsOf(*role->type).empty())
          error(pointerChild(at, "language"), "the scene has no " + languageKeeperName() + " to set the language of");
        break;
      }
      default: break;
    }
  }

  const Scenario& sc_;
  Scene& scene_;
  std::vector<std::string> ids_;
  std::vector<LoadError> errors_;
  std::vector<LoadError>* notes_;
  glm::ivec2 screen_{0};  // the size the last screen step set
};

}  // namespace

const Registry::Role* languageRole() { return Registry::global().role("language"); }

std::string languageKeeperName() {
  const Registry::Role* role = languageRole();
  return role ? role->type->name : "component that keeps the language (no registered type plays the role \"language\")";
}

// A fresh checker for each call, so no screen size or id list carries over from another scenario.
std::vector<LoadError> checkScenarioSteps(const Scenario& scenario, Scene& scene, std::vector<LoadError>* notes) {
  return StepChecker(scenario, scene, notes).run();
}

}  // namespace exhibit
