/*
 * Selects one part label and shows what belongs to it. A tap first resets the state shared by all
 * labels through LabelsManager (sprite colours, description panels, highlights), then applies this
 * label's own colour, panel and caption, so the reset has to stay ahead of the selection. The
 * label's `id` links it to its panel and highlight by index. The heart animation is a separate
 * routine that OnClick does not start.
 */
#include "behaviour/learning/select_label.h"

#include "behaviour/common/object_group.h"
#include "behaviour/learning/labels_manager.h"
#include "behaviour/localization/bilingual_switch.h"
#include "behaviour/localization/localization_label.h"
#include "engine/animation/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/font.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

namespace {

// These names are looked up as animation states, so they must match the clip names in the scene's
// data exactly.
const std::string kHighlightClip = "Alphaanim";
const std::string kHeartClip = "Take 001";

// An object without a Sprite keeps its look; labels need not have one.
void tint(GameObject& object, const glm::vec4& color) {
  if (Sprite* s = object.getComponent<Sprite>()) s->color = color;
}

// The element at `i`, or none when `i` is outside the array.
template <class T>
T* at(const std::vector<Ref<T>>& refs, int i) {
  // The sign is tested before the cast, because -1 cast to size_t becomes a huge number. With 3
  // elements, 2 gives the last one, while -1 and 3 give null. An empty reference inside the range
  // also gives null.
  if (i < 0 || static_cast<size_t>(i) >= refs.size()) return nullptr;
  return refs[static_cast<size_t>(i)].get();
}

}  // namespace

void SelectLabel::start() {
  if (!mLabel) mLabel = mLabelEng;
}

void SelectLabel::OnClick() {
  LabelsManager* m = LabelsManager::Instance(scene());
  if (m) {
    // Resets every label, this one included, so the selected tint must come after it. The colour
    // used is the tapped label's `color`, not each label's own.
    for (size_t i = 0; i < m->selectlabel.size(); ++i)
      if (SelectLabel* l = m->selectlabel[i].get()) tint(l->gameObject(), color);
    for (size_t i = 0; i < m->mDescription.size(); ++i)
      if (Description* d = m->mDescription[i].get()) d->gameObject().setActive(false);
    hideGroup(m->labelhighlight);
    for (size_t i = 0; i < m->labelhighlight.size(); ++i) {
      GameObject* h = m->labelhighlight[i].get();
      Animation* anim = h ? h->getComponent<Animation>() : nullptr;
      AnimationState* st = anim ? anim->state(kHighlightClip) : nullptr;
      // A highlight with no such animation state is only hidden. For the others, zero speed and a
      // time equal to the length park the clip at its end.
      if (!st) continue;
      st->speed = 0.0f;
      st->time = st->length();
    }
  }
  // Done even without a manager: the label then takes its selected colour, but no other label is
  // reset.
  tint(gameObject(), color1);
  if (m) {
    // An id outside the panels shows none rather than reading past them.
    if (Description* d = at(m->mDescription, id)) d->gameObject().setActive(true);
    if (!m->mDescriptionBG.empty())
      if (GameObject* bg = m->mDescriptionBG[0].get()) bg->setActive(true);
  }
  // The caption is shown before it takes the key: its localized label
  // refreshes at the end of this frame, by which time the key is in place.
  WidgetLabel* caption = mlablename.get();
  if (caption) caption->gameObject().setActive(true);
  WidgetLabel* own = mLabel.get();
  // Without a label of its own the caption has been shown but keeps its earlier text and key.
  if (!own || !caption) return;
  caption->text = own->text;
  // The key moves only when both sides have a localization label. Otherwise the plain text copied
  // above is all the caption gets, and a key it already had stays.
  LocalizationLabel* from = own->gameObject().getComponent<LocalizationLabel>();
  LocalizationLabel* to = caption->gameObject().getComponent<LocalizationLabel>();
  if (from && to) to->key = from->key;
}

// The manager is looked up after the wait, not before, so one that went away during the half
// second ends the routine quietly.
Routine SelectLabel::AnimationPlay() {
  co_await WaitSeconds{0.5f};
  LabelsManager* m = LabelsManager::Instance(scene());
  if (!m) co_return;
  if (GameObject* heart = m->fullheartanim.get())
    if (Animation* anim = heart->getComponent<Animation>()) {
      if (AnimationState* st = anim->state(kHeartClip)) {
        st->speed = 1.0f;
        st->time = st->length();
      }
      // Called even when the state lookup above found nothing; only the speed and time depend on
      // that lookup.
      anim->CrossFade(kHeartClip);
    }
  // An id outside the list hides nothing, in line with the bounds check `at` makes for the
  // description panels.
  if (id >= 0 && static_cast<size_t>(id) < m->labelhighlight.size())
    if (GameObject* h = m->labelhighlight[static_cast<size_t>(id)].get()) h->setActive(false);
}

void SelectLabel::describe(TypeBuilder<SelectLabel>& t) {
  using C = SelectLabel;
  t.name("KV_Data.SelectLabel").base<Component>()
      .field<&C::mLabel>("mLabel")
          .about("the label's own text; when unset at start-up it takes `mLabelEng`")
      .field<&C::mlablename>("mlablename")
          .about("(label name) the widget label that shows this label's name")
      .field<&C::mLabelEng>("mLabelEng")
          .about("the English text label; fallback for `mLabel`")
      .field<&C::mLabelHin>("mLabelHin")
          .about("the Hindi text label; no behaviour reads it")
      .field<&C::color>("color")
          .about("normal colour of label sprites")
      .field<&C::color1>("color1")
          .about("selected colour of this label's sprite")
      .field<&C::mWidget>("mWidget")
          .about("no behaviour reads it")
      .field<&C::sslLanguage>("sslLanguage")
          .about("no behaviour reads it")
      .field<&C::id>("id")
          .about("index of this label's description in `mDescription` and of its highlight in `labelhighlight`")
      .field<&C::rotangle>("rotangle")
          .about("no behaviour reads it")
      .field<&C::English>("English")
          .about("no behaviour reads it")
      .field<&C::Hindi>("Hindi")
          .about("no behaviour reads it")
      .op<&C::OnClick>("OnClick")
      .op<&C::AnimationPlay>("AnimationPlay");
}

void SelectHighlight::OnClick() { scene().log().info("ClickedforHighlight"); }

void SelectHighlight::describe(TypeBuilder<SelectHighlight>& t) {
  t.name("KV_Data.SelectHighlight").base<Component>()
      .field<&SelectHighlight::id>("id")
          .about("index of this label's description in `mDescription` and of its highlight in `labelhighlight`")
      .op<&SelectHighlight::OnClick>("OnClick");
}

// A pure marker: it registers no fields or operations, so being on an object is all it tells.
void TextHighlight::describe(TypeBuilder<TextHighlight>& t) { t.name("KV_Data.TextHighlight").base<Component>(); }

void Description::describe(TypeBuilder<Description>& t) { t.name("Description").base<Component>(); }

}  // namespace exhibit
