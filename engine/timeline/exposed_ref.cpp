/*
 * Converts the key of an exposed reference to and from JSON. An empty key is written as null, and
 * null clears the key again.
 */
#include "engine/timeline/exposed_ref.h"

namespace exhibit::detail {

void readExposedName(const std::string& name, Json& out) {
  if (name.empty()) out = nullptr;
  else out = Json{{"binding", name}};
}

bool writeExposedName(std::string& name, const Json& in, ValueIo& io) {
  if (in.is_null()) {
    name.clear();
    return true;
  }
  if (!in.is_object() || !in.contains("binding")) {
    io.error("expected an exposed reference {\"binding\": \"key\"} or null");
    return false;
  }
  // Every unknown key is reported before the load fails. Keys that start with an underscore are
  // skipped, so {"binding": "voice", "_note": 1} loads.
  bool ok = true;
  for (auto it = in.begin(); it != in.end(); ++it)
    if (it.key() != "binding" && (it.key().empty() || it.key()[0] != '_')) {
      io.error("unknown key '" + it.key() + "' of an exposed reference; expected only \"binding\"");
      ok = false;
    }
  const Json& key = in["binding"];
  if (!key.is_string() || key.get_ref<const std::string&>().empty()) {
    io.error("expected the binding key as a non-empty text, as in {\"binding\": \"voice\"}");
    return false;
  }
  // Assigned last, so a rejected value leaves the previous key in place.
  if (ok) name = key.get<std::string>();
  return ok;
}

}  // namespace exhibit::detail
