/*
 * Turns a learner's place in the quizzes into one line of text and back. quizResumeText writes a
 * mark, a hash of the module's contents, the language and a part for each quiz whose view is
 * shown. parseQuizResume checks such a text against the scene without changing it and fills a
 * QuizResume, which applyResumeLanguage and applyQuizResume then carry out; the quiz's view must
 * be open before the latter. Saved indices rely on the order of pieces and name places, which the
 * hash guards, while questions are saved as ranks because a quiz shuffles them.
 */
#include "behaviour/learning/quiz_resume.h"

#include <cstdio>

#include "behaviour/fsm/activate_multiple.h"
#include "behaviour/fsm/learning_quiz.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/random_questions.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/saved_text.h"
#include "engine/fsm/send_event_action.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

namespace {

const std::string& keyOf(const GameObject& o) { return o.id().empty() ? o.name : o.id(); }
const std::string& keyOf(const Ref<GameObject>& r) {
  static const std::string none;
  return r.get() ? keyOf(*r.get()) : none;
}

// The 32-bit FNV-1a hash, relying on unsigned wrap-around. Its results end up in saved texts, so
// changing it would make older texts fail the module check.
uint32_t fnv(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A question's rank among the questions by key (equal keys by their place),
// which the shuffle does not change: the order is saved as ranks. Counted,
// not sorted: a quiz has tens of questions, and the wasm no room for a sort.
std::vector<int> ranks(const ObjectGroup& group) {
  std::vector<int> out(group.size(), 0);
  for (size_t i = 0; i < group.size(); ++i)
    for (size_t j = 0; j < group.size(); ++j) {
      // Equal keys are told apart by position, so the ranks are a permutation of 0 to n-1 and can
      // serve as indices. Keys b, a, a give 2, 0, 1.
      const int c = keyOf(group[j]).compare(keyOf(group[i]));
      if (c < 0 || (j < i && c == 0)) out[i] += 1;
    }
  return out;
}

uint32_t moduleHash(const LabelsManager& m) {
  // The questions in any order, the pieces in theirs.
  uint32_t questions = 0, h = 2166136261u;
  // A sum does not depend on order, so a shuffle leaves the hash alone. The pieces below go
  // through xor and multiply, where order counts, because the A= part stores their indices.
  for (const Ref<GameObject>& r : m.Locatelables) questions += fnv(keyOf(r));
  h = (h ^ questions) * 16777619u;
  h = (h ^ static_cast<uint32_t>(m.Locatelables.size())) * 16777619u;
  for (const Ref<GameObject>& r : m.Dragobjects) h = (h ^ fnv(keyOf(r))) * 16777619u;
  return h;
}

// The names quiz: the machine kNamesQuizMachine, and its tags' machines,
// whose states that send it PLACED each put a name on one slot. Its places
// are those states, tag by tag in scene order: the saved form's indices.
struct NamesQuiz {
  StateMachine* quiz = nullptr;
  struct Place {
    StateMachine* tag;
    int state;
  };
  std::vector<Place> places;
};

template <class A>
const A* actionOf(const std::unique_ptr<FsmAction>& a) {
  return dynamic_cast<const A*>(a.get());
}

bool sendsPlaced(const StateMachine& tag, int state) {
  for (const std::unique_ptr<FsmAction>& a : tag.actions(state))
    if (const SendEventAction* send = actionOf<SendEventAction>(a))
      if (!send->event.isNone() && send->event.name() == "PLACED" && send->toMachine.value() == kNamesQuizMachine)
        return true;
  return false;
}

NamesQuiz namesQuizOf(Scene& scene) {
  NamesQuiz out;
  // Active or not (the quiz's tags are hidden until it opens), in creation order.
  const std::vector<Component*>& machines = scene.componentsOf<StateMachine>();
  for (Component* c : machines)
    if (static_cast<StateMachine*>(c)->name == kNamesQuizMachine) {
      out.quiz = static_cast<StateMachine*>(c);
      break;
    }
  if (!out.quiz) return out;
  for (Component* c : machines) {
    StateMachine* machine = static_cast<StateMachine*>(c);
    // Walking the states by index fixes the numbering of the places, which N= stores. hashNames
    // goes through them in the same order, so rearranged tags or states no longer match an old
    // text.
    for (int s = 0; s < machine->stateCount(); ++s)
      if (sendsPlaced(*machine, s)) out.places.push_back({machine, s});
  }
  return out;
}

bool namesShown(const NamesQuiz& n) {
  const std::string* state = n.quiz && n.quiz->started() ? n.quiz->activeStateName() : nullptr;
  // Opening: entered by its view's button this frame, FINISHED not yet taken.
  return state && (*state == "Playing" || *state == "Opening");
}

// The objects a place shows: on the slot it fills, the name placed.
bool placeShown(const NamesQuiz::Place& p) {
  // A state that activates nothing counts as not shown, and one inactive object is enough to fail.
  // activeSelf is read, so a hidden parent makes no difference.
  bool any = false;
  for (const std::unique_ptr<FsmAction>& a : p.tag->actions(p.state))
    if (const ActivateMultipleObjects* show = actionOf<ActivateMultipleObjects>(a); show && show->activate.value())
      for (const FsmOwnerDefault& o : show->gameObjects) {
        const GameObject* object = show->resolve(o);
        if (!object || !object->activeSelf()) return false;
        any = true;
      }
  return any;
}

// Shows and hides what the place's state does, without its sounds and events.
void showPlace(const NamesQuiz::Place& p) {
  for (const std::unique_ptr<FsmAction>& a : p.tag->actions(p.state))
    if (auto* act = dynamic_cast<ActivateMultipleObjects*>(a.get())) act->DoActivateObject();
}

void hashNames(uint32_t& h, const NamesQuiz& n) {
  for (const NamesQuiz::Place& p : n.places) {
    h = (h ^ fnv(keyOf(p.tag->gameObject()))) * 16777619u;
    h = (h ^ fnv(p.tag->stateName(p.state))) * 16777619u;
  }
}

std::string hex(uint32_t h) {
  char buf[12];
  // Padded to eight digits, so 255 gives 000000ff; with the terminator that takes 9 of the 12
  // bytes.
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

// Over the names quiz's places too, when the scene has one; `older` is the
// hash without them, which texts written before the names quiz resumed carry.
std::string moduleOf(const LabelsManager& m, const NamesQuiz& n, std::string* older = nullptr) {
  uint32_t h = moduleHash(m);
  if (older) *older = hex(h);
  if (n.quiz) hashNames(h, n);
  return hex(h);
}

bool anyShown(const ObjectGroup& group) {
  for (const Ref<GameObject>& r : group)
    if (r.get() && r.get()->activeInHierarchy()) return true;
  return false;
}

bool locateShown(const LabelsManager& m) { return !m.mrandomcolliders.empty() && anyShown(m.locate); }
bool assembleShown(const LabelsManager& m) { return anyShown(m.DragDrop); }

void setElement(const ObjectGroup& group, size_t i, bool active) {
  if (i < group.size())
    if (GameObject* o = group[i].get()) o->setActive(active);
}

void put(std::string& out, int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", v);
  out += buf;
}

void joined(std::string& out, const std::vector<int>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += '.';
    put(out, values[i]);
  }
}

bool whole(std::string_view text, int& out) { return readWhole(text, out, 6); }

bool numbers(std::string_view text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  for (std::string_view part : splitText(text, '.')) {
    int v = 0;
    if (!whole(part, v)) return false;
    out.push_back(v);
  }
  return true;
}

// Every index below n at most once (and, when `all`, every one).
bool distinct(const std::vector<int>& values, size_t n, bool all) {
  std::vector<char> seen(n, 0);
  for (int v : values) {
    // The range test comes before the lookup in seen, which it keeps within bounds. With n = 3,
    // the list 2.0.1 passes, 2.0 passes only when all is false, and 2.2 fails.
    if (v < 0 || static_cast<size_t>(v) >= n || seen[static_cast<size_t>(v)]) return false;
    seen[static_cast<size_t>(v)] = 1;
  }
  return !all || values.size() == n;
}

bool languageCode(std::string_view s) {
  if (s.empty() || s.size() > 16) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_')) return false;
  return true;
}

}  // namespace

// Returns an empty text without a labels manager. A result could read, after the mark, 0a1b2c3d
// G=en?fr L=2.0.1/1/1/-- A=0.3: the second of three questions is shown, one was right at the first
// tap, and pieces 0 and 3 are placed.
std::string quizResumeText(Scene& scene) {
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) return {};
  std::string out(kQuizResumeMark);
  out += ' ';
  const NamesQuiz names = namesQuizOf(scene);
  out += moduleOf(*m, names);
  if (const LocalizationManager* l = LocalizationManager::Instance(scene); l && !l->CurrentLanguage.empty()) {
    out += " G=";
    out += l->CurrentLanguage;
    out += '?';
    out += l->SecondaryLanguage;
  }
  if (locateShown(*m)) {
    const std::vector<int> order = ranks(m->Locatelables);
    out += " L=";
    joined(out, order);
    out += '/';
    put(out, LabelsManager::mlocatecount);
    out += '/';
    put(out, m->locateScore);
    out += '/';
    out += m->locateMissed ? 'm' : '-';
    out += m->locateComplete ? 'c' : '-';
  }
  if (assembleShown(*m)) {
    std::vector<int> placed;
    // A piece counts as placed when its own active flag is off, which is also how applyQuizResume
    // leaves it. Pieces without DragAndAssemble are left out, since the parser rejects them.
    for (size_t i = 0; i < m->Dragobjects.size(); ++i)
      if (const GameObject* piece = m->Dragobjects[i].get())
        if (!piece->activeSelf() && piece->getComponent<DragAndAssemble>()) placed.push_back(static_cast<int>(i));
    out += " A=";
    joined(out, placed);
  }
  if (namesShown(names)) {
    std::vector<int> placed;
    // A name counts as placed when its tag is switched off and the objects of that state are all
    // active; the second test tells which of the tag's places was filled.
    for (size_t i = 0; i < names.places.size(); ++i)
      if (!names.places[i].tag->gameObject().activeSelf() && placeShown(names.places[i])) placed.push_back(static_cast<int>(i));
    out += " N=";
    joined(out, placed);
  }
  return out;
}

