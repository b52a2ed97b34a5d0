#pragma once
// The steps of the click cadence benchmark, on the interface thread one after another: our runs,
// the peers' turns at the receiver, ours beside the floor, two floors, and the stops.
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/auto_clicker_gui.h"
#include "bench/figures.h"
#include "bench/win32/script.h"
#include "bench/win32/timed_click_platform.h"
#include "clicker/click_run.h"

namespace bench::cadence {

// A run stops itself at 600 clicks within one counting window: longer series are made of runs
// of at most this many clicks, one after another.
constexpr int CLICKS_PER_RUN = 500;

inline void append(std::vector<double>& to, const std::vector<double>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// Our runs in one repeat mode ("Repeat" writes the count field in every cycle), their figures
// gathered over the runs.
struct Run {
  const char* mode;
  const char* name;                    // of the series, in the sample files
  const char* title;                   // of the series, in the printed figures
  bool right = false;                  // clicks the right button, not the left
  std::vector<double> sent, received;  // periods (ms): our SendInput returning, the receiver's
  std::vector<double> overrun, wait_to_click, send_call;
  double worker_cpu_ms = 0;     // the click worker's CPU from each run's first click to its last
  long long worker_cycles = 0;  // the cycles that covers
};

inline bool idle(AutoClickerGUI& gui) {
  const auto run = gui.click_thread.get();
  return !gui.clicking && run && run->finished();
}

// One run's figures, taken once it has ended.
inline void gather(Run& r, int batch) {
  const std::vector<double> clicks_sent = sent.take();
  append(r.sent, bench::periods(clicks_sent));
  append(r.overrun, overruns.take());
  const std::vector<double> ends = wait_ends.take();
  for (std::size_t k = 0; k < ends.size() && k + 1 < clicks_sent.size(); ++k) {
    r.wait_to_click.push_back(clicks_sent[k + 1] - ends[k]);  // wait k ends, click k + 1
  }
  append(r.send_call, in_send.take());
  append(r.received, bench::periods((r.right ? received_right : received).take()));
  const std::vector<double> costs = worker_costs.take();
  if (costs.size() == 2) {
    r.worker_cpu_ms += costs[1] - costs[0];
    r.worker_cycles += batch - 1;
  }
}

inline void add_run_steps(bench::Script& script, AutoClickerGUI& gui, Run& r, int clicks) {
  for (int done = 0; done < clicks; done += CLICKS_PER_RUN) {
    const int batch = std::min(CLICKS_PER_RUN, clicks - done);
    script.then([&gui, &r, batch] {
      gui.repeat_mode->set(r.mode);
      gui.mouse_button->set(r.right ? "Right" : "Left");
      gui.repeat_times->set_text(std::to_string(batch));
      // The other button's clicks are the floor's, when it clicks beside this run.
      Times& ours = r.right ? received_right : received;
      for (Times* t : {&sent, &ours, &overruns, &wait_ends, &in_send}) t->take();
      worker_costs.take();
      run_clicks = static_cast<std::size_t>(batch);
      gui.start_clicking();
      return true;
    });
    // "Repeat until stopped" is stopped after its clicks; then the last click gets time to
    // arrive.
    script.then([&gui, batch, run_over = std::make_shared<double>(0)] {
      if (sent.size() >= static_cast<std::size_t>(batch) && gui.clicking) gui.stop_clicking();
      if (!idle(gui)) return false;
      if (*run_over == 0) *run_over = now_ms();
      return now_ms() - *run_over > 500;
    });
    script.then([&r, batch] {
      gather(r, batch);
      return true;
    });
  }
}

// Another program clicking into the receiver: click_cadence.sh starts it once this process
// prints "NAME ready".
struct Peer {
  const char* name;
  const char* what;
  std::vector<double> received;  // periods (ms)
};

inline void add_peer_steps(bench::Script& script, Peer& peer, int clicks) {
  const auto ready_at = std::make_shared<double>(0);
  script.then([&peer, ready_at] {
    received.take();
    std::printf("%s ready\n", peer.name);
    std::fflush(stdout);
    *ready_at = now_ms();
    return true;
  });
  script.then([&peer, ready_at, clicks] {
    // The clicks take clicks x 100 ms; a minute more for a slow start.
    const double allowed = clicks * 100.0 + 60'000;
    if (received.size() < static_cast<std::size_t>(clicks) && now_ms() - *ready_at < allowed) {
      return false;
    }
    Sleep(300);
    peer.received = bench::periods(received.take());
    return true;
  });
}

// The floor clicks the other button than our run (click_cadence.sh starts it on the line
// "side by side ready", or "side by side, buttons swapped, ready" when ours clicks the right
// one); our run begins 50 ms after the floor's first click, so the two alternate.
inline void add_beside_steps(bench::Script& script, AutoClickerGUI& gui, Run& beside,
                             std::vector<double>& floor_beside, int clicks) {
  Times& floor = beside.right ? received : received_right;
  const auto first_at = std::make_shared<double>(0);
  script.then([&floor, &beside] {
    floor.take();
    std::printf(beside.right ? "side by side, buttons swapped, ready\n" : "side by side ready\n");
    std::fflush(stdout);
    return true;
  });
  script.then([&floor, first_at] {
    if (floor.size() == 0) return false;
    if (*first_at == 0) *first_at = now_ms();
    return now_ms() - *first_at >= 50;
  });
  add_run_steps(script, gui, beside, clicks);
  script.then([&floor, &floor_beside, first_at, clicks] {
    // The floor's last click came about as our run's last; a minute more for a slow machine.
    if (floor.size() < static_cast<std::size_t>(clicks) &&
        now_ms() - *first_at < clicks * 100.0 + 60'000) {
      return false;
    }
    floor_beside = bench::periods(floor.take());
    return true;
  });
}

// Two floors at once, the left button's and the right's: their series, left then right.
inline void add_floor_pair_steps(bench::Script& script, std::vector<double> (&pair)[2],
                                 int clicks) {
  const auto ready_at = std::make_shared<double>(0);
  script.then([ready_at] {
    received.take();
    received_right.take();
    std::printf("floors side by side ready\n");
    std::fflush(stdout);
    *ready_at = now_ms();
    return true;
  });
  script.then([&pair, ready_at, clicks] {
    const auto n = static_cast<std::size_t>(clicks);
    if ((received.size() < n || received_right.size() < n) &&
        now_ms() - *ready_at < clicks * 100.0 + 60'000) {
      return false;
    }
    Sleep(300);
    pair[0] = bench::periods(received.take());
    pair[1] = bench::periods(received_right.take());
    return true;
  });
}

// Stops during a one-hour wait: from the Stop button's command to its return.
inline void add_stop_steps(bench::Script& script, AutoClickerGUI& gui,
                           std::vector<double>& latencies) {
  for (int i = 0; i < 10; ++i) {
    script.then([&gui] {
      gui.repeat_mode->set("stopped");
      gui.hours_entry->set_text("1");
      gui.start_clicking();
      return true;
    });
    script.then([&gui, &latencies, t = std::make_shared<double>(0)] {
      if (*t == 0) *t = now_ms();
      if (now_ms() - *t < 300) return false;  // one click, then deep into the hour's wait
      const double pressed = now_ms();
      gui.stop_clicking();
      latencies.push_back(now_ms() - pressed);
      return true;
    });
  }
}

}  // namespace bench::cadence
