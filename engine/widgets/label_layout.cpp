#include "engine/core/portable_math.h"
#include "engine/widgets/label_layout.h"
#include "engine/widgets/label_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/widgets/widget_label.h"

namespace exhibit {

namespace {

// Moves `r` the least that puts it inside [0, size] (a rect wider than the
// screen is centred on it).
void keepInside(ScreenRect& r, glm::vec2 size) {
  for (int axis = 0; axis < 2; ++axis) {
    float shift = 0.0f;
    const float extent = r.max[axis] - r.min[axis];
    if (extent >= size[axis]) shift = (size[axis] - extent) * 0.5f - r.min[axis];
    else if (r.min[axis] < 0.0f) shift = -r.min[axis];
    else if (r.max[axis] > size[axis]) shift = size[axis] - r.max[axis];
    r.min[axis] += shift;
    r.max[axis] += shift;
  }
}

ScreenRect moved(const ScreenRect& r, glm::vec2 to) { return {to, to + r.size()}; }

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// What the screen search minimises: a leader's length, sideways steps counting more.
float leaderCost(const ScreenRect& r, glm::vec2 anchor) {
  if (!hasLeader(r, anchor)) return 0.0f;
  const glm::vec2 leader = leaderStart(r, anchor) - anchor;
  return glm::length(leader) + 0.5f * std::abs(leader.x);
}

constexpr int kMoves = 2;  // how many of its heights tidying may move a label
constexpr float kGap = 2.0f;      // between labels stacked by tidying
constexpr float kLeaderGap = 10.0f;  // between a label put beside its part and the part
// The search over the screen costs rows x places x labels placed: it is
// bounded so that a module with very many labels still gets its frame: only
// this many searches run a call (a label may search twice, outside the
// kept-clear box and then over it; the labels after them, without room near
// their places, are hidden), each beside at most this many placed labels.
constexpr int kSearchedLabels = 48;
constexpr size_t kBesideLabels = 24;
// A steady label leaves a free place it holds only for one whose leader is
// less than half as long by this many of its heights.
constexpr float kSteadyMargin = 2.0f;
// The web player's line height and side padding of a label's text, in ems.
constexpr float kLineHeight = 1.15f;
constexpr float kPadding = 0.4f;

}  // namespace

void WidgetLabelLayout::describe(TypeBuilder<WidgetLabelLayout>& t) {
  t.name("engine.WidgetLabelLayout")
      .base<Component>()
      .field<&WidgetLabelLayout::minScale>("minScale")
          .about("the text is never smaller than this times its front-view height").finite()
      .field<&WidgetLabelLayout::maxScale>("maxScale")
          .about("the text is never larger than this times its front-view height").finite()
      .field<&WidgetLabelLayout::minFontSize>("minFontSize")
          .about("the text is never smaller (screen pixels)").finite()
      .field<&WidgetLabelLayout::minTapSize>("minTapSize")
          .about("the label's rectangle is at least this wide and tall").finite()
      .field<&WidgetLabelLayout::tidy>("tidy")
          .about("labels are taken by `engine.WidgetLabel.priority` (higher first, then file order)")
      .field<&WidgetLabelLayout::fitText>("fitText")
          .about("a label's rect is as wide as its text needs on the lines its height holds (not the aspect of its size)")
      .field<&WidgetLabelLayout::clearLeaders>("clearLeaders")
          .about("tidying keeps leader lines off other labels, UI rects and other leader lines")
      .field<&WidgetLabelLayout::searchScreen>("searchScreen")
          .about("a label with a leader finding no room near its place goes where on the screen its leader is shortest")
      .field<&WidgetLabelLayout::steady>("steady")
          .about("a label keeps its last place while that is still free and in reach (no jumping while the model turns)")
      .field<&WidgetLabelLayout::keepClear>("keepClear")
          .about("labels leave a box of keepClearSize centred on this object (in its space) uncovered where they can (none: nothing)")
      .field<&WidgetLabelLayout::keepClearSize>("keepClearSize")
          .about("the kept-clear box's size, in the keepClear object's space");
}

void LabelPlacer::onLoaded(Scene& scene) {
  settings_ = nullptr;
  placed_.clear();
  lastTidied_.clear();
  held_.clear();
  heldVersion_ = lastHeldVersion_ = 0;
  lastInputs_ = 0;
  if (!TypeOf<WidgetLabelLayout>::info) return;
  for (Component* c : scene.componentsOf<WidgetLabelLayout>()) {
    settings_ = static_cast<WidgetLabelLayout*>(c);
    break;
  }
}

void LabelPlacer::onPhase(FramePhase phase, Scene& scene) {
  if (phase != FramePhase::EndOfFrame || !settings_ || !settings_->steady) return;
  advance_ = true;
  place(scene);
  advance_ = false;
}

bool LabelPlacer::isFree(const ScreenRect& r, glm::vec2 anchor, size_t placedCount, bool avoidClear) const {
  if (avoidClear && hasClear_ && rectsOverlap(r, clearRect_)) return false;
  for (size_t j = 0; j < placedCount; ++j) {
    const PlacedLabel& q = placed_[order_[j]];
    if (!q.hidden && q.depth > 0.0f && rectsOverlap(r, q.rect)) return false;
  }
  for (const ScreenRect& u : uiRects_)
    if (rectsOverlap(r, u)) return false;
  if (!settings_->clearLeaders) return true;
  const bool line = hasLeader(r, anchor);
  const glm::vec2 start = leaderStart(r, anchor);
  if (line)
    for (const ScreenRect& u : uiRects_)
      if (segmentCrossesRect(start, anchor, u)) return false;
  for (size_t j = 0; j < placedCount; ++j) {
    const PlacedLabel& q = placed_[order_[j]];
    if (q.hidden || q.depth <= 0.0f) continue;
    if (line && segmentCrossesRect(start, anchor, q.rect)) return false;
    if (!q.leader) continue;
    const glm::vec2 qStart = leaderStart(q.rect, q.anchor);
    if (segmentCrossesRect(qStart, q.anchor, r)) return false;
    if (line && segmentsCross(start, anchor, qStart, q.anchor)) return false;
  }
  return true;
}

// One pass of tidying for the label at order_[k]: its own place and the
// shifts near it, then (with searchScreen) the screen. True when placed.
bool LabelPlacer::placeOne(size_t k, const ScreenRect& base, bool avoid, glm::vec2 screen, int& searched) {
  PlacedLabel& p = placed_[order_[k]];
  const float step = base.size().y + kGap;
  bool found = false;
  // Where it is, else up or down by up to kMoves of its heights; its
  // leader line still ends on its part.
  for (int n = 0; n <= 2 * kMoves && !found; ++n) {
    const float m = static_cast<float>((n + 1) / 2 * (n % 2 ? 1 : -1));
    ScreenRect r = base;
    r.min.y += m * step;
    r.max.y += m * step;
    keepInside(r, screen);
    if (isFree(r, p.anchor, k, avoid)) {
      p.rect = r;
      found = true;
    }
  }
  if (found || !settings_->searchScreen || !p.label->leader || searched >= kSearchedLabels) return found;
  if (!std::isfinite(step + base.min.x + base.min.y + p.anchor.x + p.anchor.y)) return false;
  ++searched;
  // Anywhere: in rows a step apart, through its own place or stacked
  // above and below the kept-clear box; at its own x, at either side
  // of the screen, over, left or right of its part, or beside a label
  // placed already.
  const glm::vec2 size = base.size();
  const float fixedXs[] = {base.min.x, 0.0f, screen.x - size.x, p.anchor.x - size.x * 0.5f,
                           p.anchor.x - size.x - kLeaderGap, p.anchor.x + kLeaderGap};
  const int rows = static_cast<int>(std::clamp(std::ceil(screen.y / step), 0.0f, 4096.0f));
  float bestCost = INFINITY;
  // The rows stacked off the box lie outside it: those the first pass
  // found taken are taken in the second too.
  const size_t beside = std::min(k, kBesideLabels);
  for (int family = hasClear_ && avoid ? 0 : 2; family < 3; ++family)
    for (int j = 0; j <= (family == 2 ? 2 * rows : rows); ++j) {
      const float y = family == 0   ? clearRect_.max.y + kGap + static_cast<float>(j) * step
                      : family == 1 ? clearRect_.min.y - kGap - size.y - static_cast<float>(j) * step
                                    : base.min.y + static_cast<float>((j + 1) / 2 * (j % 2 ? 1 : -1)) * step;
      if (y + size.y <= 0.0f || y >= screen.y) continue;
      // No place in a row beats the best so far when its leader's
      // height alone is longer.
      if (std::max(0.0f, std::max(y - p.anchor.y, p.anchor.y - y - size.y)) >= bestCost) continue;
      // The fixed places, then either side of each label placed before.
      for (size_t c = 0; c < std::size(fixedXs) + 2 * beside; ++c) {
        float x = 0.0f;
        if (c < std::size(fixedXs)) {
          x = fixedXs[c];
        } else {
          const PlacedLabel& other = placed_[order_[(c - std::size(fixedXs)) / 2]];
          if (other.hidden || other.depth <= 0.0f) continue;
          x = c % 2 ? other.rect.min.x - kGap - size.x : other.rect.max.x + kGap;
        }
        ScreenRect r = moved(base, {x, y});
        keepInside(r, screen);
        // The shortest leader, sideways steps counting more: a steep
        // leader leaves the room beside it to the others.
        const float cost = leaderCost(r, p.anchor);
        if (!(cost < bestCost) || !isFree(r, p.anchor, k, avoid)) continue;
        bestCost = cost;
        p.rect = r;
        found = true;
      }
    }
  return found;
}

// With `steady`: the label at order_[k] goes back to its last place (moved
// with its own) when that is still free and in reach, and what tidying found
// is not better led by the margin. `avoided`: what was found is outside the
// kept-clear box, so the held place must be too. True when placed.
bool LabelPlacer::holdPlace(size_t k, const ScreenRect& base, bool found, bool avoided, glm::vec2 screen) {
  const size_t i = order_[k];
  PlacedLabel& p = placed_[i];
  if (i >= held_.size() || held_[i].label != p.label || !held_[i].shown) return found;
  const glm::vec2 offset = held_[i].offset;
  const float step = base.size().y + kGap;
  const bool anywhere = settings_->searchScreen && p.label->leader;
  if (!anywhere && (std::abs(offset.x) > 0.5f || std::abs(offset.y) > kMoves * step + 0.5f)) return found;
  ScreenRect r = moved(base, base.min + offset);
  keepInside(r, screen);
  if (!std::isfinite(r.min.x + r.min.y + r.max.x + r.max.y) || !isFree(r, p.anchor, k, found && avoided)) return found;
  if (found && leaderCost(p.rect, p.anchor) + kSteadyMargin * step < 0.5f * leaderCost(r, p.anchor)) return true;
  p.rect = r;
  return true;
}

const std::vector<PlacedLabel>& LabelPlacer::place(Scene& scene) {
  placed_.clear();
  const WidgetLabelLayout* settings = settings_.get();
  Camera* camera = settings ? Camera::main(scene) : nullptr;
  if (!camera || !TypeOf<WidgetLabel>::info) return placed_;
  const glm::vec2 screen = camera->screenSize();
  const float focal = screen.y * 0.5f / portableTan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
  const float lo = std::max(0.0f, finiteOr(settings->minScale, 0.7f));
  const float hi = std::max(lo, finiteOr(settings->maxScale, 1.5f));
  const float minFont = std::max(0.0f, finiteOr(settings->minFontSize, 14.0f));
  const float minTap = std::max(0.0f, finiteOr(settings->minTapSize, 44.0f));

  for (Component* c : scene.componentsOf<WidgetLabel>()) {
    auto* label = static_cast<WidgetLabel*>(c);
    if (!label->isActiveAndEnabled() || !label->text) continue;
    PlacedLabel p;
    p.label = label;
    const glm::vec3 centre = label->worldCenter();
    const glm::vec3 s = camera->worldToScreen(centre);
    p.depth = s.z;
    const glm::vec3 scale = label->transform().lossyScale();
    const float worldHeight = std::abs(label->size.y * scale.y);
    const float aspect = label->size.y != 0.0f ? std::abs(label->size.x / label->size.y) : 1.0f;
    float height = s.z > 0.0f ? worldHeight * focal / s.z : 0.0f;
    if (!std::isfinite(height)) height = 0.0f;
    if (label->frontHeight_ <= 0.0f && height > 0.0f) label->frontHeight_ = height / screen.y;
    const float front = label->frontHeight_ * screen.y;
    if (front > 0.0f) height = std::clamp(height, lo * front, hi * front);
    p.fontSize = std::max(height * 0.6f, minFont);
    const glm::vec2 text{p.fontSize / 0.6f * aspect, p.fontSize / 0.6f};
    glm::vec2 box = glm::max(text, glm::vec2(minTap));
    // A label that keeps its place (a drag handle, a drop target) keeps its authored box too.
    if (settings->fitText && label->tidy) {
      // As narrow as the text allows on the lines the box holds: narrower
      // than authored for a short text, wider for one that would spill.
      const float room = p.fontSize > 0.0f ? box.y / (p.fontSize * kLineHeight) : 1.0f;
      const int lines = std::isfinite(room) ? static_cast<int>(std::clamp(room, 1.0f, 64.0f)) : 1;
      box.x = std::max((narrowestWrap(*label->text, lines) + kPadding) * p.fontSize, minTap);
    }
    p.rect = {glm::vec2(s) - box * 0.5f, glm::vec2(s) + box * 0.5f};
    keepInside(p.rect, screen);
    p.anchor = glm::vec2(s);
    if (label->leader) {
      const Transform* parent = label->transform().parent();
      const glm::vec3 end = parent ? parent->transformPoint(label->leaderEnd) : label->leaderEnd;
      p.anchor = glm::vec2(camera->worldToScreen(end));
    }
    const Collider* collider = label->gameObject().getComponent<Collider>();
    p.tappable = collider && collider->isActiveAndEnabled();
    placed_.push_back(p);
  }

  if (settings->tidy) {
    // The UI comes first: a label under a shown text or control is hidden.
    uiRects_.clear();
    if (TypeOf<UiRect>::info)
      for (Component* c : scene.componentsOf<UiRect>()) {
        if (!c->isActiveAndEnabled()) continue;
        const GameObject& o = c->gameObject();
        const auto* image = o.getComponent<UiImage>();
        if (image && image->isActiveAndEnabled() && image->color.a < 0.05f) continue;  // faded out
        const auto* button = o.getComponent<UiButton>();
        const auto* text = o.getComponent<UiText>();
        const bool shownText = text && text->isActiveAndEnabled() && text->text && !text->text->empty();
        if ((button && button->isActiveAndEnabled()) || shownText) uiRects_.push_back(static_cast<UiRect*>(c)->screenRect());
      }
    // The kept-clear box's screen rect: its corners' bounds, when all are in front.
    hasClear_ = false;
    if (const Transform* clear = settings->keepClear.get(); clear && clear->gameObject().activeInHierarchy()) {
      glm::vec2 a(INFINITY), b(-INFINITY);
      bool front = true;
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
                                 settings->keepClearSize * glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        const glm::vec3 sc = camera->worldToScreen(clear->transformPoint(corner));
        front = front && sc.z > 0.0f;
        a = glm::min(a, glm::vec2(sc));
        b = glm::max(b, glm::vec2(sc));
      }
      clearRect_ = {a, b};
      hasClear_ = front && a.x < b.x && a.y < b.y && std::isfinite(a.x + a.y + b.x + b.y);
    }
    // Tidying is the costly part: when nothing it reads has moved since the
    // last call (the learner is reading), the last answer stands.
    const uint64_t inputs = tidyInputsHash();
    if (inputs == lastInputs_ && heldVersion_ == lastHeldVersion_ && lastTidied_.size() == placed_.size()) {
      for (size_t i = 0; i < placed_.size(); ++i) {
        placed_[i].rect = lastTidied_[i].rect;
        placed_[i].hidden = lastTidied_[i].hidden;
        placed_[i].leader = lastTidied_[i].leader;
      }
      return placed_;
    }
    order_.resize(placed_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // File order already: a stable sort by priority keeps it within a priority.
    // Labels that stay where they are come first: the others give way to them.
    // An insertion sort: in place (no buffer a frame) and small in code.
    const auto before = [&](size_t a, size_t b) {
      const WidgetLabel& x = *placed_[a].label;
      const WidgetLabel& y = *placed_[b].label;
      if (x.tidy != y.tidy) return !x.tidy;
      return x.priority > y.priority;
    };
    for (size_t i = 1; i < order_.size(); ++i) {
      const size_t v = order_[i];
      size_t j = i;
      for (; j > 0 && before(v, order_[j - 1]); --j) order_[j] = order_[j - 1];
      order_[j] = v;
    }
    int searched = 0;
    const bool steady = settings->steady;
    size_t heldChanges = 0;
    if (steady && held_.size() != placed_.size()) {
      held_.resize(placed_.size());
      ++heldVersion_;
    }
    for (size_t k = 0; k < order_.size(); ++k) {
      PlacedLabel& p = placed_[order_[k]];
      if (p.depth <= 0.0f || !p.label->tidy) {
        p.leader = p.depth > 0.0f && hasLeader(p.rect, p.anchor);
        if (steady && advance_ && held_[order_[k]].label) {
          held_[order_[k]] = {};
          ++heldChanges;
        }
        continue;
      }
      const ScreenRect base = p.rect;
      bool found = false;
      bool avoided = false;
      // Outside the kept-clear box first, when there is one; then anywhere.
      for (int pass = hasClear_ ? 0 : 1; pass < 2 && !found; ++pass) {
        found = placeOne(k, base, pass == 0, screen, searched);
        avoided = found && pass == 0;
      }
      if (steady) {
        found = holdPlace(k, base, found, avoided, screen);
        const Held now{p.label, p.rect.center() - base.center(), found};
        Held& was = held_[order_[k]];
        if (advance_ && (was.label != now.label || was.offset != now.offset || was.shown != now.shown)) {
          was = now;
          ++heldChanges;
        }
      }
      p.hidden = !found;
      if (!found) p.rect = base;
      p.leader = found && hasLeader(p.rect, p.anchor);
    }
    lastInputs_ = inputs;
    lastTidied_.assign(placed_.begin(), placed_.end());
    // The answer was made from the held places before this call's changes.
    lastHeldVersion_ = heldVersion_;
    if (heldChanges) ++heldVersion_;
  }
  return placed_;
}

namespace {
// FNV-1a, one word at a time.
uint64_t mixWords(uint64_t h, const float* words, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t w;
    std::memcpy(&w, &words[i], sizeof w);
    h = (h ^ w) * 1099511628211ull;
  }
  return h;
}
}  // namespace

