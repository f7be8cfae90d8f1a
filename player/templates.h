#pragma once
#include <string>
#include <vector>

namespace exhibit {

// A file of an `exhibit new` template: the template's name, the file's path
// in the module folder, and its text. Made at build time from player/templates/.
struct TemplateFile {
  const char* templateName;
  const char* path;
  const char* text;
};
const std::vector<TemplateFile>& templateFiles();

}  // namespace exhibit
