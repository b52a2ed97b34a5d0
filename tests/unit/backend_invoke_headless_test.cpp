#include <thread>

#include "platform/headless/headless_backend.h"
#include "tests/contract/backend_invoke_contract.h"

namespace {

struct HeadlessDriver {
  ui::Backend& backend() { return tk; }
  void until_a_call_waits() {
    while (tk.queued_invokes() == 0) std::this_thread::yield();
  }
  headless::HeadlessBackend tk;
};

}  // namespace

namespace contract {
INSTANTIATE_TYPED_TEST_SUITE_P(Headless, BackendInvoke, HeadlessDriver);
}  // namespace contract
