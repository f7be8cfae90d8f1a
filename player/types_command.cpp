#include <algorithm>
#include <iostream>
#include <memory>
#include <sstream>

#include "engine/core/reflected.h"
#include "engine/core/registry.h"
#include "engine/fsm/fsm_action.h"
#include "engine/timeline/timeline_categories.h"
#include "player/commands.h"
#include "player/value_match.h"

namespace exhibit {

namespace {

struct Section {
  const TypeCategory* category;
  const char* title;   // markdown heading
  const char* single;  // "component", for one type's header
  const char* about;
};

const std::vector<Section>& sections() {
  static const std::vector<Section> list = {
      {&kComponentCategory, "Components", "component",
       "The `\"type\"` of an object's component in a scene file, and the `Type` of `#id:Type` in scenario paths and calls."},
      {&kClipAssetCategory, "Timeline clip assets", "clip asset",
       "The `\"type\"` of a timeline clip's `\"asset\"`."},
      {&kTrackCategory, "Timeline tracks", "track", "The `\"type\"` of a timeline track."},
      {&kActionCategory, "State actions", "state action", "The `\"type\"` of an action in a state of an `engine.StateMachine`."},
      {&kRecordCategory, "Records", "record", "Field values written as a JSON object of the record's fields."},
      {&kOtherCategory, "Assets and other types", "type",
       "Assets read by `@Name.field` paths, and the bases of other types."},
  };
  return list;
}

const Section& sectionOf(const TypeInfo& t) {
  for (const Section& s : sections())
    if (s.category == t.category) return s;
  return sections().back();
}

// One field as the catalogue shows it.
struct FieldRow {
  std::string name, kind, value;  // value: the default as JSON, or empty when none can be shown
  std::string note;               // "read-only", "property"
  std::string unit, about;
};

// The registered type a reference (or an array or map of them) must point to.
std::string referencedType(const ValueType* v) {
  while (v && v->element) v = v->element;
  if (!v || !v->refersTo || !*v->refersTo) return std::string();
  return (*v->refersTo)->name;
}

std::string kindText(const ValueType* v) {
  if (!v) return "property";
  std::string kind = v->name;
  const std::string target = referencedType(v);
  if (!target.empty()) kind += " to " + target;
  return kind;
}

std::vector<FieldRow> fieldRows(const TypeInfo& type) {
  // A default instance shows the defaults; abstract types and records have
  // none to create, so their defaults are not shown.
  std::unique_ptr<Reflected> instance = type.create ? type.create() : nullptr;
  // Base fields first: the order a reader meets them in when writing a component.
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
  std::vector<FieldRow> rows;
  for (const TypeInfo* t : chain)
    for (const FieldInfo& f : t->fields) {
      FieldRow row{f.name, f.type ? kindText(f.type) : f.shownAs ? kindText(f.shownAs) + ", property" : "property", "", "",
                   f.unit, f.about};
      if (!f.address) row.note = !f.set ? "read-only" : f.loadable ? "" : "not a scene-file key";
      else if (!f.loadable) row.note = "read by paths only";
      if (instance && f.address && f.type && f.type->read) {
        Json value;
        f.type->read(f.address(t->self(instance.get())), value);
        row.value = displayJson(value);
        if (row.value.size() > 80) row.value = row.value.substr(0, 77) + "...";
      }
      if (f.type && f.type->enumMembers) {
        std::string members;
        for (const EnumMember& m : *f.type->enumMembers) members += (members.empty() ? "" : ", ") + m.name;
        row.kind += " (" + members + ")";
      }
      if (f.type && f.type->record) row.kind += " " + f.type->record->name;
      rows.push_back(row);
    }
  return rows;
}

std::vector<std::string> opTexts(const TypeInfo& type) {
  std::vector<std::string> out;
  for (const TypeInfo* t = &type; t; t = t->base)
    for (const OpInfo& o : t->ops) {
      std::string text = o.name + "(" + (o.arg == ArgKind::None ? "" : o.argName()) + ")";
      if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    }
  return out;
}

std::vector<std::string> staticTexts(const TypeInfo& type) {
  std::vector<std::string> out;
  for (const StaticFieldInfo& s : type.statics)
    out.push_back(s.name + (s.type ? " (" + kindText(s.type) + ")" : "") + (s.about.empty() ? "" : ": " + s.about));
  return out;
}

std::vector<const TypeInfo*> sortedTypes(const TypeCategory* category) {
  std::vector<const TypeInfo*> out;
  for (const auto& t : Registry::global().types())
    if (t->category == category) out.push_back(t.get());
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return out;
}

std::vector<std::string> derivedNames(const TypeInfo& type) {
  std::vector<std::string> out;
  for (const auto& t : Registry::global().types())
    if (t->base == &type) out.push_back(t->name);
  std::sort(out.begin(), out.end());
  return out;
}

std::string joined(const std::vector<std::string>& items, const std::string& quote) {
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : ", ") + quote + i + quote;
  return out;
}

void printPlain(std::ostream& os, const TypeInfo& t) {
  os << t.name << "  (" << sectionOf(t).single << (t.create ? "" : ", abstract") << (t.base ? ", based on " + t.base->name : "")
     << ")\n";
  std::vector<FieldRow> rows = fieldRows(t);
  if (!rows.empty()) {
    size_t nameWidth = 0, kindWidth = 0;
    for (const FieldRow& r : rows) {
      nameWidth = std::max(nameWidth, r.name.size());
      kindWidth = std::max(kindWidth, r.kind.size());
    }
    kindWidth = std::min<size_t>(kindWidth, 40);
    os << "  fields:\n";
    for (const FieldRow& r : rows) {
      std::string line = "    " + r.name + std::string(nameWidth - r.name.size() + 2, ' ') + r.kind;
      if (!r.value.empty() || !r.note.empty())
        line += std::string(r.kind.size() < kindWidth ? kindWidth - r.kind.size() + 2 : 2, ' ') + r.value +
                (r.note.empty() ? "" : (r.value.empty() ? "" : "  ") + ("(" + r.note + ")"));
      os << line << "\n";
      // What it does on a line of its own, under the field: the columns stay readable.
      if (!r.about.empty() || !r.unit.empty())
        os << "      " << (r.unit.empty() ? "" : "[" + r.unit + "] ") << r.about << "\n";
    }
  }
  std::vector<std::string> ops = opTexts(t);
  if (!ops.empty()) os << "  operations: " << joined(ops, "") << "\n";
  std::vector<std::string> statics = staticTexts(t);
  if (!statics.empty()) os << "  static fields: " << joined(statics, "") << "\n";
  if (!t.create) {
    std::vector<std::string> derived = derivedNames(t);
    if (!derived.empty()) os << "  types based on it: " << joined(derived, "") << "\n";
  }
}

// GitHub's heading anchors: lower case, punctuation other than '-' and '_' dropped.
std::string anchor(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string cell(std::string text) {
  std::string out;
  for (char c : text) out += c == '|' ? std::string("\\|") : std::string(1, c);
  return out;
}

void printMarkdown(std::ostream& os) {
  os << "# Component and type catalogue\n\n"
        "<!-- Generated by `exhibit types --markdown`: do not edit. After adding or changing a registered\n"
        "     type, regenerate it with `make docs`. -->\n\n"
        "Every type the engine and the behaviour layer register, with its fields (kind and\n"
        "default) and its operations, as `exhibit types` prints them. Fields are written in\n"
        "scene files by their names (see [scene-format.md](scene-format.md) for how each kind\n"
        "is written in JSON); scenario paths read and write them (see\n"
        "[scenarios.md](scenarios.md)); operations are what buttons, timelines, state\n"
        "machines and scenario `call` steps reach by name. A default shown as `null` is none\n"
        "(no reference, no asset, an absent text). A property is computed by the component\n"
        "(`enabled`, on every component, is a bool, true unless the scene file says\n"
        "`\"enabled\": false`). `exhibit types NAME` prints one type.\n\n";
  for (const Section& s : sections()) {
    std::vector<const TypeInfo*> types = sortedTypes(s.category);
    if (types.empty()) continue;
    os << "## " << s.title << "\n\n" << s.about << "\n\n";
    for (const TypeInfo* t : types) os << "- [`" << t->name << "`](#" << anchor(t->name) << ")\n";
    os << "\n";
    for (const TypeInfo* t : types) {
      os << "### `" << t->name << "`\n\n";
      std::vector<std::string> facts;
      if (!t->create) facts.push_back(s.category == &kRecordCategory ? "A record" : "Abstract: not created by name");
      if (t->base) facts.push_back(std::string(facts.empty() ? "Based" : "based") + " on [`" + t->base->name + "`](#" + anchor(t->base->name) + ")");
      if (!t->create) {
        std::vector<std::string> derived = derivedNames(*t);
        if (!derived.empty()) facts.push_back("the base of " + joined(derived, "`"));
      }
      if (!facts.empty()) os << joined(facts, "") << ".\n\n";
      std::vector<FieldRow> rows = fieldRows(*t);
      if (!rows.empty()) {
        os << "| field | kind | default | unit | what it does |\n|---|---|---|---|---|\n";
        for (const FieldRow& r : rows)
          os << "| `" << r.name << "` | " << cell(r.kind) << " | " << (r.value.empty() ? "" : "`" + cell(r.value) + "`")
             << (r.note.empty() ? "" : (r.value.empty() ? "" : " ") + ("(" + r.note + ")")) << " | " << cell(r.unit) << " | "
             << cell(r.about) << " |\n";
        os << "\n";
      }
      std::vector<std::string> ops = opTexts(*t);
      if (!ops.empty()) os << "Operations: " << joined(ops, "`") << ".\n\n";
      std::vector<std::string> statics = staticTexts(*t);
      if (!statics.empty()) {
        std::string list;
        for (const StaticFieldInfo& st : t->statics)
          list += (list.empty() ? "`" : "; `") + t->name + "." + st.name + "`" + (st.type ? " (" + kindText(st.type) + ")" : "") +
                  (st.about.empty() ? "" : ": " + cell(st.about));
        os << "Static fields (paths `Type.field`): " << list << ".\n\n";
      }
    }
  }
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The types a name the author remembers means: the full name in another case
// ("engine.audiosource"), or the name without its namespace ("SelectLabel"),
// in any case. Several when the short name is in several namespaces.
std::vector<const TypeInfo*> typesNamed(const std::string& name) {
  std::vector<const TypeInfo*> full, shortName;
  for (const auto& t : Registry::global().types()) {
    if (sameIgnoringCase(t->name, name)) full.push_back(t.get());
    const size_t dot = t->name.find_last_of('.');
    const std::string_view last = dot == std::string::npos ? std::string_view(t->name) : std::string_view(t->name).substr(dot + 1);
    if (sameIgnoringCase(last, name)) shortName.push_back(t.get());
  }
  std::vector<const TypeInfo*>& out = full.empty() ? shortName : full;
  std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
  return out;
}

}  // namespace

int typesCommand(const std::string& name, bool markdown) {
  if (markdown) {
    printMarkdown(std::cout);
    return kExitOk;
  }
  if (!name.empty()) {
    std::vector<const TypeInfo*> found;
    if (const TypeInfo* t = Registry::global().find(name)) found.push_back(t);
    else found = typesNamed(name);
    if (found.empty()) {
      std::vector<std::string> names;
      for (const auto& info : Registry::global().types()) names.push_back(info->name);
      const std::string near = nearestName(name, names);
      std::cerr << "error: no type is named '" << name << "'" << (near.empty() ? "" : "; did you mean '" + near + "'?")
                << "\n";
      return kExitUnusable;
    }
    for (size_t i = 0; i < found.size(); ++i) {
      if (i > 0) std::cout << "\n";
      printPlain(std::cout, *found[i]);
    }
    return kExitOk;
  }
  bool first = true;
  for (const Section& s : sections()) {
    std::vector<const TypeInfo*> types = sortedTypes(s.category);
    if (types.empty()) continue;
    std::cout << (first ? "" : "\n") << "# " << s.title << "\n";
    first = false;
    for (const TypeInfo* t : types) {
      std::cout << "\n";
      printPlain(std::cout, *t);
    }
  }
  return kExitOk;
}

}  // namespace exhibit
