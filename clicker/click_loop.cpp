#include <exception>
#include <string>

#include "app/auto_clicker_gui.h"
#include "clicker/cadence.h"
#include "clicker/click_order.h"
#include "clicker/click_run.h"
#include "clicker/click_run_state.h"
#include "clicker/interval.h"
#include "clicker/rate_window.h"
#include "clicker/repeat_count.h"

// The click worker: click, count, wait, count down; every widget access on the interface thread.

namespace {

using clicker::ClickRun;

clicker::ClickOrder read_click_order(AutoClickerGUI& gui) {
  std::string button, type, cursor_mode, x, y;
  gui.tk.invoke([&] {
    button = gui.mouse_button->get();
    type = gui.click_type->get();
    cursor_mode = gui.cursor_mode->get();
    x = gui.x_pos->get();
    y = gui.y_pos->get();
  });
  return clicker::click_order(button, type, cursor_mode, x, y);
}

// The count step after a wait. False when the run is to end.
bool count_down(AutoClickerGUI& gui, const ClickRun& run) {
  bool go_on = true;
  gui.tk.invoke([&] {
    // A newer run counts the field down itself: this run's last step must not take its clicks.
    if (gui.click_thread.get().get() != &run) return;
    if (gui.repeat_mode->get() != "repeat") return;
    const auto remaining = clicker::remaining_count(gui.repeat_times->get());
    if (remaining) {
      gui.repeat_times->set_text(*remaining);
    } else {
      go_on = false;
    }
  });
  return go_on;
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
    const clicker::ClickOrder order = read_click_order(gui);
    if (!run.click_if_active([&] { carry_out(order, *gui.platform.clicker); })) return;
    const double clicked_at = clock.now();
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
    if (clock.wait(cadence.wait_seconds(interval, clock.now()), run.stop_signal())) {
      cadence.waited(clock.now());
    }
    if (!count_down(gui, run)) {
      clicker::stop_from_worker(gui, run);
      return;
    }
  }
}

}  // namespace

double AutoClickerGUI::get_interval() {
  std::string hours, minutes, seconds, milliseconds;
  tk.invoke([&] {
    hours = hours_entry->get();
    minutes = mins_entry->get();
    seconds = secs_entry->get();
    milliseconds = millisecs_entry->get();
  });
  return clicker::interval_seconds({hours, minutes, seconds, milliseconds}, MIN_INTERVAL);
}

void AutoClickerGUI::perform_click() { carry_out(read_click_order(*this), *platform.clicker); }

void AutoClickerGUI::clicking_loop(const std::shared_ptr<clicker::ClickRun>& run) {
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
