#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/files.h"

namespace headless {

// An in-memory file system: a set of files and folders with '/' as separator.
class HeadlessFiles : public platform::Files {
 public:
  bool exists(const std::string& path) const override {
    return files.contains(path) || directories.contains(path);
  }
  bool is_directory(const std::string& path) const override { return directories.contains(path); }
  std::string current_directory() const override { return cwd; }
  std::optional<std::string> executable_directory() const override { return exe_dir; }
  std::string join(const std::string& folder, const std::string& name) const override {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  }

  std::set<std::string> files;
  std::set<std::string> directories;
  std::string cwd = "/work/current";
  std::optional<std::string> exe_dir = "/opt/motrelle";
};

}  // namespace headless
