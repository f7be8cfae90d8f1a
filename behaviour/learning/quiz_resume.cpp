#include "behaviour/learning/quiz_resume.h"

#include <cstdio>

#include "behaviour/fsm/activate_multiple.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/learning/quiz_progress.h"
#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/random_questions.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fsm/send_event_action.h"
#include "engine/fsm/state_machine.h"

namespace exhibit {

namespace {

std::string keyOf(const GameObject& o) { return o.id.empty() ? o.name : o.id; }

uint32_t fnv(std::string_view text) {
  uint32_t h = 2166136261u;
  for (unsigned char c : text) h = (h ^ c) * 16777619u;
  return h;
}

// A question's rank among the questions by key (equal keys by their place),
// which the shuffle does not change: the order is saved as ranks. Counted,
// not sorted: a quiz has tens of questions, and the wasm no room for a sort.
std::vector<int> ranks(const ObjectGroup& group) {
  std::vector<std::string> keys;
  for (const Ref<GameObject>& r : group) keys.push_back(r.get() ? keyOf(*r.get()) : std::string());
  std::vector<int> out(keys.size(), 0);
  for (size_t i = 0; i < keys.size(); ++i)
    for (size_t j = 0; j < keys.size(); ++j)
      if (keys[j] < keys[i] || (j < i && keys[j] == keys[i])) out[i] += 1;
  return out;
}

// A state-machine exercise: the machine that counts, and its tag machines.
struct Exercise {
  StateMachine* quiz = nullptr;
  std::string count;
  std::vector<StateMachine*> tags;
};

// The event a state of `tag` sends to `quiz`, or null when it sends none
// (that state is where the tag is placed). A state that shows or hides
// objects below its own (recursively) is not one a place can be restored to.
const SendEventAction* sendsTo(const StateMachine& tag, int state, const StateMachine& quiz) {
  const SendEventAction* found = nullptr;
  for (const auto& a : tag.actions(state)) {
    if (const auto* send = dynamic_cast<const SendEventAction*>(a.get()); send && !send->broadcast.value() &&
        !send->toMachine.isNone() && send->toMachine.value() == quiz.name && &tag != &quiz)
      found = send;
    if (const auto* show = dynamic_cast<const ActivateMultipleObjects*>(a.get()); show && show->recursive.value())
      return nullptr;
  }
  return found;
}

std::vector<Exercise> exercises(Scene& scene) {
  std::vector<Exercise> out;
  if (!TypeOf<QuizProgress>::info || !TypeOf<StateMachine>::info) return out;
  for (Component* c : scene.componentsOf<QuizProgress>()) {
    auto* p = static_cast<QuizProgress*>(c);
    StateMachine* quiz = p->counts == "variable" ? p->machine.get() : nullptr;
    if (!quiz || p->countVariable.empty()) continue;
    bool known = false;
    for (const Exercise& e : out) known = known || e.quiz == quiz;
    if (known) continue;
    Exercise e{quiz, p->countVariable, {}};
    for (Component* m : scene.componentsOf<StateMachine>()) {
      auto* tag = static_cast<StateMachine*>(m);
      for (int s = 0; s < tag->stateCount(); ++s)
        if (sendsTo(*tag, s, *quiz)) {
          e.tags.push_back(tag);
          break;
        }
    }
    if (!e.tags.empty()) out.push_back(std::move(e));
  }
  return out;
}

// Whether what `state` shows and hides is as it left it: a tag put back by a
// restore stays in its machine's first state, with its placed state's effects.
bool effectsHold(StateMachine& tag, int state) {
  bool any = false;
  for (const auto& a : tag.actions(state))
    if (const auto* show = dynamic_cast<const ActivateMultipleObjects*>(a.get()))
      for (const FsmOwnerDefault& o : show->gameObjects) {
        const GameObject* object = o.resolve(&tag.gameObject());
        if (!object || object->activeSelf() != show->activate.value()) return false;
        any = true;
      }
  return any;
}

// The placed state a tag is in, or -1.
int placedState(StateMachine& tag, const StateMachine& quiz) {
  const int now = tag.activeState();
  if (now >= 0 && sendsTo(tag, now, quiz)) return now;
  for (int s = 0; s < tag.stateCount(); ++s)
    if (sendsTo(tag, s, quiz) && effectsHold(tag, s)) return s;
  return -1;
}

bool open(const StateMachine& m) { return m.started() && m.activeState() >= 0 && m.activeState() != m.startState(); }

int intOf(StateMachine& m, const std::string& name, bool& ok) {
  const FsmVariable* v = m.findVariable(name);
  const int* i = v ? std::get_if<int>(&v->value) : nullptr;
  ok = i != nullptr;
  return i ? *i : 0;
}

std::string moduleOf(const LabelsManager& m, const std::vector<Exercise>& found) {
  // The questions in any order, the pieces in theirs.
  uint32_t questions = 0, h = 2166136261u;
  for (const Ref<GameObject>& r : m.Locatelables) questions += fnv(r.get() ? keyOf(*r.get()) : std::string());
  h = (h ^ questions) * 16777619u;
  h = (h ^ static_cast<uint32_t>(m.Locatelables.size())) * 16777619u;
  for (const Ref<GameObject>& r : m.Dragobjects) h = (h ^ fnv(r.get() ? keyOf(*r.get()) : std::string())) * 16777619u;
  for (const Exercise& e : found) {
    h = (h ^ fnv(e.quiz->name)) * 16777619u;
    for (const StateMachine* t : e.tags) h = (h ^ fnv(t->name)) * 16777619u;
  }
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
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

void joined(std::string& out, const std::vector<int>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += '.';
    out += std::to_string(values[i]);
  }
}

bool whole(std::string_view text, int& out) {
  if (text.empty() || text.size() > 6) return false;
  int v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == by) {
      out.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  return out;
}

bool numbers(std::string_view text, std::vector<int>& out) {
  out.clear();
  if (text.empty()) return true;
  for (std::string_view part : split(text, '.')) {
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

const LearningRecord::QuizTake* takeOf(const std::vector<LearningRecord::QuizTake>& takes, std::string_view name) {
  for (const auto& t : takes)
    if (t.name == name) return &t;
  return nullptr;
}

}  // namespace

std::string quizResumeText(Scene& scene) {
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) return {};
  const std::vector<Exercise> found = exercises(scene);
  std::string out = std::string(kQuizResumeMark) + " " + moduleOf(*m, found);
  if (const LocalizationManager* l = LocalizationManager::Instance(scene); l && !l->CurrentLanguage.empty())
    out += " G=" + l->CurrentLanguage + "?" + l->SecondaryLanguage;
  if (locateShown(*m)) {
    const std::vector<int> order = ranks(m->Locatelables);
    out += " L=";
    joined(out, order);
    out += "/" + std::to_string(LabelsManager::mlocatecount) + "/" + std::to_string(m->locateScore) + "/";
    out += m->locateMissed ? 'm' : '-';
    out += m->locateComplete ? 'c' : '-';
  }
  if (assembleShown(*m)) {
    std::vector<int> placed;
    for (size_t i = 0; i < m->Dragobjects.size(); ++i)
      if (const GameObject* piece = m->Dragobjects[i].get())
        if (!piece->activeSelf() && piece->getComponent<DragAndAssemble>()) placed.push_back(static_cast<int>(i));
    out += " A=";
    joined(out, placed);
  }
  for (size_t i = 0; i < found.size(); ++i) {
    const Exercise& e = found[i];
    bool ok = false;
    const int count = intOf(*e.quiz, e.count, ok);
    if (!open(*e.quiz) || !ok || count < 0) continue;
    out += " S" + std::to_string(i) + "=" + std::to_string(count) + "/";
    for (size_t t = 0; t < e.tags.size(); ++t) {
      if (t) out += '.';
      const int state = placedState(*e.tags[t], *e.quiz);
      out += state >= 0 ? std::to_string(state) : std::string("-");
    }
  }
  return out;
}

bool parseQuizResume(Scene& scene, std::string_view text, QuizResume& out, std::string& why) {
  out = QuizResume{};
  const std::vector<std::string_view> parts = split(text, ' ');
  if (parts.empty() || parts[0] != kQuizResumeMark) {
    why = "the quiz part is not one this player writes (an older version, or not a saved place)";
    return false;
  }
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) {
    why = "the scene has no labels manager";
    return false;
  }
  const std::vector<Exercise> found = exercises(scene);
  if (parts.size() < 2 || parts[1] != moduleOf(*m, found)) {
    why = "saved for another module, or another version of this one";
    return false;
  }
  out.module = std::string(parts[1]);
  for (size_t i = 2; i < parts.size(); ++i) {
    const std::string_view p = parts[i];
    if (p.substr(0, 2) == "G=" && out.language.empty()) {
      const std::string_view pair = p.substr(2);
      const size_t q = pair.find('?');
      if (q == std::string_view::npos || !languageCode(pair.substr(0, q)) || !languageCode(pair.substr(q + 1))) {
        why = "the language is not two codes joined by '?'";
        return false;
      }
      out.language = std::string(pair);
    } else if (p.substr(0, 2) == "L=" && !out.locate) {
      const std::vector<std::string_view> f = split(p.substr(2), '/');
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
    } else if (p.size() > 1 && p[0] == 'S' && p.find('=') != std::string_view::npos) {
      QuizResume::Exercise e;
      const size_t eq = p.find('=');
      const std::vector<std::string_view> f = split(p.substr(eq + 1), '/');
      if (!whole(p.substr(1, eq - 1), e.index) || static_cast<size_t>(e.index) >= found.size() || f.size() != 2 ||
          !whole(f[0], e.count)) {
        why = "an exercise's place is malformed";
        return false;
      }
      for (const QuizResume::Exercise& seen : out.exercises)
        if (seen.index == e.index) {
          why = "an exercise's place is given twice";
          return false;
        }
      const Exercise& x = found[static_cast<size_t>(e.index)];
      const std::vector<std::string_view> tags = split(f[1], '.');
      int placed = 0;
      for (size_t t = 0; t < tags.size(); ++t) {
        int state = -1;
        if (tags[t] != "-" && !whole(tags[t], state)) state = -2;
        if (t >= x.tags.size() || state < -1 || state >= x.tags[t]->stateCount() ||
            (state >= 0 && !sendsTo(*x.tags[t], state, *x.quiz))) {
          why = "an exercise's place does not fit its machines";
          return false;
        }
        placed += state >= 0;
        e.tags.push_back(state);
      }
      // Each tag placed counted once: the count is no more than the tags placed.
      if (tags.size() != x.tags.size() || e.count > placed) {
        why = "an exercise's place does not fit its machines";
        return false;
      }
      out.exercises.push_back(std::move(e));
    } else {
      why = "an unknown part '" + std::string(p.substr(0, 24)) + "'";
      return false;
    }
  }
  return true;
}

void applyResumeLanguage(Scene& scene, const QuizResume& r) {
  if (r.language.empty()) return;
  if (LocalizationManager* l = LocalizationManager::Instance(scene)) l->SetLanguage(r.language);
}

bool applyQuizResume(Scene& scene, const QuizResume& r, const std::vector<LearningRecord::QuizTake>& before,
                     std::string& why) {
  LabelsManager* m = LabelsManager::Instance(scene);
  if (!m) {
    why = "the scene has no labels manager";
    return false;
  }
  // Checked first, so that nothing is half put back.
  if ((r.locate && !locateShown(*m)) || (r.assemble && !assembleShown(*m))) {
    why = "the quiz's view is not the one shown";
    return false;
  }
  const std::vector<Exercise> found = exercises(scene);
  if (r.locate) {
    const std::vector<int> rank = ranks(m->Locatelables);
    ObjectGroup byRank(rank.size());
    for (size_t i = 0; i < rank.size(); ++i) byRank[static_cast<size_t>(rank[i])] = m->Locatelables[i];
    for (size_t i = 0; i < r.order.size(); ++i) m->Locatelables[i] = byRank[static_cast<size_t>(r.order[i])];
    LabelsManager::mlocatecount = r.at;
    m->locateScore = r.score;
    m->locateMissed = r.missed;
    m->locateComplete = r.complete;
    hideGroup(m->Locatelables);
    if (r.complete) {
      setElement(m->locate, 0, false);
      setElement(m->Sucessmessage, 0, true);
    } else if (GameObject* q = m->Locatelables[static_cast<size_t>(r.at)].get()) {
      q->setActive(true);
      for (const Ref<RandomQuestions>& t : m->mrandomcolliders)
        if (RandomQuestions* target = t.get()) target->mname = q->name;
    }
    if (const LearningRecord::QuizTake* take = takeOf(before, LabelsManager::kLocateQuiz)) scene.learning().resumeTake(*take);
  }
  if (r.assemble) {
    int count = 0;
    for (int i : r.placed) {
      GameObject* piece = m->Dragobjects[static_cast<size_t>(i)].get();
      DragAndAssemble* d = piece ? piece->getComponent<DragAndAssemble>() : nullptr;
      if (!d) continue;
      showGroup(d->TrueObjects);
      hideGroup(d->FalseObjects);
      piece->setActive(false);
      if (count <= DragAndAssemble::kLastCountedAt) count += 1;
    }
    LabelsManager::mdragcount = count;
    if (count >= DragAndAssemble::kDropsToSucceed) setElement(m->Sucessmessage, 1, true);
    if (const LearningRecord::QuizTake* take = takeOf(before, LabelsManager::kAssembleQuiz)) scene.learning().resumeTake(*take);
  }
  for (const QuizResume::Exercise& e : r.exercises) {
    const Exercise& x = found[static_cast<size_t>(e.index)];
    // An exercise whose view was not entered again (a platform knows the
    // labels manager's views only) starts again when it is opened.
    bool ok = false;
    intOf(*x.quiz, x.count, ok);
    if (!open(*x.quiz) || !ok) continue;
    // What the placed states show and hide, without their sounds and
    // feedback; the count goes through the machine's own counting: one event
    // from count - 1.
    const SendEventAction* send = nullptr;
    for (size_t t = 0; t < e.tags.size(); ++t) {
      if (e.tags[t] < 0) continue;
      StateMachine& tag = *x.tags[t];
      send = sendsTo(tag, e.tags[t], *x.quiz);
      for (const auto& a : tag.actions(e.tags[t]))
        if (const auto* show = dynamic_cast<const ActivateMultipleObjects*>(a.get()))
          for (const FsmOwnerDefault& o : show->gameObjects)
            if (GameObject* object = o.resolve(&tag.gameObject())) object->setActive(show->activate.value());
    }
    if (e.count > 0 && send) {
      if (FsmVariable* v = x.quiz->findVariable(x.count)) v->value = e.count - 1;
      x.quiz->sendEvent(send->event.name());
    }
  }
  return true;
}

}  // namespace exhibit
