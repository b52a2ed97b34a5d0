#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "clicker/click_run.h"
#include "clicker/click_run_state.h"

// Starting and stopping runs, from the interface thread (buttons) or the hotkey's thread.

namespace clicker {

namespace {

void invoke_unless_closed(AutoClickerGUI& gui, const std::function<void()>& fn) {
  try {
    gui.tk.invoke(fn);
  } catch (const ui::LoopEnded&) {
    // The interface has closed: there are no buttons left to show anything on.
  }
}

// Under run_mutex: runs whose workers are over need no quiet end at the program's end.
void drop_finished(std::vector<std::shared_ptr<ClickRun>>& runs) {
  std::erase_if(runs, [](const std::shared_ptr<ClickRun>& run) { return run->finished(); });
}

}  // namespace

void show_run_state(AutoClickerGUI& gui) {
  if (!gui.start_button->alive() || !gui.stop_button->alive()) return;
  const bool running = gui.clicking.load();
  gui.start_button->set_enabled(!running);
  gui.stop_button->set_enabled(running);
}

void stop_from_worker(AutoClickerGUI& gui, ClickRun& run) {
  {
    std::lock_guard lock(gui.run_mutex);
    run.end();
    if (gui.click_thread.get().get() == &run) gui.clicking = false;
  }
  if (run.quiet()) return;
  invoke_unless_closed(gui, [&gui] { show_run_state(gui); });
}

void end_all_runs(AutoClickerGUI& gui) {
  std::vector<std::shared_ptr<ClickRun>> runs;
  {
    std::lock_guard lock(gui.run_mutex);
    gui.runs_ended = true;
    gui.clicking = false;
    runs = gui.retired_runs;
    gui.retired_runs.clear();
    if (auto latest = gui.click_thread.get()) runs.push_back(latest);
    for (const auto& run : runs) run->end(true);
  }
  if (gui.tk.on_ui_thread()) {
    gui.tk.wait_serving_invokes([&runs] {
      return std::all_of(runs.begin(), runs.end(), [](const auto& run) { return run->finished(); });
    });
  }
  for (const auto& run : runs) run->wait_finished();
}

}  // namespace clicker

// The run is published (`clicking`, `click_thread`) before its worker is woken, so the worker
// finds itself published at once and never waits for this thread to let go of run_mutex: the
// hotkey's first click is one thread hand-over away. When the thread can't be had, the run is
// taken back before anyone could see it and the error goes to the caller. Started by the
// hotkey, the run shows on the buttons once its first click is out: the interface thread's
// repaint would compete with that click for the system (under Wine for the wine server and the
// X server: 0.3 to 0.5 ms more from the press to the click, at p50).
void AutoClickerGUI::start_clicking() {
  std::shared_ptr<clicker::ClickRun> run;
  {
    std::lock_guard lock(run_mutex);
    if (clicking || runs_ended) return;
    run = std::make_shared<clicker::ClickRun>(platform.clock->make_stop_signal());
    retired_runs.reserve(retired_runs.size() + 1);
    auto previous = click_thread.exchange(run);
    clicking = true;
    try {
      workers.start([this, run] { clicking_loop(run); });
    } catch (...) {
      clicking = false;
      click_thread.set(std::move(previous));
      throw;
    }
    if (previous) retired_runs.push_back(std::move(previous));
    clicker::drop_finished(retired_runs);
  }
  if (!tk.on_ui_thread()) run->wait_first_click();
  clicker::invoke_unless_closed(*this, [this] { clicker::show_run_state(*this); });
}

// Nothing waits for the run's worker: once end() has returned no click of the run begins, and
// what the worker may still do (a box it shows, its count step) is its own, never the next
// run's. A wait here would hold the interface thread, perhaps inside the very box the worker
// waits for (the Stop button takes clicks while a box owned by another window is up), or the
// hotkey's dispatcher, whose presses meanwhile would all act at once when it returns.
void AutoClickerGUI::stop_clicking() {
  {
    std::lock_guard lock(run_mutex);
    clicking = false;
    if (const auto run = click_thread.get()) run->end();
  }
  // A run started meanwhile (by the hotkey) keeps its buttons: show_run_state reads `clicking`.
  clicker::invoke_unless_closed(*this, [this] { clicker::show_run_state(*this); });
}

void AutoClickerGUI::toggle_clicking() {
  if (clicking) {
    stop_clicking();
  } else {
    start_clicking();
  }
}
