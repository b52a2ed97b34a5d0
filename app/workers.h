#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <thread>

#include "platform/hand_over.h"

namespace app {

// The threads the program runs work on for a while: click runs and playbacks. Each piece of
// work has a thread to itself while it runs. A thread whose work has returned waits, parked,
// for the next piece (one such thread at most, and one is made ready at the start), because a
// new thread can take milliseconds to begin running, which would hold back a run's first click.
// Every thread is joined, never detached: once it has left (at the next start) or at
// join_all and the end of the object.
class Workers {
 public:
  // Makes the first parked thread. Each thread calls `prepare` (when given) as it starts, before
  // it takes up any work.
  explicit Workers(std::function<void()> prepare = nullptr);
  ~Workers();  // joins every thread
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs fn on a thread of its own: the parked one, or a new one. Throws std::system_error
  // when there is no parked thread and none can be made; then nothing has started.
  void start(std::function<void()> fn);
  // Waits for every piece of work to return and joins every thread. Never from a worker.
  void join_all();
  // How many pieces of work have not returned yet.
  int running() const;

 private:
  struct Slot {
    std::thread thread;
    std::function<void()> fn;  // given, not yet taken up by the thread
    bool busy = false;         // work given and not yet returned
    bool left = false;         // the thread is returning and can be joined
  };
  void serve(Slot& slot);  // a thread's whole life
  void add_slot(std::function<void()> fn);
  void join_left();  // under mutex_
  bool parked_other_than(const Slot& slot) const;

  const std::function<void()> prepare_;
  mutable platform::HandOverMutex mutex_;
  platform::HandOverCondition changed_;
  std::list<Slot> slots_;  // a list: a thread keeps its slot's address while others come and go
  bool ending_ = false;    // during join_all: threads leave once their work returns
};

}  // namespace app
