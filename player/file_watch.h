#pragma once
#include <map>
#include <string>
#include <vector>

namespace exhibit {

// Waits for a file below some folders to change, for `exhibit test --watch`:
// inotify on Linux, else (or when inotify cannot be used) a comparison of
// every file's time and size twice a second.
class FileWatch {
 public:
  FileWatch() = default;
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  ~FileWatch();

  // The folders and every folder below them.
  void watch(const std::vector<std::string>& folders);
  size_t folderCount() const { return folders_.size(); }
  const char* how() const { return fd_ >= 0 ? "inotify" : "polling"; }
  // Blocks until something changed; returns the path of (one of) what did.
  std::string waitForChange();

 private:
  using Snapshot = std::map<std::string, std::pair<long long, long long>>;  // path: (time, size)
  Snapshot snapshot() const;
  std::vector<std::string> folders_;
  std::map<int, std::string> byWatch_;
  int fd_ = -1;
  Snapshot last_;
};

}  // namespace exhibit
