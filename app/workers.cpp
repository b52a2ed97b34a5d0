#include "app/workers.h"

#include <algorithm>
#include <utility>

#include "ui/toolkit/assert.h"

namespace app {

Workers::~Workers() { join_all(); }

void Workers::start(std::function<void()> fn) {
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::lock_guard lock(mutex_);
  join_returned();
  std::thread thread([fn = std::move(fn), done] {
    struct MarkDone {
      std::atomic<bool>& done;
      ~MarkDone() { done.store(true); }
    } mark{*done};
    fn();
  });
  workers_.push_back({std::move(thread), std::move(done)});
}

void Workers::join_returned() {
  workers_.remove_if([](Worker& w) {
    if (!w.done->load()) return false;
    w.thread.join();
    return true;
  });
}

void Workers::join_all() {
  std::list<Worker> taken;
  {
    std::lock_guard lock(mutex_);
    taken.swap(workers_);
  }
  const auto self = std::this_thread::get_id();
  for (auto it = taken.begin(); it != taken.end();) {
    if (it->thread.get_id() == self) {
      // A worker asking for everybody's end keeps its own entry: it is returning already.
      MOTRELLE_ASSERT(!"a worker cannot wait for its own end");
      std::lock_guard lock(mutex_);
      workers_.splice(workers_.end(), taken, it++);
      continue;
    }
    it->thread.join();
    ++it;
  }
}

int Workers::running() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(workers_.begin(), workers_.end(),
                                        [](const Worker& w) { return !w.done->load(); }));
}

}  // namespace app
