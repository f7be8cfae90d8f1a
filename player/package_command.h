#pragma once
#include <string>

namespace CLI {
class App;
}

namespace exhibit {

struct PackageOptions {
  std::string module;
  std::string out, cmi5Out;  // --scorm12 OUT, --cmi5 OUT
  bool cmi5 = false;
  std::string player = "build-web/dist";
  std::string id;
};

// `exhibit package MODULE --scorm12 OUT.zip | --cmi5 OUT.zip [--player DIR] [--id IRI]`.
CLI::App* addPackageCommand(CLI::App& app, PackageOptions& options);
int packageCommand(PackageOptions options);

}  // namespace exhibit
