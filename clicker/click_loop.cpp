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

using clicker::ClickTexts;

// On the interface thread.
ClickTexts click_texts(AutoClickerGUI& gui) {
  return {gui.mouse_button->get(), gui.click_type->get(), gui.cursor_mode->get(), gui.x_pos->get(),
          gui.y_pos->get()};
}

// The count step after a wait, on the interface thread. False when the run is to end.
bool count_step(AutoClickerGUI& gui, const ClickRun& run) {
  // A newer run counts the field down itself: this run's last step must not take its clicks.
  if (gui.click_thread.get().get() != &run) return true;
  if (gui.repeat_mode->get() != "repeat") return true;
  const auto remaining = clicker::remaining_count(gui.repeat_times->get());
  if (!remaining) return false;
  gui.repeat_times->set_text(*remaining);
  return true;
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
  ClickTexts texts;
  gui.tk.invoke([&] { texts = click_texts(gui); });
  while (run.active()) {
    if (!run.click_if_active([&] { gui.perform_click(texts); })) return;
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
    // The count step and, while the run goes on, the next click's button and type: one trip to
    // the interface thread, so that the click follows the end of the wait closely.
    bool go_on = true;
    gui.tk.invoke([&] {
      go_on = count_step(gui, run);
      if (go_on && run.active()) texts = click_texts(gui);
    });
    if (!go_on) {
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

void AutoClickerGUI::perform_click() {
  ClickTexts texts;
  tk.invoke([&] { texts = click_texts(*this); });
  perform_click(texts);
}

void AutoClickerGUI::perform_click(const ClickTexts& texts) {
  carry_out(clicker::click_order(texts), *platform.clicker);
}

void AutoClickerGUI::clicking_loop(const std::shared_ptr<clicker::ClickRun>& run) {
  // start_clicking publishes the run under this lock once the thread runs: wait for that.
  { const std::lock_guard published(run_mutex); }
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
