/*
 * Clamps the image's fill amount and describes its fields to scene data. Code and scene data both
 * store the amount through `setFillAmount`, so the range holds for either.
 */
#include "engine/ui/ui_image.h"

#include <cmath>

#include "engine/core/type_builder.h"
#include "engine/render/material.h"

namespace exhibit {

void UiImage::setFillAmount(float amount) {
  // NaN needs its own test because it compares false with both bounds and would be stored as it
  // is. For example, -0.2 becomes 0 and 1.5 becomes 1.
  if (std::isnan(amount) || amount < 0.0f) amount = 0.0f;
  else if (amount > 1.0f) amount = 1.0f;
  fillAmount_ = amount;
}

void UiImage::describe(TypeBuilder<UiImage>& t) {
  t.name("engine.UiImage")
      .base<Component>()
      .field<&UiImage::color>("color")
          .about("the tint of the image, [r, g, b, a]")
      // A property, so that scene data and scenario writes clamp too.
      .property(
          "fillAmount",
          [](const UiImage& image) {
            Json out;
            const float v = image.fillAmount();
            ValueTraits<float>::type().read(&v, out);
            return out;
          },
          [](UiImage& image, const Json& in, ValueIo& io) {
            float v = 0.0f;
            // A value that cannot be converted returns false before the setter, leaving the old
            // amount in place.
            if (!ValueTraits<float>::type().write(&v, in, io)) return false;
            image.setFillAmount(v);
            return true;
          },
          true)
          .about("the part of the image shown, 0 to 1")
      .field<&UiImage::material>("material")
          .about("the material it is drawn with")
      .field<&UiImage::raycastTarget>("raycastTarget")
          .about("true: the image catches pointer events");
}

}  // namespace exhibit
