#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Scene;

// AARDemo: the launch language number of the module (1 English, 2 Hindi),
// on the scene object "Launch".
class AARDemo : public Component {
 public:
  int Language = 0;

  static void describe(TypeBuilder<AARDemo>& t);
};

// EnglishLang: marks an object that belongs to the English launch language.
class EnglishLang : public Component {
 public:
  static void describe(TypeBuilder<EnglishLang>& t);
};

// HindiLang: marks an object that belongs to the Hindi launch language.
class HindiLang : public Component {
 public:
  static void describe(TypeBuilder<HindiLang>& t);
};

// GetLanguage: at start-up shows the objects marked for the launch language
// of "Launch" and hides those marked for the other one.
class GetLanguage : public Component {
 public:
  std::string passlanguage;
  Ref<AARDemo> sslLanguage;
  std::vector<Ref<EnglishLang>> EnglishLanguge;
  std::vector<Ref<HindiLang>> HindiLanguge;

  void awake() override;
  void start() override;

  static void describe(TypeBuilder<GetLanguage>& t);
};

// LanguageText: marks a widget label that languageclick toggles.
class LanguageText : public Component {
 public:
  std::vector<std::string> BilangualText;
  static inline Ref<LanguageText> instance;

  static LanguageText* Instance(Scene& scene);

  static void describe(TypeBuilder<LanguageText>& t);
};

// languageclick: each LanguageChange() fills the marked labels from the
// English strings, then the Arabic ones, alternately.
class languageclick : public Component {
 public:
  std::vector<std::string> English;
  std::vector<std::string> Arabic;
  std::vector<Ref<LanguageText>> BiLangual;

  void LanguageChange();

  void start() override;

  static void describe(TypeBuilder<languageclick>& t);

 private:
  bool toggle = false;  // false: the next call shows English
};

}  // namespace exhibit
