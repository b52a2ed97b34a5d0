#include <exception>
#include <mutex>
#include <optional>
#include <string>

#include "app/auto_clicker_gui.h"
#include "clicker/cadence.h"
#include "clicker/click_order.h"
#include "clicker/click_run.h"
#include "clicker/click_run_state.h"
#include "clicker/interval.h"
#include "clicker/rate_window.h"
#include "clicker/repeat_count.h"

// The click worker: click, count, wait, count down (as the wait ends). It reads the widgets' shared
// copies, so a busy interface thread never holds a click back; only message boxes go through that
// thread.

namespace {

using clicker::ClickRun;

using clicker::ClickTexts;

// The count step after a wait. False when the run is to end.
bool count_step(AutoClickerGUI& gui, const ClickRun& run) {
  // A newer run counts the field down itself: this run's last step must not take its clicks.
  // Under run_mutex no newer run can begin between the look and the count.
  const std::lock_guard lock(gui.run_mutex);
  if (gui.click_thread.get().get() != &run) return true;
  if (gui.repeat_mode->shared().get() != "repeat") return true;
  // In one step with the user's typing: the count goes down from the text as it is now.
  bool counted = false;
  gui.repeat_times->rewrite_text([&](const std::string& text) {
    std::optional<std::string> remaining = clicker::remaining_count(text);
    counted = remaining.has_value();
    return remaining;
  });
  return counted;
}

// A box for the worker, shown unless the program is ending or its window has gone.
void show_box(AutoClickerGUI& gui, const ClickRun& run, ui::MessageKind kind, const char* title,
              const std::string& text) {
  gui.tk.invoke([&] {
    if (!run.quiet() && gui.root->alive()) gui.tk.message_box(kind, title, text);
  });
}

void cycles(AutoClickerGUI& gui, ClickRun& run) {
  platform::Clock& clock = *gui.platform.clock;
  clicker::RateWindow rate(clock.now(), gui.MAX_CLICKS_PER_MINUTE);
  clicker::Cadence cadence;
  while (run.active()) {
    // Clicks are timed from when each begins: whatever the clicker does after its input has
    // gone out is taken up by the wait that follows.
    const double clicked_at = clock.now();
    if (!run.click_if_active([&] { gui.perform_click(); })) return;
    cadence.clicked(clicked_at);
    if (rate.count(clicked_at)) {
      if (run.active()) {
        show_box(gui, run, ui::MessageKind::Warning, "Warning",
                 "Maximum click rate exceeded. Stopping for safety.");
      }
      clicker::stop_from_worker(gui, run);
      return;
    }
    const double interval = gui.get_interval();
    // The count is taken, and the pointer read for the fail-safe, as the wait nears its end, so
    // that the next click waits for nothing but the clock (the field's repaint is out of its way
    // too).
    std::optional<bool> counted;
    const auto count = [&] {
      counted = count_step(gui, run);
      if (*counted) gui.platform.clicker->read_ahead();
    };
    if (clock.wait_and_prepare(cadence.wait_seconds(interval, clock.now()), run.stop_signal(),
                               count)) {
      cadence.waited(clock.now());
    }
    if (!counted) count();
    if (!*counted) {
      clicker::stop_from_worker(gui, run);
      return;
    }
  }
}

}  // namespace

// Any thread: reads the fields' shared copies.
double AutoClickerGUI::get_interval() {
  return clicker::interval_seconds(
      {hours_entry->shared_text().get(), mins_entry->shared_text().get(),
       secs_entry->shared_text().get(), millisecs_entry->shared_text().get()},
      MIN_INTERVAL);
}

// Any thread: reads the choices' shared copies.
void AutoClickerGUI::perform_click() {
  perform_click(ClickTexts{mouse_button->shared_text().get(), click_type->shared_text().get(),
                           cursor_mode->shared().get(), x_pos->shared_text().get(),
                           y_pos->shared_text().get()});
}

void AutoClickerGUI::perform_click(const ClickTexts& texts) {
  carry_out(clicker::click_order(texts), *platform.clicker);
}

void AutoClickerGUI::clicking_loop(const std::shared_ptr<clicker::ClickRun>& run) {
  // start_clicking has published the run before waking this thread.
  try {
    cycles(*this, *run);
  } catch (const ui::LoopEnded&) {
    // The interface has closed: the program is ending, and so does the run, silently.
  } catch (const std::exception& e) {
    // A failed click (or a failed read of the window): the user dismisses the box, then the
    // run stops. Once the window has gone there is nobody to tell.
    try {
      show_box(*this, *run, ui::MessageKind::Error, "Error",
               std::string("Click operation failed: ") + e.what());
    } catch (const ui::LoopEnded&) {
    }
    clicker::stop_from_worker(*this, *run);
  }
  run->mark_finished();
  tk.wake();
}
