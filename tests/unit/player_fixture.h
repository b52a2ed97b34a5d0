#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "macro/playback_run.h"
#include "macro/recorded_event.h"

// The application with its Record & Playback window open and a recording filled in directly;
// the test's thread serves the playback thread's requests while it pumps.
class PlayerTest : public AppTest {
 public:
  using Action = headless::HeadlessPointer::Action;
  using Event = macro::RecordedEvent;
  struct SpeedChange {
    double at;  // seconds into the playback
    double speed;
  };
  // One pointer action and when it was sent, in seconds into the playback: "0.250 press left".
  using Timed = std::string;
  // "0.250": seconds into the playback as play_on_the_clock writes them.
  static std::string seconds_text(double seconds);

 protected:
  void SetUp() override {
    AppTest::SetUp();
    open_window();
  }
  void open_window() { ASSERT_TRUE(hp.toolkit.click(*app->record_playback_button)); }
  void record(std::initializer_list<Event> list) {
    for (const Event& e : list) app->events.append(e);
  }
  void press_playback() { ASSERT_TRUE(hp.toolkit.click(*app->playback_btn)); }
  // Serves the playback until its thread has ended; false if it goes on for seconds.
  bool until_finished() {
    return hp.toolkit.pump_until(
        [&] { return app->playback_run && app->playback_run->finished(); });
  }
  // Serves the playback until it is in its n-th wait (counting from 1).
  bool until_wait(std::size_t n) {
    return hp.toolkit.pump_until(
        [&] { return hp.clock.waits().size() == n && hp.clock.waiters() == 1; });
  }
  std::string status() const { return app->status_label->text(); }
  std::vector<std::string> box_texts() const {
    std::vector<std::string> texts;
    for (const auto& box : hp.toolkit.boxes()) texts.push_back(box.title + ": " + box.text);
    return texts;
  }
  std::vector<ui::WindowOp> root_ops() const {
    std::vector<ui::WindowOp> ops;
    for (const auto& [id, op] : hp.toolkit.ops()) {
      if (id == app->root->id() && (op == ui::WindowOp::Iconify || op == ui::WindowOp::Deiconify))
        ops.push_back(op);
    }
    return ops;
  }

  // Plays the recording with the clock moving only as far as each wait of the player asks, the
  // speed set through set_playback_speed at each change's time and the user's stop at `stop_at`
  // (which a playback repeated until stopped needs to end). Returns every pointer action sent.
  std::vector<Timed> play_on_the_clock(const std::vector<SpeedChange>& changes,
                                       std::optional<double> stop_at = std::nullopt);

  static constexpr const char* NOTICE = "Playback Complete: The automation sequence has finished.";
};
