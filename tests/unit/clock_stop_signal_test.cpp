#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/fake_clock.h"
#include "tests/contract/clock_contract.h"

// The clock contract through the clock whose time moves only when told, which the tests of
// runs and playbacks rely on; then what only it promises.
namespace {

struct FakeDriver {
  headless::FakeClock fake;
  platform::Clock& clock() { return fake; }
  void time_passes(bool on) { fake.set_auto_advance(on); }
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Fake, ClockContract, FakeDriver);
}  // namespace contract

namespace {

class ForeignStop : public platform::StopSignal {
 public:
  void set() override {}
  bool is_set() const override { return false; }
  void reset() override {}
};

// A wait takes only the stop signals of its own clock: any other is refused loudly, never read
// as the wrong type or guarded by the wrong lock.
TEST(ClockStopSignal, AWaitRefusesASignalItsClockDidNotMake) {
  headless::FakeClock clock;
  headless::FakeClock other_clock;
  ForeignStop foreign;
  EXPECT_THROW(clock.wait(1.0, foreign), std::logic_error);
  EXPECT_THROW(clock.wait(1.0, *other_clock.make_stop_signal()), std::logic_error);
  EXPECT_TRUE(clock.wait(1.0, *clock.make_stop_signal()));
}

}  // namespace
