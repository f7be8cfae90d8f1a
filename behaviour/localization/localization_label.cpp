/*
 * Fills text components with the current language's texts and fonts, and lets a button swap the
 * language pair. A label finds its components on awake, subscribes to the manager's event when
 * enabled and refreshes once at the end of that frame. A click hands the swapped pair to the
 * manager's SetLanguage, which, after a successful load that is not the first, raises the event
 * that leads back to OnLocalize. Labels and buttons keep no language state of their own; they read
 * it from the manager on each refresh.
 */
#include "behaviour/localization/localization_label.h"

#include "behaviour/localization/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/font.h"
#include "engine/render/sdf_font.h"
#include "engine/text/sdf_text.h"
#include "engine/ui/ui_text.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

namespace {

// A scene may carry labels only for their keys (a caption that another
// component fills in): without a manager they do nothing, and say so once
// per enabling at information level.
LocalizationManager* managerFor(Component& c, const char* who) {
  LocalizationManager* m = LocalizationManager::Instance(c.scene());
  if (!m)
    c.scene().log().info(std::string(who) + " on '" + c.gameObject().name +
                          "': the scene has no Vendrake.Localization.LocalizationManager");
  return m;
}

// The cast holds because only LocalizationLabel::onEnable subscribes this function, passing itself
// as the component.
void onLocalize(Component* c, Font* font) { static_cast<LocalizationLabel*>(c)->OnLocalize(font); }

// The pivot a widget label takes for the current language: only the left and
// right pivots of the top and middle rows move, toward the reading side.
WidgetPivot alignedPivot(const LocalizationManager& m, WidgetPivot pivot) {
  // With a right-to-left current language TopLeft becomes TopRight; a later change to a
  // left-to-right one turns it back. A language that is neither leaves the pivot alone, as do
  // centre and bottom pivots.
  if (m.isLeftToRight(m.CurrentLanguage)) {
    if (pivot == WidgetPivot::TopRight) return WidgetPivot::TopLeft;
    if (pivot == WidgetPivot::Right) return WidgetPivot::Left;
  } else if (m.isRightToLeft(m.CurrentLanguage)) {
    if (pivot == WidgetPivot::TopLeft) return WidgetPivot::TopRight;
    if (pivot == WidgetPivot::Left) return WidgetPivot::Right;
  }
  return pivot;
}

}  // namespace

void LocalizationLabel::awake() { GetLabel(); }

void LocalizationLabel::GetLabel() {
  GameObject& o = gameObject();
  // Only unset references are looked up, so a component assigned in scene data, perhaps on another
  // object, is kept.
  if (!m_WidgetLabel) m_WidgetLabel = Ref<WidgetLabel>(o.getComponent<WidgetLabel>());
  if (!m_UiTextLabel) m_UiTextLabel = Ref<UiText>(o.getComponent<UiText>());
  if (!m_SdfTextLabel) m_SdfTextLabel = Ref<SdfText>(o.getComponent<SdfText>());
}

void LocalizationLabel::onEnable() {
  if (LocalizationManager* m = managerFor(*this, "LocalizationLabel")) {
    // One subscription per label: enabling again does not add another.
    m->OnLocalizeEvent.subscribe(this, &onLocalize);
    subscribedTo_ = Ref<LocalizationManager>(m);
  }
  // The manager's first load raises no event, so this delayed refresh is what gives a label its
  // first text. It starts even without a manager, because OnLocalize looks for one again.
  startRoutine(SetText());
}

void LocalizationLabel::onDestroy() {
  // Disabling does not unsubscribe, so this is where the link ends; otherwise a later raise would
  // call onLocalize with a destroyed label.
  if (LocalizationManager* m = subscribedTo_.get()) m->OnLocalizeEvent.unsubscribeAll(this);
}

Routine LocalizationLabel::SetText() {
  co_await WaitEndOfFrame{};
  OnLocalize(nullptr);
}

