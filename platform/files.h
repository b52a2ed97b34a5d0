#pragma once

#include <optional>
#include <string>

namespace platform {

class Files {
 public:
  virtual ~Files() = default;
  virtual bool exists(const std::string& path) const = 0;
  virtual bool is_directory(const std::string& path) const = 0;
  // Absolute path of the current working directory.
  virtual std::string current_directory() const = 0;
  // Folder of the running executable, when known.
  virtual std::optional<std::string> executable_directory() const = 0;
  // Joins a folder and a name with the system's separator.
  virtual std::string join(const std::string& folder, const std::string& name) const = 0;
};

}  // namespace platform
