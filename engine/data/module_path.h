#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace exhibit {

// Resolves a path written in a scene file against the module folder. Paths
// are relative and stay inside the folder: absolute paths, ".." that climbs
// out and symbolic links that lead outside are refused with a reason.
std::optional<std::filesystem::path> resolveModulePath(const std::filesystem::path& folder,
                                                       const std::string& relative, std::string& why);

}  // namespace exhibit
