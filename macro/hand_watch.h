#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "macro/hand_move.h"
#include "platform/clock.h"
#include "platform/pointer_listener.h"
#include "platform/screen_geometry.h"

namespace macro {

// Listens to the pointer for one playback and calls `on_hand` once, on the listener's thread,
// when the user's hand takes the mouse back (macro/hand_move.h). It listens from construction to
// destruction, and only then: the destructor stops the listener and waits for its thread.
class HandWatch {
 public:
  struct Setting {
    int tolerance = 1;                           // pixels (hand_tolerance)
    std::optional<platform::ScreenPoint> start;  // the pointer's place before the first move
  };
  // Throws what the listener factory throws when the system won't let the program listen.
  HandWatch(platform::PointerListenerFactory& listeners, platform::Clock& clock, Setting setting,
            std::function<void()> on_hand);
  ~HandWatch();
  HandWatch(const HandWatch&) = delete;
  HandWatch& operator=(const HandWatch&) = delete;

  // The playback's thread, right after each move: the playback has put the pointer at `at`.
  void placed(platform::ScreenPoint at);

 private:
  void judge(const ForeignInput& input);

  platform::Clock& clock_;
  const int tolerance_;
  const std::function<void()> on_hand_;
  std::mutex mutex_;  // over the two below
  PointerTrail trail_;
  bool stopped_ = false;
  std::unique_ptr<platform::PointerListener> listener_;  // last: it goes first
};

}  // namespace macro
