#include "engine/widgets/label_layout.h"

#include <algorithm>
#include <cmath>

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

bool overlaps(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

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

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

constexpr int kMoves = 2;  // how many of its heights tidying may move a label

}  // namespace

void WidgetLabelLayout::describe(TypeBuilder<WidgetLabelLayout>& t) {
  t.name("engine.WidgetLabelLayout")
      .base<Component>()
      .field<&WidgetLabelLayout::minScale>("minScale").finite()
      .field<&WidgetLabelLayout::maxScale>("maxScale").finite()
      .field<&WidgetLabelLayout::minFontSize>("minFontSize").finite()
      .field<&WidgetLabelLayout::minTapSize>("minTapSize").finite()
      .field<&WidgetLabelLayout::tidy>("tidy");
}

void LabelPlacer::onLoaded(Scene& scene) {
  settings_ = nullptr;
  placed_.clear();
  if (!TypeOf<WidgetLabelLayout>::info) return;
  for (Component* c : scene.componentsOf<WidgetLabelLayout>()) {
    settings_ = static_cast<WidgetLabelLayout*>(c);
    break;
  }
}

const std::vector<PlacedLabel>& LabelPlacer::place(Scene& scene) {
  placed_.clear();
  const WidgetLabelLayout* settings = settings_.get();
  Camera* camera = settings ? Camera::main(scene) : nullptr;
  if (!camera || !TypeOf<WidgetLabel>::info) return placed_;
  const glm::vec2 screen = camera->screenSize();
  const float focal = screen.y * 0.5f / std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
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
    const glm::vec2 box = glm::max(text, glm::vec2(minTap));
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
    order_.resize(placed_.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // File order already: a stable sort by priority keeps it within a priority.
    // Labels that stay where they are come first: the others give way to them.
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
      const WidgetLabel& x = *placed_[a].label;
      const WidgetLabel& y = *placed_[b].label;
      if (x.tidy != y.tidy) return !x.tidy;
      return x.priority > y.priority;
    });
    const auto free = [&](const ScreenRect& r, size_t k) {
      for (const ScreenRect& u : uiRects_)
        if (overlaps(r, u)) return false;
      for (size_t j = 0; j < k; ++j) {
        const PlacedLabel& q = placed_[order_[j]];
        if (!q.hidden && q.depth > 0.0f && overlaps(r, q.rect)) return false;
      }
      return true;
    };
    for (size_t k = 0; k < order_.size(); ++k) {
      PlacedLabel& p = placed_[order_[k]];
      if (p.depth <= 0.0f || !p.label->tidy) continue;
      // Where it is, else up or down by up to kMoves of its heights; its
      // leader line still ends on its part.
      const float step = p.rect.size().y + 2.0f;
      bool found = false;
      for (int n = 0; n <= 2 * kMoves && !found; ++n) {
        const float m = static_cast<float>((n + 1) / 2 * (n % 2 ? 1 : -1));
        ScreenRect r = p.rect;
        r.min.y += m * step;
        r.max.y += m * step;
        keepInside(r, screen);
        if (free(r, k)) {
          p.rect = r;
          found = true;
        }
      }
      p.hidden = !found;
    }
  }
  return placed_;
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
