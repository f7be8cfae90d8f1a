#include "engine/ui/ui_scaler.h"

namespace exhibit {

void UiScaler::describe(TypeBuilder<UiScaler>& t) {
  t.name("engine.UiScaler")
      .base<Component>()
      .field<&UiScaler::scaleMode>("scaleMode")
          .about("or `\"ConstantPixelSize\"` (scale = `scaleFactor`, origin bottom-left)")
      .field<&UiScaler::scaleFactor>("scaleFactor")
          .about("the scale of `ConstantPixelSize`")
      .field<&UiScaler::referenceResolution>("referenceResolution")
          .about("the size the UI is authored for; 0 takes the scene's `screen` setting")
      .field<&UiScaler::screenMatchMode>("screenMatchMode")
          .about("`\"Expand\"`: scale = min(w / rw, h / rh), all of the UI stays on the screen (the default, safe for portrait phones)")
      .field<&UiScaler::match>("match")
          .about("see above")
      .field<&UiScaler::portraitReferenceResolution>("portraitReferenceResolution")
          .about("when set, a screen taller than wide uses this reference and the portrait places")
      .field<&UiScaler::mirrorRightToLeft>("mirrorRightToLeft")
          .about("mirror the UI (x becomes width − x: positions, and so button order) while the current language is right to left")
      .field<&UiScaler::rightToLeftLanguages>("rightToLeftLanguages")
          .about("the language codes that are right to left for this module");
}

void UiPortrait::describe(TypeBuilder<UiPortrait>& t) {
  t.name("engine.UiPortrait")
      .base<Component>()
      .field<&UiPortrait::position>("position")
          .about("the position on a portrait screen")
      .field<&UiPortrait::size>("size")
          .about("the size on a portrait screen")
      .field<&UiPortrait::fontSize>("fontSize")
          .about("the font size on a portrait screen").finite();
}

}  // namespace exhibit
