#include "macro/recorder.h"

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "macro/main_window_minimized.h"
#include "macro/move_thinning.h"
#include "macro/recorded_time.h"

// Recording of pointer activity into `events`, from a press of Record until the next one.
// Start and stop run on the interface thread only: the Record button, and the Record and
// Playback keys, whose commands the hook facility hands to the interface thread. The listener's
// callbacks run on its own thread beside them, and record_mutex puts the stop between two of
// them. Only the widgets of the latest Record & Playback window are changed, while it is open.
namespace {

constexpr const char* RECORDING_TEXT = "Recording... Press the button again to stop";

void show_record_button(AutoClickerGUI& app, const std::string& text) {
  app.tk.invoke([&] {
    if (app.record_btn && app.record_btn->alive()) app.record_btn->set_text(text);
  });
}

// The listener of a stopped recording may still be finishing its last callback. It is joined
// before a new recording resets the state, so nothing of it can land in the new recording.
void drop_listener(AutoClickerGUI& app) {
  std::unique_ptr<platform::PointerListener> previous;
  {
    std::lock_guard lock(app.recorder_mutex);
    previous = std::move(app.listener);
  }
  previous.reset();
}

std::unique_ptr<platform::PointerListener> start_listener(AutoClickerGUI& app) {
  return app.platform.pointer_listeners->start(
      {.on_move = [&app](int x, int y) { app.on_move(x, y); },
       .on_click = [&app](int x, int y, platform::MouseButton button,
                          bool pressed) { app.on_click(x, y, button, pressed); },
       .on_wheel = [&app](int x, int y, platform::WheelAxis axis,
                          int delta) { app.on_wheel(x, y, axis, delta); },
       .on_lost = [&app](std::uint64_t lost,
                         platform::ButtonSet held) { app.on_lost(lost, held); }});
}

// The time the event handled at `now` is stored with: its clock reading, or with "Delay" off,
// 10 ms after the event before it. On the listener's thread, one event after the other.
double stored_time(AutoClickerGUI& app, double now) {
  macro::RecordingTimeline timeline = app.record_timeline.get();
  const double time = macro::stored_time(timeline, now, app.record_delay);
  app.record_timeline.set(timeline);
  return time;
}

// The last move the thinning dropped, when nothing was recorded after it: the pointer's final
// place, recorded at the recording's end. Under record_mutex, as the callbacks are.
void record_last_dropped_move(AutoClickerGUI& app) {
  const auto move = app.last_dropped_move.exchange(std::nullopt);
  if (!move) return;
  app.events.append(macro::RecordedEvent::move(move->x, move->y, stored_time(app, move->now),
                                               move->button_pressed));
}

// The buttons down in `recorded` that the system has up in `held`, in their usual order.
std::vector<platform::MouseButton> lost_releases(platform::ButtonSet recorded,
                                                 platform::ButtonSet held) {
  std::vector<platform::MouseButton> released;
  for (const platform::MouseButton button : platform::MOUSE_BUTTONS) {
    if (recorded.has(button) && !held.has(button)) released.push_back(button);
  }
  return released;
}

// Where the press of the click on the Record button that stops the recording lies: on that
// button, as the pointer is when its command runs, so less than the button's size away from
// the pointer. Nothing when the pointer's place is unknown. On the interface thread.
struct StoppingPress {
  platform::ScreenPoint pointer;
  int reach_x = 0;
  int reach_y = 0;
  bool could_be(const macro::RecordedEvent& e) const {
    return e.type == macro::EventKind::Click && e.pressed &&
           e.button == platform::MouseButton::Left && std::abs(e.x - pointer.x) < reach_x &&
           std::abs(e.y - pointer.y) < reach_y;
  }
};

std::optional<StoppingPress> stopping_press(AutoClickerGUI& app) {
  const auto pointer = app.platform.pointer->position();
  if (!pointer || !app.record_btn || !app.record_btn->alive()) return std::nullopt;
  const int dpi = app.platform.pointer->dpi_at(*pointer);
  const ui::Rect button = app.record_btn->rect();
  return StoppingPress{*pointer, button.w * dpi / 96, button.h * dpi / 96};
}

// The stopping click, when the listener has delivered its press: the last press recorded, on
// the Record button, followed by nothing but moves and perhaps its release. What is still
// queued is dropped by the stop. Dropped with all after it, so that the replay never clicks
// Record, which would start a new recording in its place.
void drop_stopping_click(macro::EventLog& events, const StoppingPress& press) {
  events.drop_tail([&](const macro::RecordedEvent& e) { return press.could_be(e); },
                   [](const macro::RecordedEvent& e) {
                     return e.type == macro::EventKind::Move ||
                            (e.type == macro::EventKind::Click && !e.pressed &&
                             e.button == platform::MouseButton::Left);
                   });
}

// "Recording stopped", and how many events the listener dropped when it did.
std::string stopped_text(std::uint64_t lost) {
  std::string text = "Recording stopped";
  if (lost == 0) return text;
  return text + " (" + std::to_string(lost) + (lost == 1 ? " event lost)" : " events lost)");
}

}  // namespace

