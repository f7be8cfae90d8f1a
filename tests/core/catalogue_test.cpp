/*
 * Checks the type registry that scene files are read against, in two ways. The first test walks
 * from the registered types into the records their fields hold and gathers each field or static
 * without a description, so one failure names them all. The second feeds plain spellings of oddly
 * spelled field names to the loader, or straight to nearestName, and expects the authored spelling
 * back. Both read the global registry and register nothing themselves, so the types must already
 * be there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

// Depth first, a type before the records it holds. The inner loop follows the element chain, so a
// list of lists of records still reaches the record. The seen set lists a shared record once and
// ends the recursion when a record contains itself; a value type with no record passes null and
// stops at once.
void collect(const TypeInfo* type, std::set<const TypeInfo*>& seen, std::vector<const TypeInfo*>& out) {
  if (!type || !seen.insert(type).second) return;
  out.push_back(type);
  for (const FieldInfo& f : type->fields)
    for (const ValueType* v = f.type; v; v = v->element) collect(v->record, seen, out);
}

// Every field the catalogue lists says what it does: a type added without
// descriptions fails here, naming each field.
TEST(Catalogue, EveryRegisteredFieldHasADescription) {
  // Shared by all the roots, so a record used by several types is reported once.
  std::set<const TypeInfo*> seen;
  std::vector<const TypeInfo*> types;
  for (const auto& t : Registry::global().types()) collect(t.get(), seen, types);
  std::vector<std::string> bare;
  for (const TypeInfo* t : types) {
    const std::string name = t->name.empty() ? "(a record)" : t->name;
    for (const FieldInfo& f : t->fields)
      if (f.about.empty()) bare.push_back(name + "." + f.name);
    for (const StaticFieldInfo& s : t->statics)
      if (s.about.empty()) bare.push_back(name + "." + s.name + " (static)");
  }
  std::string list;
  for (const std::string& b : bare) list += "\n  " + b;
  EXPECT_TRUE(bare.empty()) << bare.size() << " fields have no description (.about(...) after the field):" << list;
}

// The names scene files keep as they were first authored are found from
// their plain spelling: the unknown key suggests them.
TEST(Catalogue, PlainSpellingsOfAuthoredNamesSuggestThem) {
  struct Case {
    const char* type;
    const char* plain;
    const char* authored;
  };
  const std::vector<Case> cases = {
      {"KV_Data.LabelsManager", "successMessage", "Sucessmessage"},
      {"KV_Data.LabelsManager", "locateLabels", "Locatelables"},
      {"Vendrake.ObjectOrbitClamped", "isRestrictRotateSide", "isRistrictRoteSide"},
      {"Vendrake.ObjectOrbitClamped", "isRestrictRotateUp", "isRistrictRoteUp"},
      {"Vendrake.ObjectOrbitClamped", "maxRotateSide", "maxRoteSide"},
      {"Vendrake.ObjectOrbitClamped", "itsOneFinger", "ItsOneFingure"},
      {"KV_Data.SelectLabel", "mLabelName", "mlablename"},
      {"KV_DragAndDrop", "mDifference", "mDiffrence"},
      {"KV_DragAndDrop", "VR_Positions", "VR_Postions"},
      {"KV_DragAndDrop", "Store_Parent", "Sore_Parent"},
      {"ZoomScript", "isStopZoom", "isSotpZoom"},
      {"GetLanguage", "EnglishLanguage", "EnglishLanguge"},
      {"languageclick", "BiLingual", "BiLangual"},
      {"Colliderenables", "colEnable", "colenble"},
  };
  for (const Case& c : cases) {
    const TypeInfo* type = Registry::global().find(c.type);
    // Fatal, because the type is dereferenced next; it also ends the test, leaving later cases
    // unchecked.
    ASSERT_NE(type, nullptr) << c.type;
    if (type->category == &kComponentCategory) {
      // Through the loader, as an author meets it.
      const std::string scene = std::string(R"({"objects": [{"name": "o", "components": [{"type": ")") + c.type +
                                R"(", ")" + c.plain + R"(": null}]}]})";
      LoadResult r = loadSceneText("names.json", scene);
      ASSERT_FALSE(r.errors.empty()) << c.type << "." << c.plain;
      EXPECT_NE(r.errors[0].message.find(std::string("did you mean '") + c.authored + "'"), std::string::npos)
          << c.type << "." << c.plain << ": " << r.errors[0].message;
    } else {
      // A state action's keys are checked with the same nearest name.
      std::vector<std::string> names;
      // Walks up the bases too, so an inherited field is also a candidate.
      for (const TypeInfo* t = type; t; t = t->base)
        for (const FieldInfo& f : t->fields) names.push_back(f.name);
      EXPECT_EQ(nearestName(c.plain, names), c.authored) << c.type << "." << c.plain;
    }
  }
}

}  // namespace
}  // namespace exhibit
