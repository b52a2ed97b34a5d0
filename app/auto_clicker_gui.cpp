#include "app/auto_clicker_gui.h"

#include <exception>
#include <string>

#include "app/version.h"
#include "clicker/click_run.h"
#include "macro/playback_run.h"
#include "macro/recorder.h"

AutoClickerGUI::AutoClickerGUI(platform::Platform& platform)
    : platform(platform), tk(*platform.toolkit), VERSION(MOTRELLE_VERSION) {
  root = ui::Window::create_main(tk, "Motrelle v" + VERSION);
  try {
    root->geometry(600, 405);
    root->set_resizable(false, false);
    mouse = platform.pointer.get();
    set_up_icons();
    create_interval_frame();
    create_options_frames();
    create_cursor_frame();
    create_control_buttons();
    create_url_label();
    MIN_INTERVAL = 0.1;
    MAX_CLICKS_PER_MINUTE = 600;
    update_keyboard_listener();
  } catch (...) {
    // The destructor won't run for a half-built object: take its window down here.
    root->destroy();
    throw;
  }
}

AutoClickerGUI::~AutoClickerGUI() { end_of_program(); }

void AutoClickerGUI::set_up_icons() {
  try {
    const std::string icon_path = resource_path("icon.png");
    const std::string ico_path = resource_path("icon.ico");
    if (platform.files->exists(ico_path)) root->iconbitmap(ico_path);
    if (platform.files->exists(icon_path)) root->iconphoto(icon_path, true);
    root->recorded_icon_path = ico_path;
  } catch (const std::exception& e) {
    platform.console->print_line(std::string("Icon loading error: ") + e.what());
  }
}

void AutoClickerGUI::run() {
  try {
    tk.run_loop();
  } catch (const std::exception& e) {
    tk.message_box(ui::MessageKind::Error, "Error", std::string("Application error: ") + e.what());
  }
  end_of_program();
}

// The program's end, as one sequence that holds whatever order the fields are declared in:
// 1. the recording's listener goes (its callbacks ask the interface for nothing);
// 2. the click runs and the playback end, while the interface still serves their threads;
// 3. every worker thread is joined, so none is left to touch a field or the interface;
// 4. the interface stops serving, so that a hook callback blocked on it returns;
// 5. the keyboard hooks go, and with them a recording that a hotkey started meanwhile.
// Only then does the destructor let the fields go.
void AutoClickerGUI::end_of_program() noexcept {
  if (ended_) return;
  ended_ = true;
  macro::end_recording(*this);
  clicker::end_all_runs(*this);
  macro::end_playback(*this);
  workers.join_all();
  if (root->alive()) root->destroy();
  tk.shut_down();
  platform.keyboard->remove_all();
  macro::end_recording(*this);
}