// The event's font is ignored because distance-field text needs a different one; both come from
// the manager. A key without a text shows missingTextString.
void LocalizationLabel::OnLocalize(Font*) {
  LocalizationManager* m = LocalizationManager::Instance(scene());
  if (!m) return;
  if (WidgetLabel* w = m_WidgetLabel.get()) {
    w->text = m->GetLocalizedValue(key);
    w->font = m->CurrentFont;
    // IsRTL stays set once a pair has held the right-to-left language, so the change back to
    // left-to-right also passes here and moves the pivot back.
    if (m->IsRTL) WidgetAlignment();
  }
  if (UiText* ui = m_UiTextLabel.get()) {
    ui->text = m->GetLocalizedValue(key);
    ui->font = m->CurrentFont;
  }
  if (SdfText* sdf = m_SdfTextLabel.get()) {
    sdf->text = m->GetLocalizedValue(key);
    sdf->font = m->CurrentSdfFont;
  }
}

void LocalizationLabel::WidgetAlignment() {
  WidgetLabel* w = m_WidgetLabel.get();
  LocalizationManager* m = LocalizationManager::Instance(scene());
  if (!w || !m) return;
  const WidgetPivot to = alignedPivot(*m, w->pivot());
  if (to != w->pivot()) w->setPivot(to);
}

void LocalizationLabel::describe(TypeBuilder<LocalizationLabel>& t) {
  using C = LocalizationLabel;
  t.name("Vendrake.Localization.LocalizationLabel").base<Component>()
      .field<&C::key>("key")
          .about("the key looked up in the current language's texts")
      .field<&C::m_WidgetLabel>("m_WidgetLabel")
          .about("the widget-toolkit label to fill, or none")
      .field<&C::m_UiTextLabel>("m_UiTextLabel")
          .about("the built-in UI text to fill, or none")
      .field<&C::m_SdfTextLabel>("m_SdfTextLabel")
          .about("the distance-field label to fill, or none")
      .op<&C::GetLabel>("GetLabel")
      .op<&C::SetText>("SetText")
      .op<&C::refreshNow>("OnLocalize")
      .op<&C::WidgetAlignment>("WidgetAlignment");
}

void LocalizationButton::start() {
  LocalizationManager* m = managerFor(*this, "LocalizationButton");
  if (!m) return;
  // With one language on both sides there is nothing to switch to.
  if (m->CurrentLanguage == m->SecondaryLanguage) gameObject().setActive(false);
  else SetLngCodes();
}

void LocalizationButton::SetLngCodes() {
  LocalizationManager* m = managerFor(*this, "LocalizationButton");
  if (!m) return;
  for (const Ref<GameObject>& ref : m_LngCodes) {
    GameObject* indicator = ref.get();
    if (!indicator) continue;
    indicator->setActive(false);
    // The match is by substring: with SecondaryLanguage "30", an indicator named "Code30" is shown
    // and "Code01" stays hidden.
    if (indicator->name.find(m->SecondaryLanguage) != std::string::npos) indicator->setActive(true);
  }
}

void LocalizationButton::OnClick() {
  LocalizationManager* m = managerFor(*this, "LocalizationButton");
  if (!m) return;
  // From current "01" and secondary "30" this builds "30?01". The joined text is a temporary, so
  // SetLanguage can overwrite both members while it still reads its argument.
  m->SetLanguage(m->SecondaryLanguage + "?" + m->CurrentLanguage);
  // Must follow SetLanguage, since the indicators are chosen from the new SecondaryLanguage.
  SetLngCodes();
}

void LocalizationButton::describe(TypeBuilder<LocalizationButton>& t) {
  using C = LocalizationButton;
  t.name("Vendrake.Localization.LocalizationButton").base<Component>()
      .field<&C::m_LngCodes>("m_LngCodes")
          .about("language indicators: those whose names contain the language the next click switches to are shown")
      .op<&C::SetLngCodes>("SetLngCodes")
      .op<&C::OnClick>("OnClick");
}

void LocalizationAlignment::describe(TypeBuilder<LocalizationAlignment>& t) {
  t.name("Vendrake.Localization.LocalizationAlignment").base<Component>();
}

void TransformAlignment::describe(TypeBuilder<TransformAlignment>& t) {
  t.name("Vendrake.Localization.TransformAlignment")
      .field<&TransformAlignment::languageCode>("languageCode")
          .about("the language code this position is for (kept for scene data)")
      .field<&TransformAlignment::position>("position")
          .about("the position for that language (nothing reads it)");
}

}  // namespace exhibit
