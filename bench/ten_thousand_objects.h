#pragma once
#include <string>

namespace exhibit::bench {

// A scene file of 10,000 objects as a module would write it: names, ids,
// poses, nesting and a component with fields on every tenth object. The
// native load benchmark and the web build's memory probe read the same text.
inline std::string tenThousandObjectsText() {
  std::string s = "{\n  \"objects\": [\n";
  for (int i = 0; i < 1000; ++i) {
    s += "    {\"name\": \"group" + std::to_string(i) + "\", \"id\": \"g" + std::to_string(i) +
         "\", \"position\": [" + std::to_string(i) + ", 0, 1.5],\n     \"components\": [{\"type\": \"engine.BoxCollider\", "
         "\"size\": [1, 2, 1]}],\n     \"children\": [\n";
    for (int k = 0; k < 9; ++k)
      s += std::string("       {\"name\": \"part") + std::to_string(k) + "\", \"position\": [0, " +
           std::to_string(k) + ".25, 0], \"rotation\": [0, 45, 0], \"scale\": [1, 1, 1]}" + (k < 8 ? ",\n" : "\n");
    s += std::string("     ]}") + (i < 999 ? ",\n" : "\n");
  }
  return s + "  ]\n}\n";
}

}  // namespace exhibit::bench