void AutoClickerGUI::toggle_recording() {
  if (recording) {
    stop_recording();
  } else {
    start_recording();
  }
}

void AutoClickerGUI::toggle_recording_by_button() {
  if (recording) {
    stop_recording(true);
  } else {
    start_recording();
  }
}

void AutoClickerGUI::start_recording() {
  drop_listener(*this);
  recording = true;
  events.clear();
  button_pressed = platform::ButtonSet{};
  last_event_time.set(std::nullopt);
  last_dropped_move.set(std::nullopt);
  record_timeline.set({});
  events_lost = 0;
  show_record_button(*this, "⬛");
  show_status(RECORDING_TEXT);
  if (minimize_when_recording) macro::set_main_window_minimized(*this, true);
  try {
    auto started = start_listener(*this);
    std::lock_guard lock(recorder_mutex);
    listener = std::move(started);
    // Start and stop take turns on this thread, so the recording is still on here; were it not,
    // its listener would stop at once.
    if (!recording) listener->stop();
  } catch (const std::exception& e) {
    // Recording goes on, so that the next press of Record ends it as usual, but says why it
    // sees nothing.
    show_status(std::string(RECORDING_TEXT) + " (pointer capture failed: " + e.what() + ")");
  }
}

void AutoClickerGUI::stop_recording(bool by_record_button) {
  const auto press = by_record_button ? stopping_press(*this) : std::nullopt;
  std::uint64_t lost = 0;
  {
    // A callback under way finishes first; those after it find the recording ended.
    std::lock_guard lock(record_mutex);
    if (!recording.exchange(false)) return;
    record_last_dropped_move(*this);
    if (press) drop_stopping_click(events, *press);
    lost = events_lost;
  }
  show_record_button(*this, "⬤");
  show_status(stopped_text(lost));
  {
    std::lock_guard lock(recorder_mutex);
    if (listener) listener->stop();
  }
  if (minimize_when_recording) macro::set_main_window_minimized(*this, false);
}

void AutoClickerGUI::on_move(int x, int y) {
  std::lock_guard lock(record_mutex);
  if (!recording || !record_mouse_move) return;
  const double now = platform.clock->now();
  if (!macro::move_is_kept(last_event_time.get(), now)) {
    last_dropped_move.set(macro::ReportedMove{x, y, now, button_pressed});
    return;
  }
  // Forgotten before the record goes in, so that the end never appends it after a later one.
  last_dropped_move.set(std::nullopt);
  events.append(macro::RecordedEvent::move(x, y, stored_time(*this, now), button_pressed));
  last_event_time.set(now);
}

// Every button alike; the moves recorded after it carry the buttons that are down.
void AutoClickerGUI::on_click(int x, int y, platform::MouseButton button, bool pressed) {
  std::lock_guard lock(record_mutex);
  if (!recording || !record_mouse_click) return;
  const double now = platform.clock->now();
  const platform::ButtonSet down = button_pressed.load();
  button_pressed = pressed ? down.with(button) : down.without(button);
  last_dropped_move.set(std::nullopt);  // the click record holds the pointer's place
  events.append(macro::RecordedEvent::click(x, y, stored_time(*this, now), pressed, button));
}

// Every turn as reported, never thinned: each one scrolls.
void AutoClickerGUI::on_wheel(int x, int y, platform::WheelAxis axis, int delta) {
  std::lock_guard lock(record_mutex);
  if (!recording || !record_mouse_wheel) return;
  const double now = platform.clock->now();
  last_dropped_move.set(std::nullopt);  // the wheel record holds the pointer's place
  events.append(macro::RecordedEvent::wheel(x, y, stored_time(*this, now), axis, delta));
}

// Counted for the status at the stop. A button the recording holds that the system has up was
// released among the lost events: its release is recorded where the pointer was last known, so
// that the moves after it carry no button and the replay drags nothing on. Lost presses are
// not made up: a press where the user never pressed would click there.
void AutoClickerGUI::on_lost(std::uint64_t lost, platform::ButtonSet held) {
  std::lock_guard lock(record_mutex);
  if (!recording) return;
  events_lost += lost;
  const std::vector<platform::MouseButton> released = lost_releases(button_pressed.load(), held);
  if (!record_mouse_click || released.empty()) return;
  record_last_dropped_move(*this);
  const auto place = events.last();
  const double now = platform.clock->now();
  for (const platform::MouseButton button : released) {
    events.append(macro::RecordedEvent::click(place ? place->x : 0, place ? place->y : 0,
                                              stored_time(*this, now), false, button));
    button_pressed = button_pressed.load().without(button);
  }
}

namespace macro {

void end_recording(AutoClickerGUI& app) {
  app.recording = false;
  drop_listener(app);
}

}  // namespace macro
