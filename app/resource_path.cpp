#include <string>

#include "app/auto_clicker_gui.h"

// The data files ship in a "resources" folder beside the executable; without one (a build tree,
// a copied exe) they are looked up in the current working directory.
std::string AutoClickerGUI::resource_path(std::string_view relative_path) const {
  const platform::Files& files = *platform.files;
  std::string base = files.current_directory();
  if (const auto exe_dir = files.executable_directory()) {
    const std::string shipped = files.join(*exe_dir, "resources");
    if (files.is_directory(shipped)) base = shipped;
  }
  return files.join(base, std::string(relative_path));
}