bool parseQuizResume(Scene& scene, std::string_view text, QuizResume& out, std::string& why) {
  // Clears leftovers from an earlier call. On failure out can be partly filled, so use it only
  // when the result is true.
  out = QuizResume{};
  const std::vector<std::string_view> parts = splitText(text, ' ');
  if (parts.empty() || parts[0] != kQuizResumeMark) {
    why = "the quiz part is not one this player writes (an older version, or not a saved place)";
    return false;
  }
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) {
    why = "the scene has no labels manager";
    return false;
  }
  const NamesQuiz names = namesQuizOf(scene);
  std::string older;
  const std::string module = moduleOf(*m, names, &older);
  bool hasNames = false;
  // Looked for before the hash is judged, as a text with an N= part must match the full hash and
  // cannot fall back on the older one.
  for (size_t i = 2; i < parts.size(); ++i) hasNames = hasNames || parts[i].substr(0, 2) == "N=";
  // A text from before the names quiz resumed has no N= and the older hash.
  if (parts.size() < 2 || (parts[1] != module && (hasNames || parts[1] != older))) {
    why = "saved for another module, or another version of this one";
    return false;
  }
  out.module = std::string(parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    // Each kind of part is taken once: a second G= finds the language set, drops through the other
    // branches and ends as an unknown part. The flags locate, assemble and names do the same for
    // theirs.
    if (p.substr(0, 2) == "G=" && out.language.empty()) {
      const std::string_view pair = p.substr(2);
      const size_t q = pair.find('?');
      if (q == std::string_view::npos || !languageCode(pair.substr(0, q)) || !languageCode(pair.substr(q + 1))) {
        why = "the language is not two codes joined by '?'";
        return false;
      }
      out.language = std::string(pair);
    } else if (p.substr(0, 2) == "L=" && !out.locate) {
      const std::vector<std::string_view> f = splitText(p.substr(2), '/');
      // For a length of 12, at must be below 12 and complete demands 11. The score cannot exceed
      // the questions answered: at 3 it is at most 3, and 12 is possible only once the quiz is
      // complete.
      const int length = m->quizLength();
      if (f.size() != 4 || !numbers(f[0], out.order) || !whole(f[1], out.at) || !whole(f[2], out.score) ||
          f[3].size() != 2 || (f[3][0] != 'm' && f[3][0] != '-') || (f[3][1] != 'c' && f[3][1] != '-')) {
        why = "the locate quiz's place is malformed";
        return false;
      }
      out.missed = f[3][0] == 'm';
      out.complete = f[3][1] == 'c';
      // The last question stays the one shown once the quiz is complete.
      if (!distinct(out.order, m->Locatelables.size(), true) || out.at >= length ||
          (out.complete && out.at != length - 1) || out.score > out.at + (out.complete ? 1 : 0)) {
        why = "the locate quiz's place does not fit its questions";
        return false;
      }
      out.locate = true;
    } else if (p.substr(0, 2) == "A=" && !out.assemble) {
      if (!numbers(p.substr(2), out.placed) || !distinct(out.placed, m->Dragobjects.size(), false)) {
        why = "the assembly's pieces do not fit its pieces";
        return false;
      }
      for (int i : out.placed) {
        const GameObject* piece = m->Dragobjects[static_cast<size_t>(i)].get();
        if (!piece || !piece->getComponent<DragAndAssemble>()) {
          why = "the assembly's pieces do not fit its pieces";
          return false;
        }
      }
      out.assemble = true;
    } else if (p.substr(0, 2) == "N=" && !out.names) {
      // The range check runs first, so the loops below can index places without a test of their
      // own.
      bool fits = numbers(p.substr(2), out.named) && distinct(out.named, names.places.size(), false);
      // One slot at most for each tag.
      for (size_t i = 0; fits && i < out.named.size(); ++i)
        for (size_t j = 0; j < i; ++j)
          if (names.places[static_cast<size_t>(out.named[i])].tag == names.places[static_cast<size_t>(out.named[j])].tag)
            fits = false;
      if (!fits) {
        why = "the names quiz's names do not fit its tags";
        return false;
      }
      out.names = true;
    } else {
      why = "an unknown part";
      return false;
    }
  }
  return true;
}

