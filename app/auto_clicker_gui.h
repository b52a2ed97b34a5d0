#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/guarded.h"
#include "macro/recorded_event.h"
#include "platform/platform.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace clicker {
class ClickRun;
}

// The one application object: the main window, every setting and all run state. Its operations
// are defined in the folders of their subsystems (app/, ui/, clicker/, macro/).
class AutoClickerGUI {
 public:
  explicit AutoClickerGUI(platform::Platform& platform = platform::native_platform());
  ~AutoClickerGUI();
  AutoClickerGUI(const AutoClickerGUI&) = delete;
  AutoClickerGUI& operator=(const AutoClickerGUI&) = delete;

  // Start-up and shell (app/)
  void run();
  std::string resource_path(std::string_view relative_path) const;
  void apply_dialog_icon(ui::Window& window, std::string_view message_prefix);

  // Main window (ui/main_window.cpp)
  void create_interval_frame();
  void create_options_frames();
  void create_cursor_frame();
  void create_control_buttons();
  void create_url_label();

  // Click run (clicker/)
  double get_interval();
  void perform_click();
  void clicking_loop(const std::shared_ptr<clicker::ClickRun>& run);
  void start_clicking();
  void stop_clicking();
  void toggle_clicking();

  // Start/stop hotkey (clicker/hotkey*.cpp, ui/hotkey_window.cpp)
  void update_keyboard_listener();
  void hotkey_settings();

  // Record & Playback window (ui/record_playback_window.cpp)
  void record_playback();

  platform::Platform& platform;
  ui::Backend& tk;

  // Fields in the order the constructor sets them.
  const std::string VERSION;
  std::shared_ptr<ui::Window> root;
  std::atomic<bool> clicking{false};
  app::Guarded<std::shared_ptr<clicker::ClickRun>> click_thread;
  app::Guarded<std::string> current_hotkey{"F6"};
  std::atomic<bool> recording{false};
  std::atomic<bool> playing{false};
  std::vector<macro::RecordedEvent> events;
  std::atomic<bool> button_pressed{false};
  app::Guarded<std::optional<double>> last_event_time;
  std::atomic<double> playback_speed{1.0};
  std::atomic<bool> record_mouse_click{true};
  std::atomic<bool> record_mouse_move{true};
  std::atomic<bool> record_delay{true};
  app::Guarded<std::string> completion_action{"Idle"};
  std::atomic<bool> minimize_when_playing{false};
  std::atomic<bool> minimize_when_recording{false};
  std::atomic<bool> show_balloon_tip{true};
  platform::PointerController* mouse = nullptr;
  double MIN_INTERVAL = 0.1;
  int MAX_CLICKS_PER_MINUTE = 600;

  // Main window widgets.
  std::shared_ptr<ui::Entry> hours_entry;
  std::shared_ptr<ui::Entry> mins_entry;
  std::shared_ptr<ui::Entry> secs_entry;
  std::shared_ptr<ui::Entry> millisecs_entry;
  std::shared_ptr<ui::ComboBox> mouse_button;
  std::shared_ptr<ui::ComboBox> click_type;
  std::shared_ptr<ui::StringVar> repeat_mode;
  std::shared_ptr<ui::Entry> repeat_times;
  std::shared_ptr<ui::StringVar> cursor_mode;
  std::shared_ptr<ui::Entry> x_pos;
  std::shared_ptr<ui::Entry> y_pos;
  std::shared_ptr<ui::Button> start_button;
  std::shared_ptr<ui::Button> stop_button;
  std::shared_ptr<ui::Button> hotkey_button;
  std::shared_ptr<ui::Button> record_playback_button;
  std::shared_ptr<ui::Label> url_label;

  // Click run state (clicker/: members added by the click run go here).
  // Start, stop and a worker's own end take turns on `clicking` and `click_thread` under it.
  std::mutex run_mutex;
  // Runs replaced by a newer one whose workers may still be ending; joined once finished.
  std::vector<std::shared_ptr<clicker::ClickRun>> retired_runs;
  bool runs_ended = false;  // the program is ending: no run starts any more

  // Hotkey state (clicker/: members added by the hotkey go here).
  // The hotkey text the keyboard hooks really have, or none while no hotkey is registered.
  app::Guarded<std::optional<std::string>> registered_hotkey;

  // The address shown in the main window's address row.
  static constexpr std::string_view PROJECT_ADDRESS = "https://motrelle.app";

 private:
  void set_up_icons();
  void end_of_program();  // stops what still runs once the event loop has returned
  bool ended_ = false;
};
