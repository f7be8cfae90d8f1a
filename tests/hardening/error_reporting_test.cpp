// Reporting many errors stays linear: columns on a long minified line come
// from the nearest block start, and only the first unknown ids get a "did you
// mean" (each suggestion measures every id).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"

namespace exhibit {
namespace {

TEST(ErrorReporting, ColumnsOnALongLineCountCharactersFromTheLineStart) {
  // One line of 5,000 two-byte characters after a short first line, a BOM
  // before it all.
  std::string text = "\xEF\xBB\xBF[1,\n\"";
  for (int i = 0; i < 5000; ++i) text += "\xC3\xA9";
  text += "\", 7]";
  JsonDocument doc;
  std::vector<LoadError> errors;
  ASSERT_TRUE(parseJsonDocument("long.json", text, doc, errors));
  const size_t seven = text.rfind('7');
  for (size_t offset : {size_t{0}, size_t{3}, size_t{4}, size_t{2000}, size_t{4097}, seven}) {
    // The reference: count by hand from the line's start.
    size_t start = text.rfind('\n', offset == 0 ? 0 : offset - 1);
    start = start == std::string::npos || start >= offset ? (offset >= 3 ? 3 : 0) : start + 1;
    int column = 1;
    for (size_t i = start; i < offset; ++i) column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    EXPECT_EQ(doc.tree.lineColumn(offset).column, column) << "offset " << offset;
  }
  EXPECT_EQ(doc.tree.at("/1").line, 2);
  EXPECT_EQ(doc.tree.at("/2").column, 5005);
}

class Pointing : public Component {
 public:
  Ref<GameObject> at;
  static void describe(TypeBuilder<Pointing>& t) { t.name("test.Pointing").base<Component>().field<&Pointing::at>("at"); }
};

TEST(ErrorReporting, OnlyTheFirstUnknownIdsGetASuggestion) {
  if (!TypeOf<Pointing>::info) Registry::global().add<Pointing>();
  std::string objects = R"({"id": "target", "name": "t"})";
  for (int i = 0; i < 100; ++i)
    objects += R"(, {"name": "o", "components": [{"type": "test.Pointing", "at": "#targe"}]})";
  LoadResult r = loadSceneText("refs.json", R"({"objects": [)" + objects + "]}");
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.errors.size(), 100u);
  size_t suggested = 0;
  for (const LoadError& e : r.errors) suggested += e.message.find("did you mean '#target'") != std::string::npos;
  EXPECT_EQ(suggested, 32u);
  EXPECT_EQ(r.errors.back().message, "no object has the id 'targe'");
}

}  // namespace
}  // namespace exhibit
