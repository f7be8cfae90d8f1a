/*
 * Blocks until something changes in a set of folders and names one changed path. watch() comes
 * first: it collects the folders with the subfolders present at that time and picks the method,
 * inotify where it can be set up, otherwise comparing snapshots of file times and sizes. The sign
 * of fd_ carries that choice to waitForChange() and the destructor: below 0 means polling.
 */
#include "player/file_watch.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#if defined(__linux__)
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>
#define EXHIBIT_HAVE_INOTIFY 1
#endif

namespace exhibit {

namespace fs = std::filesystem;

FileWatch::~FileWatch() {
#ifdef EXHIBIT_HAVE_INOTIFY
  if (fd_ >= 0) close(fd_);
#endif
}

void FileWatch::watch(const std::vector<std::string>& folders) {
  // Overlapping arguments, such as a folder and its own subfolder, leave each folder in the set
  // once.
  std::set<std::string> all;
  for (const std::string& f : folders) {
    std::error_code ec;
    fs::path folder = fs::weakly_canonical(f.empty() ? "." : f, ec);
    if (ec || !fs::is_directory(folder, ec)) continue;
    all.insert(folder.string());
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_directory(ec)) all.insert(it->path().string());
  }
  folders_.assign(all.begin(), all.end());
#ifdef EXHIBIT_HAVE_INOTIFY
  // EXHIBIT_WATCH_POLL=1 polls even where inotify works (its tests use it).
  const char* poll = std::getenv("EXHIBIT_WATCH_POLL");
  // A failing inotify_init1 also gives -1, so it ends in polling just as the variable does.
  fd_ = poll && *poll && std::string(poll) != "0" ? -1 : inotify_init1(IN_CLOEXEC);
  const uint32_t mask = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
  for (const std::string& folder : folders_) {
    if (fd_ < 0) break;
    int wd = inotify_add_watch(fd_, folder.c_str(), mask);
    if (wd < 0) {
      // Out of watches: every folder is polled instead.
      close(fd_);
      fd_ = -1;
      byWatch_.clear();
    } else {
      byWatch_[wd] = folder;
    }
  }
#endif
  // Taken now, not at the first wait, so that a change made in between is still noticed.
  if (fd_ < 0) last_ = snapshot();
}

// Does not descend, since subfolders are entries of folders_ themselves. The size catches a
// rewrite that leaves the time unchanged but alters the length.
FileWatch::Snapshot FileWatch::snapshot() const {
  Snapshot out;
  for (const std::string& folder : folders_) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      const auto time = entry.last_write_time(ec).time_since_epoch().count();
      out[entry.path().string()] = {static_cast<long long>(time), static_cast<long long>(entry.file_size(ec))};
    }
  }
  return out;
}

std::string FileWatch::waitForChange() {
#ifdef EXHIBIT_HAVE_INOTIFY
  if (fd_ >= 0) {
    alignas(inotify_event) char buffer[8192];
    std::vector<std::string> seen;
    pollfd p{fd_, POLLIN, 0};
    // The first change, then whatever follows within a short while (an
    // editor's save is several events, often through a temporary file), so
    // that one save is one run.
    int timeout = -1;
    while (poll(&p, 1, timeout) > 0) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        auto it = byWatch_.find(e->wd);
        // The queue-overflow event carries descriptor -1, which is not in the map, and yields an
        // empty path.
        std::string path = it == byWatch_.end() ? "" : it->second;
        if (e->len > 0) path = (fs::path(path) / e->name).string();
        if (seen.size() < 64 && std::find(seen.begin(), seen.end(), path) == seen.end()) seen.push_back(path);
        // Records vary in length; len includes the name's padding, so this lands on the next
        // header.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
      // Each batch restarts the 200 ms: events at 0, 150 and 300 ms count as one change, returned
      // at about 500 ms.
      timeout = 200;
    }
    // Named by a file that is still there: not an editor's temporary one.
    std::string changed = seen.empty() ? "" : seen.front();
    for (const std::string& path : seen) {
      std::error_code ec;
      if (fs::is_regular_file(path, ec)) {
        changed = path;
        break;
      }
    }
    return changed;
  }
#endif
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Snapshot now = snapshot();
    if (now == last_) continue;
    std::string changed;
    for (const auto& [path, stamp] : now) {
      auto it = last_.find(path);
      if (it == last_.end() || it->second != stamp) {
        changed = path;
        break;
      }
    }
    if (changed.empty())
      for (const auto& [path, stamp] : last_)
        if (!now.count(path)) {
          changed = path;
          break;
        }
    // The new state becomes the baseline, so the next wait does not report this change again.
    last_ = std::move(now);
    return changed;
  }
}

}  // namespace exhibit
