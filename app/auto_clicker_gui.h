#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/guarded.h"
#include "app/workers.h"
#include "macro/event_log.h"
#include "macro/move_thinning.h"
#include "macro/playback_repeat.h"
#include "macro/recorded_time.h"
#include "platform/platform.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace clicker {
class ClickRun;
struct ClickTexts;
}  // namespace clicker
namespace macro {
class PlaybackRun;
}  // namespace macro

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
  // The click the texts ask for; the worker calls it with the texts it has read.
  void perform_click(const clicker::ClickTexts& texts);
  void clicking_loop(const std::shared_ptr<clicker::ClickRun>& run);
  void start_clicking();
  void stop_clicking();
  void toggle_clicking();

  // Start/stop hotkey (clicker/hotkey*.cpp, ui/hotkey_window.cpp)
  void update_keyboard_listener();
  void hotkey_settings();

  // Record & Playback window (ui/record_playback_window.cpp) and its menu bar
  // (ui/record_playback_menu.cpp).
  void record_playback();
  void create_record_playback_menu(ui::Window& window);
  // Any thread: the status line of the latest Record & Playback window shows `text`; nothing
  // happens once that window has been closed.
  void show_status(const std::string& text);

  // Recorder (macro/recorder.cpp)
  void toggle_recording();
  void start_recording();
  // `by_record_button`: the click on the Record button that stops the recording is not part of
  // it (macro/recorder.cpp).
  void stop_recording(bool by_record_button = false);
  // The Record button's command: starts a recording, or stops it without its stopping click.
  void toggle_recording_by_button();
  void on_move(int x, int y);
  void on_click(int x, int y, platform::MouseButton button, bool pressed);
  void on_wheel(int x, int y, platform::WheelAxis axis, int delta);
  // The listener's report of events it dropped, and of the buttons the system has down after them.
  void on_lost(std::uint64_t lost, platform::ButtonSet held);

  // Player and completion actions (macro/player.cpp, macro/completion_actions.cpp)
  void playback();
  // The playback thread's body, for its run.
  void replay(macro::PlaybackRun& run);
  // Clears `playing`: the playback replays the event it is waiting for, then ends as completed.
  void stop_playback();
  // The user's stop (any thread): the wait under way is cut short, the pending event is not
  // replayed, a held button is released, the status reads "Playback stopped", and neither the
  // notice nor the completion action follows, nor what a key had asked to follow it. False when
  // no playback was going.
  bool abort_playback();
  void handle_completion_action();

  // The Playback/Stop and Record/Stop keys (macro/macro_hotkeys.cpp): registered with the
  // start/stop hotkey, every time it is. On the interface thread: toggle_playback ends a
  // recording and plays it, or stops the playback that runs, or starts one;
  // toggle_recording_from_key stops a recording, or ends the playback that runs and starts
  // recording. What follows a stopped playback begins once its end steps are over; neither key
  // waits for them.
  void register_macro_hotkeys();
  void toggle_playback();
  void toggle_recording_from_key();

  // Option windows of the Record & Playback window (ui/option_windows.cpp)
  void show_speed_dialog(ui::Window& parent);
  void show_repeat_setting(ui::Window& parent);
  void show_recording_options(ui::Window& parent);
  void show_hotkeys(ui::Window& parent);
  void show_view_settings(ui::Window& parent);
  void show_other_settings(ui::Window& parent);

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
  macro::EventLog events;
  std::atomic<platform::ButtonSet> button_pressed{platform::ButtonSet{}};  // the buttons down
  app::Guarded<std::optional<double>> last_event_time;
  std::atomic<double> playback_speed{1.0};
  std::atomic<bool> record_mouse_click{true};
  std::atomic<bool> record_mouse_move{true};
  std::atomic<bool> record_mouse_wheel{true};
  std::atomic<bool> record_delay{true};
  app::Guarded<std::string> completion_action{"Idle"};
  std::atomic<bool> minimize_when_playing{false};
  std::atomic<bool> minimize_when_recording{false};
  std::atomic<bool> show_balloon_tip{true};
  std::atomic<macro::PlaybackRepeat> playback_repeat{macro::PlaybackRepeat{}};
  std::atomic<bool> stop_when_moved_by_hand{true};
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

  // Record & Playback window widgets, replaced at each opening (interface thread only).
  std::shared_ptr<ui::Window> record_playback_window;
  std::shared_ptr<ui::Button> playback_btn;
  std::shared_ptr<ui::Button> record_btn;
  std::shared_ptr<ui::Label> status_label;

  // Recorder state.
  // The pointer listener of the latest recording; none until the first recording starts.
  std::unique_ptr<platform::PointerListener> listener;
  // Start and stop take turns on `listener` under it; never held while the interface is asked.
  std::mutex recorder_mutex;
  // Held by each listener callback for its whole run and by the stop while it ends the
  // recording, so that the stop comes after the last callback that records and before any that
  // would: the recording is whole and in order when the stop returns. Never held while anything
  // else is waited for.
  std::mutex record_mutex;
  // The latest recording's own time line, which "Delay" switched off keeps free of pauses.
  app::Guarded<macro::RecordingTimeline> record_timeline;
  // The move the thinning dropped last, while nothing has been recorded after it.
  app::Guarded<std::optional<macro::ReportedMove>> last_dropped_move;
  // The events the listener of the latest recording dropped; under record_mutex.
  std::uint64_t events_lost = 0;

  // Player state.
  // Start, abort and the program's end take turns on the two fields under it.
  std::mutex playback_mutex;
  // The latest playback; one is going until its run is finished.
  std::shared_ptr<macro::PlaybackRun> playback_run;
  bool playbacks_ended = false;  // the program is ending: no playback starts any more

  // Threads that run for a while (click runs, playbacks); every one is joined by
  // end_of_program before any field goes, wherever this one is declared.
  app::Workers workers{[this] {
    if (platform.clicker) platform.clicker->prepare_thread();
  }};

  // Click run state.
  // Start, stop and a worker's own end take turns on `clicking` and `click_thread` under it.
  std::mutex run_mutex;
  // Runs replaced by a newer one whose workers may still be ending; ended quietly at the
  // program's end. Their threads belong to `workers`.
  std::vector<std::shared_ptr<clicker::ClickRun>> retired_runs;
  bool runs_ended = false;  // the program is ending: no run starts any more

  // Hotkey state.
  // The hotkey text the keyboard hooks really have, or none while no hotkey is registered.
  app::Guarded<std::optional<std::string>> registered_hotkey;

  // The address shown in the main window's address row.
  static constexpr std::string_view PROJECT_ADDRESS = "https://motrelle.app";

 private:
  void set_up_icons();
  void end_of_program() noexcept;  // ends what still runs once the event loop has returned
  bool ended_ = false;
};
