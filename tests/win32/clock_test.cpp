#include <gtest/gtest.h>

#include <memory>

#include "platform/win32/clock/win32_clock.h"
#include "platform/win32/factories.h"
#include "tests/contract/clock_contract.h"

// The real clock's waits: a high-resolution waitable timer, or its fallback.
namespace {

struct Win32Driver {
  std::unique_ptr<platform::Clock> real = win32::make_clock();
  platform::Clock& clock() { return *real; }
  void time_passes(bool) {}  // it always does
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Win32, ClockContract, Win32Driver);
}  // namespace contract

// Where the timer is not high-resolution, the system timer is made fine only for the stretch
// that ends a wait; a long wait first sleeps on the system's coarse tick.
TEST(Win32ClockStretch, MakesTheSystemTimerFineOnlyForAWaitsLastStretch) {
  using win32::Win32Clock;
  constexpr double COARSE = Win32Clock::COARSE_SECONDS;
  const struct {
    double seconds;
    bool high_resolution;
    double stretch;
    bool fine;
  } cases[] = {
      {0.03, true, 0.03, false},
      {3600.0, true, 3600.0, false},
      {7200.0, true, 3600.0, false},
      {0.03, false, 0.03, true},
      {COARSE, false, COARSE, true},
      {0.1, false, 0.1 - COARSE, false},
      {3600.0, false, 3600.0 - COARSE, false},
      {7200.0, false, 3600.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, high resolution " << c.high_resolution);
    const Win32Clock::Stretch got = Win32Clock::timer_stretch(c.seconds, c.high_resolution);
    EXPECT_DOUBLE_EQ(got.seconds, c.stretch);
    EXPECT_EQ(got.fine_system_timer, c.fine);
  }
}
