#include <thread>

#include "platform/headless/headless_backend.h"
#include "tests/contract/backend_invoke_contract.h"

namespace {

struct HeadlessDriver {
  ui::Backend& backend() { return tk; }
  void until_calls_wait(std::size_t count) {
    while (tk.queued_invokes() < count) std::this_thread::yield();
  }
  headless::HeadlessBackend tk;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, BackendInvoke, HeadlessDriver);
}  // namespace contract
