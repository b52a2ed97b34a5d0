#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pointer_listener.h"

namespace headless {

struct PointerEvent;

// Pointer listeners fed by a test's pointer. As with the real facility, each listener calls back
// on a dispatcher thread of its own, and stop() ends only that listener: it drops what it has
// not handed over yet and returns at once.
class HeadlessPointerListeners : public platform::PointerListenerFactory {
 public:
  HeadlessPointerListeners();
  ~HeadlessPointerListeners() override;
  HeadlessPointerListeners(const HeadlessPointerListeners&) = delete;
  HeadlessPointerListeners& operator=(const HeadlessPointerListeners&) = delete;

  std::unique_ptr<platform::PointerListener> start(platform::PointerCallbacks callbacks) override;

  // The test's pointer: each event goes to every listener listening at that moment.
  void move(int x, int y);
  void click(int x, int y, platform::MouseButton button, bool pressed);
  void wheel(int x, int y, platform::WheelAxis axis, int delta);
  // As when a listener falls behind: `lost` events were dropped here, after which the system
  // has the buttons `held` down.
  void lose(std::uint64_t lost, platform::ButtonSet held);
  // Waits until every event sent so far has been handed over or dropped. Not while held.
  void settle();
  // While held, listeners queue the events they get and call nothing back.
  void hold(bool on);
  // From now on start() fails with `reason`, as when the system won't let the program listen.
  void refuse(std::string reason);

  bool listening() const;  // some listener is listening
  int started() const;     // listeners started so far

 private:
  struct Shared;
  class Listener;
  void send(const PointerEvent& event);
  std::shared_ptr<Shared> shared_;
};

}  // namespace headless
