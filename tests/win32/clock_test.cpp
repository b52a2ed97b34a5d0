#include <gtest/gtest.h>

#include <memory>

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