void applyResumeLanguage(Scene& scene, const QuizResume& r) {
  if (r.language.empty()) return;
  if (LocalizationManager* l = LocalizationManager::Instance(scene)) l->SetLanguage(r.language);
}

// Expects r from parseQuizResume on this same scene, since the indices in it are not tested again.
// resumed names the quiz put back, with locate before assemble before names if there are several.
bool applyQuizResume(Scene& scene, const QuizResume& r, std::string& resumed, std::string& why) {
  resumed.clear();
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) {
    why = "the scene has no labels manager";
    return false;
  }
  // Checked first, so that nothing is half put back.
  const NamesQuiz names = namesQuizOf(scene);
  if ((r.locate && !locateShown(*m)) || (r.assemble && !assembleShown(*m)) || (r.names && !namesShown(names))) {
    why = "the quiz's view is not the one shown";
    return false;
  }
  if (r.locate) {
    const std::vector<int> rank = ranks(m->Locatelables);
    ObjectGroup byRank(rank.size());
    // Current keys c, a, b have ranks 2, 0, 1, so byRank holds a, b, c; a saved order of 1.2.0
    // then gives b, c, a. The copy is needed because the next loop overwrites Locatelables.
    for (size_t i = 0; i < rank.size(); ++i) byRank[static_cast<size_t>(rank[i])] = m->Locatelables[i];
    for (size_t i = 0; i < r.order.size(); ++i) m->Locatelables[i] = byRank[static_cast<size_t>(r.order[i])];
    LabelsManager::mlocatecount = r.at;
    m->locateScore = r.score;
    m->locateMissed = r.missed;
    m->locateComplete = r.complete;
    // Hides whichever question was showing before the saved one is shown.
    hideGroup(m->Locatelables);
    if (r.complete) {
      setElement(m->locate, 0, false);
      setElement(m->Sucessmessage, 0, true);
    } else if (GameObject* q = m->Locatelables[static_cast<size_t>(r.at)].get()) {
      q->setActive(true);
      for (const Ref<RandomQuestions>& t : m->mrandomcolliders)
        if (RandomQuestions* target = t.get()) target->mname = q->name;
    }
    resumed = LabelsManager::kLocateQuiz;
  }
  if (r.assemble) {
    int count = 0;
    for (int i : r.placed) {
      GameObject* piece = m->Dragobjects[static_cast<size_t>(i)].get();
      DragAndAssemble* d = piece ? piece->getComponent<DragAndAssemble>() : nullptr;
      if (!d) continue;
      showGroup(d->TrueObjects);
      // Hidden after the true objects are shown, so an object in both groups ends hidden.
      hideGroup(d->FalseObjects);
      piece->setActive(false);
      // Further pieces still get their objects restored, but the count stops one above
      // kLastCountedAt.
      if (count <= DragAndAssemble::kLastCountedAt) count += 1;
    }
    LabelsManager::mdragcount = count;
    if (count >= DragAndAssemble::kDropsToSucceed) setElement(m->Sucessmessage, 1, true);
    if (!r.locate) resumed = LabelsManager::kAssembleQuiz;
  }
  if (r.names) {
    // names.quiz is not null here, as namesShown has passed above. The activations are run without
    // moving the tag's machine to that state.
    for (int i : r.named) showPlace(names.places[static_cast<size_t>(i)]);
    const int count = static_cast<int>(r.named.size());
    if (FsmVariable* placed = names.quiz->findVariable("placed")) placed->value = count;
    const FsmVariable* total = names.quiz->findVariable("total");
    const int* of = total ? std::get_if<int>(&total->value) : nullptr;
    // Runs the activations of the Done state without entering it. A total that is missing or not
    // an int leaves of null, and this step is skipped.
    if (of && count >= *of)
      if (const int done = names.quiz->findState("Done"); done >= 0)
        for (const std::unique_ptr<FsmAction>& a : names.quiz->actions(done))
          if (auto* act = dynamic_cast<ActivateMultipleObjects*>(a.get())) act->DoActivateObject();
    // Reached with an empty name when neither other quiz was put back. The name comes from the
    // first state holding a LearningQuiz action that is not a completing one and has a non-empty
    // quiz value.
    if (resumed.empty())
      for (int s = 0; s < names.quiz->stateCount() && resumed.empty(); ++s)
        for (const std::unique_ptr<FsmAction>& a : names.quiz->actions(s))
          if (const LearningQuiz* q = actionOf<LearningQuiz>(a); q && !q->completes) resumed = q->quiz.value();
  }
  return true;
}

}  // namespace exhibit
