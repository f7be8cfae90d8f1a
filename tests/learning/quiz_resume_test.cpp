/*
 * Plays the locate quiz of a sample module in one scene, saves the place reached as text, and
 * checks that a second scene given that text goes on from there. The text travels two ways: from
 * web::progressOf to web::restoreProgress, or from quizResumeText through the learning record's
 * setResume, saveState and restoreState. To relaunch, a test drops the first scene, launches
 * another, restores before a frame runs and checks after 30 frames. The question index is a static
 * shared by the whole process, so scenes take turns and do not overlap. The last test gives
 * parseQuizResume broken and sound texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "behaviour/learning/labels_manager.h"
#include "behaviour/learning/quiz_resume.h"
#include "behaviour/learning/random_questions.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "player/web/view_state.h"

namespace exhibit {
namespace {

// A new page: the process's statics as they start, a new record, another seed.
std::unique_ptr<Scene> launch(const std::string& module, int seed) {
  // These counts are static and outlive a scene; without the reset a new launch would start at the
  // question the last one reached.
  LabelsManager::mlocatecount = 0;
  LabelsManager::mdragcount = 0;
  LoadOptions options;
  options.settings = Json{{"platform", "WebGLPlayer"}};
  options.learning = std::make_shared<LearningRecord>();
  options.log = std::make_shared<Log>();
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/" + module, options);
  EXPECT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  // The seed goes in before a frame runs, so it governs the shuffle. A failed load gives a null
  // pointer, which callers must check.
  if (loaded.scene) loaded.scene->random().setSeed(seed);
  return std::move(loaded.scene);
}

void frames(Scene& scene, int n) {
  for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
}

// Taps a target that answers the question shown (or one that does not).
void answer(Scene& scene, bool right) {
  // Call this only while a question is open: mlocatecount must be a valid index into the shuffled
  // list.
  LabelsManager* m = LabelsManager::Instance(scene);
  const std::string name = m->Locatelables[static_cast<size_t>(LabelsManager::mlocatecount)].get()->name;
  // Taps the first target whose verdict matches, so a wrong answer uses the first target that does
  // not fit the name. Empty references are skipped.
  for (const Ref<RandomQuestions>& t : m->mrandomcolliders)
    if (RandomQuestions* target = t.get(); target && target->answers(name) == right) {
      scene.sendMessage(target->gameObject(), "OnClick");
      frames(scene, 2);
      return;
    }
  // FAIL returns from this helper only; the calling test runs on.
  FAIL() << "no target for " << name;
}

std::vector<std::string> order(Scene& scene) {
  std::vector<std::string> ids;
  // Ids and not pointers, since the order is compared between two scenes with different objects.
  for (const Ref<GameObject>& q : LabelsManager::Instance(scene)->Locatelables) ids.push_back(q.get()->id());
  return ids;
}

// Searches from the newest event back and gives null if there is none of that kind. The pointer
// leads into the record's own list, so read it before more events are added.
const LearningEvent* lastOf(Scene& scene, LearningEventKind kind) {
  const auto& events = scene.learning().events();
  for (auto it = events.rbegin(); it != events.rend(); ++it)
    if (it->kind == kind) return &*it;
  return nullptr;
}

TEST(QuizResume, ALocateQuizGoesOnAfterAReloadAndScoresEveryAnswer) {
  std::unique_ptr<Scene> first = launch("plant-cell", 7);
  ASSERT_TRUE(first);
  frames(*first, 30);
  first->objectById("btn-locate")->getComponent<UiButton>()->click();
  frames(*first, 10);
  // Right, wrong, right, right: the first question scores, the second is missed and then passed
  // without a point, the third scores. That leaves index 3 and score 2, which the restored scene
  // must show.
  answer(*first, true);
  answer(*first, false);
  answer(*first, true);
  answer(*first, true);
  const std::vector<std::string> asked = order(*first);
  const std::string saved = web::progressOf(*first).dump();
  EXPECT_LT(saved.size(), 1500u) << saved;
  // A second of idle frames must leave the text the same, so nothing that changes with time alone
  // may go into it.
  frames(*first, 60);
  EXPECT_EQ(web::progressOf(*first).dump(), saved) << "the stored text changed with no answer";
  first.reset();

  // Another seed, since the same one could give the same order even if nothing had been restored.
  std::unique_ptr<Scene> again = launch("plant-cell", 4242);
  ASSERT_TRUE(again);
  ASSERT_TRUE(web::restoreProgress(*again, saved));
  frames(*again, 30);
  LabelsManager* m = LabelsManager::Instance(*again);
  EXPECT_EQ(order(*again), asked);
  EXPECT_EQ(LabelsManager::mlocatecount, 3);
  EXPECT_EQ(m->locateScore, 2);
  // The wrong answer belonged to the second question; the open one has no miss yet.
  EXPECT_FALSE(m->locateMissed);
  EXPECT_TRUE(m->Locatelables[3].get()->activeSelf());
  EXPECT_FALSE(m->Locatelables[2].get()->activeSelf());
  EXPECT_EQ(again->objectById("locate-progress")->getComponent<UiText>()->text, "Question 4 of 22");

  // To the end: the score counts the answers of both sessions.
  for (int i = 3; i < 22; ++i) answer(*again, true);
  EXPECT_TRUE(m->locateComplete);
  // Score 2 plus 19 right answers for indexes 3 to 21 makes 21 of 22; the missed question stays
  // lost.
  EXPECT_EQ(m->locateScore, 21);
  EXPECT_TRUE(again->objectById("locate-success")->activeInHierarchy());

  // A completed quiz comes back completed, with its score.
  const std::string finished = web::progressOf(*again).dump();
  again.reset();
  std::unique_ptr<Scene> third = launch("plant-cell", 5);
  ASSERT_TRUE(web::restoreProgress(*third, finished));
  frames(*third, 30);
  EXPECT_TRUE(LabelsManager::Instance(*third)->locateComplete);
  EXPECT_EQ(LabelsManager::Instance(*third)->locateScore, 21);
  EXPECT_TRUE(third->objectById("locate-success")->activeInHierarchy());
  EXPECT_FALSE(third->objectById("locate-ui")->activeInHierarchy());
}

TEST(QuizResume, APlatformsStateCarriesThePlaceWithinItsLimit) {
  std::unique_ptr<Scene> first = launch("plant-cell", 7);
  ASSERT_TRUE(first);
  frames(*first, 30);
  first->objectById("btn-locate")->getComponent<UiButton>()->click();
  frames(*first, 10);
  // Indexes 0, 3, 6, 9, 12, 15 and 18 are missed first, so the 20 questions passed give 13 points
  // and two stay open.
  for (int i = 0; i < 20; ++i) {
    if (i % 3 == 0) answer(*first, false);
    answer(*first, true);
  }
  // The place must be set before saveState, which writes it as the line that starts with r.
  first->learning().setResume(quizResumeText(*first));
  const std::string state = first->learning().saveState(4096);
  EXPECT_LT(state.size(), 2048u) << state;
  EXPECT_NE(state.find("\nr exhibit-quiz/1 "), std::string::npos) << state;
  const std::vector<std::string> asked = order(*first);
  // Copied now, because the next launch sets the static count back to 0.
  const int at = LabelsManager::mlocatecount, score = LabelsManager::Instance(*first)->locateScore;
  first.reset();

  std::unique_ptr<Scene> again = launch("plant-cell", 99);
  ASSERT_TRUE(again);
  std::string why;
  ASSERT_TRUE(again->learning().restoreState(state, why)) << why;
  frames(*again, 30);
  EXPECT_EQ(order(*again), asked);
  EXPECT_EQ(LabelsManager::mlocatecount, at);
  EXPECT_EQ(LabelsManager::Instance(*again)->locateScore, score);
  answer(*again, true);
  answer(*again, true);
  const LearningEvent* done = lastOf(*again, LearningEventKind::QuizCompleted);
  ASSERT_NE(done, nullptr);
  // The last two right answers finish the quiz: 13 + 2 = 15 points.
  EXPECT_EQ(done->raw, score + 2);
}

TEST(QuizResume, AStateWithoutAPlaceReentersTheViewOnly) {
  std::unique_ptr<Scene> scene = launch("plant-cell", 7);
  ASSERT_TRUE(scene);
  std::string why;
  // This state names the view but has no r line, so the quiz opens at its first question.
  ASSERT_TRUE(scene->learning().restoreState("exhibit-learning/1\nt 3.00\nv locate\ns incomplete\n", why)) << why;
  frames(*scene, 30);
  EXPECT_TRUE(scene->objectById("locate-ui")->activeInHierarchy());
  EXPECT_EQ(LabelsManager::mlocatecount, 0);
}

TEST(QuizResume, AnotherModulesProgressIsRefusedWhole) {
  std::unique_ptr<Scene> lesson = launch("plant-cell", 7);
  ASSERT_TRUE(lesson);
  frames(*lesson, 30);
  lesson->objectById("btn-locate")->getComponent<UiButton>()->click();
  frames(*lesson, 10);
  const std::string saved = web::progressOf(*lesson).dump();
  lesson.reset();
  std::unique_ptr<Scene> starter = launch("starter", 7);
  ASSERT_TRUE(starter);
  EXPECT_FALSE(web::restoreProgress(*starter, saved));
}

TEST(QuizResume, MalformedPlacesAreRefused) {
  std::unique_ptr<Scene> scene = launch("plant-cell", 7);
  ASSERT_TRUE(scene);
  frames(*scene, 30);
  scene->objectById("btn-locate")->getComponent<UiButton>()->click();
  frames(*scene, 10);
  const std::string good = quizResumeText(*scene);
  // A good text is the mark, a space, then eight characters for the module. They are taken from a
  // real text so that the cases below fail for their own mistake and not for a wrong module.
  const std::string module = good.substr(kQuizResumeMark.size() + 1, 8);
  QuizResume parsed;
  std::string why;
  ASSERT_TRUE(parseQuizResume(*scene, good, parsed, why)) << why << ": " << good;
  ASSERT_TRUE(parsed.locate);
  std::string all;
  // Builds 0.1.2 and so on up to 21: each of the 22 questions once, as a full order needs.
  for (int i = 0; i < 22; ++i) all += (i ? "." : "") + std::to_string(i);
  const std::string head = std::string(kQuizResumeMark) + " " + module;
  // After L= come the order, the place, the score and two marks, split by slashes. 1/3 is refused
  // for three points at index 1, 0.1.2 for leaving questions out, and the order with .0 added for
  // naming one twice. The places -1 and 99999999 fall outside the list.
  const std::string cases[] = {
      "", "exhibit-quiz/0 " + module, "exhibit-quiz/1", head + "x", head + " L=" + all,
      head + " L=" + all + "/1/1", head + " L=" + all + "/1/1/x-", head + " L=" + all + "/1/3/--",
      head + " L=" + all + "/3/1/-c", head + " L=" + all + "/-1/0/--", head + " L=" + all + "/99999999/0/--",
      head + " L=0.1.2/1/1/--", head + " L=" + all + ".0/1/1/--", head + " L=" + all + "/1/1/-- L=" + all + "/1/1/--",
      head + " A=8", head + " A=1.1", head + " A=a", head + " G=30", head + " G=30?<b>", head + " Z=1",
      head + "  A=1",
      // The state-machine exercises have no place in it.
      head + " S9=0/-", head + " S1=1/-.-.-.-.-", head + " S1=0/-.-", head + " S1=0/-.-.-.-.99", head + " S1=0/-.0.-.-.-",
      head + " S1=0/-.x.-.-.-", head + " S1=0", head + " S1=0/-.-.-.-.- S1=0/-.-.-.-.-", head + " S=0/-.-.-.-.-",
      // The names quiz: a place it has, once, one for each tag (the chloroplast's two slots).
      head + " N=99", head + " N=0.0", head + " N=x", head + " N=0 N=0", head + " N=1.2",
      // The hash from before the names quiz was saved, with a names part.
      std::string(kQuizResumeMark) + " 58465f1c N=0",
  };
  for (const std::string& text : cases) {
    EXPECT_FALSE(parseQuizResume(*scene, text, parsed, why)) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  // The edges that must pass: no parts at all, empty lists, and 22 points at index 21 with the c
  // mark. 58465f1c passes here but not above, where an N part follows it.
  for (const std::string& text : {head, head + " A=", head + " A=0.7", head + " N=", head + " N=0.1", head + " G=30?01 L=" + all + "/21/22/-c",
                                 // A text written before the names quiz was saved.
                                 std::string(kQuizResumeMark) + " 58465f1c G=30?01 L=" + all + "/21/22/-c"})
    EXPECT_TRUE(parseQuizResume(*scene, text, parsed, why)) << text << ": " << why;
}

}  // namespace
}  // namespace exhibit
