/*
 * Describes the two components field by field for the type system, each under a fixed name;
 * nothing here computes a layout from the values.
 */
#include "engine/ui/ui_scaler.h"

namespace exhibit {

void UiScaler::describe(TypeBuilder<UiScaler>& t) {
  t.name("engine.UiScaler")
      .base<Component>()
      .field<&UiScaler::scaleMode>("scaleMode")
      .field<&UiScaler::scaleFactor>("scaleFactor")
      .field<&UiScaler::referenceResolution>("referenceResolution")
      .field<&UiScaler::screenMatchMode>("screenMatchMode")
      .field<&UiScaler::match>("match")
      .field<&UiScaler::portraitReferenceResolution>("portraitReferenceResolution")
      .field<&UiScaler::mirrorRightToLeft>("mirrorRightToLeft")
      .field<&UiScaler::rightToLeftLanguages>("rightToLeftLanguages");
}

// The private landscape members and inPortrait_ are not described, so they stay run-time state
// outside the named fields.
void UiPortrait::describe(TypeBuilder<UiPortrait>& t) {
  t.name("engine.UiPortrait")
      .base<Component>()
      .field<&UiPortrait::position>("position")
      .field<&UiPortrait::size>("size")
      .field<&UiPortrait::fontSize>("fontSize").finite();
}

}  // namespace exhibit