uint64_t LabelPlacer::tidyInputsHash() const {
  // Every input to tidying, as floats: a label (its identity, place, anchor,
  // whether in front, priority and flags), the UI's rects, the rules and the
  // kept-clear rect.
  uint64_t h = 1469598103934665603ull;
  for (const PlacedLabel& p : placed_) {
    const uint64_t id = reinterpret_cast<uintptr_t>(p.label);
    const float words[] = {static_cast<float>(id & 0xFFFFFFu), static_cast<float>((id >> 24) & 0xFFFFFFu),
                           static_cast<float>(id >> 48),
                           p.rect.min.x, p.rect.min.y, p.rect.max.x, p.rect.max.y, p.anchor.x, p.anchor.y,
                           p.depth > 0.0f ? 1.0f : 0.0f, static_cast<float>(p.label->priority),
                           static_cast<float>(p.label->tidy * 2 + p.label->leader)};
    h = mixWords(h, words, std::size(words));
  }
  for (const ScreenRect& u : uiRects_) {
    const float words[] = {u.min.x, u.min.y, u.max.x, u.max.y};
    h = mixWords(h, words, 4);
  }
  const float rules[] = {static_cast<float>(settings_->steady * 8 + settings_->clearLeaders * 4 + settings_->searchScreen * 2 + hasClear_),
                         hasClear_ ? clearRect_.min.x : 0.0f, hasClear_ ? clearRect_.min.y : 0.0f,
                         hasClear_ ? clearRect_.max.x : 0.0f, hasClear_ ? clearRect_.max.y : 0.0f};
  return mixWords(h, rules, std::size(rules));
}

GameObject* LabelPlacer::labelAt(Scene& scene, glm::vec2 point) {
  const PlacedLabel* best = nullptr;
  for (const PlacedLabel& p : place(scene))
    if (p.tappable && !p.hidden && p.depth > 0.0f && p.rect.contains(point) && (!best || p.depth < best->depth)) best = &p;
  return best ? &best->label->gameObject() : nullptr;
}

const PlacedLabel* LabelPlacer::placedFor(const GameObject& object) const {
  for (const PlacedLabel& p : placed_)
    if (&p.label->gameObject() == &object) return &p;
  return nullptr;
}

}  // namespace exhibit
