#include "app/workers.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "ui/toolkit/assert.h"

namespace app {

Workers::Workers(std::function<void()> prepare) : prepare_(std::move(prepare)) {
  try {
    const std::lock_guard lock(mutex_);
    add_slot(nullptr);
  } catch (const std::system_error&) {
    // No thread ahead of need: the first start makes its own.
  }
}

Workers::~Workers() { join_all(); }

void Workers::start(std::function<void()> fn) {
  {
    const std::lock_guard lock(mutex_);
    join_left();
    const auto parked = std::find_if(slots_.begin(), slots_.end(),
                                     [](const Slot& s) { return !s.busy && !s.left; });
    if (parked == slots_.end()) {
      add_slot(std::move(fn));
      return;
    }
    parked->fn = std::move(fn);
    parked->busy = true;
  }
  changed_.notify_all();
}

// Under mutex_. A slot made with work is busy from the start; one without is parked.
void Workers::add_slot(std::function<void()> fn) {
  Slot& slot = slots_.emplace_back();
  slot.busy = static_cast<bool>(fn);
  slot.fn = std::move(fn);
  try {
    slot.thread = std::thread([this, &slot] { serve(slot); });
  } catch (...) {
    slots_.pop_back();
    throw;
  }
}

void Workers::serve(Slot& slot) {
  if (prepare_) prepare_();
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return slot.fn || (ending_ && !slot.busy); });
    if (!slot.fn) break;
    std::function<void()> fn = std::exchange(slot.fn, nullptr);
    lock.unlock();
    fn();
    fn = nullptr;  // what the work holds goes before the work counts as returned
    lock.lock();
    slot.busy = false;
    changed_.notify_all();
    if (ending_ || parked_other_than(slot)) break;
  }
  slot.left = true;
}

bool Workers::parked_other_than(const Slot& slot) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [&](const Slot& s) { return &s != &slot && !s.busy && !s.left; });
}

void Workers::join_left() {
  slots_.remove_if([](Slot& s) {
    if (!s.left) return false;
    s.thread.join();  // it has only its return left to make
    return true;
  });
}

void Workers::join_all() {
  std::list<Slot> taken;
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
    taken.splice(taken.end(), slots_);  // the nodes, and so the threads' slots, stay put
  }
  changed_.notify_all();
  const auto self = std::this_thread::get_id();
  for (auto it = taken.begin(); it != taken.end();) {
    if (it->thread.get_id() == self) {
      // A worker asking for everybody's end keeps its own slot: it is returning already.
      MOTRELLE_ASSERT(!"a worker cannot wait for its own end");
      const std::lock_guard lock(mutex_);
      slots_.splice(slots_.end(), taken, it++);
      continue;
    }
    it->thread.join();
    ++it;
  }
  const std::lock_guard lock(mutex_);
  ending_ = false;
}

int Workers::running() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; }));
}

}  // namespace app
