#include "app/run_state.h"

#include <utility>

namespace app {

RunState::RunState(std::unique_ptr<platform::StopSignal> stop) : stop_(std::move(stop)) {}

}  // namespace app
