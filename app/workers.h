#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace app {

// The threads the program starts for a while: click runs and playbacks. Each is joined, never
// detached: once it has returned (at the next start) or at the program's end. A worker holds
// no handle of its own thread, so none has to let go of itself.
class Workers {
 public:
  Workers() = default;
  ~Workers();  // joins every worker
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Runs fn on a new thread. Throws std::system_error when no thread can be made; then nothing
  // has started.
  void start(std::function<void()> fn);
  // Waits for every worker to return and joins it. Never from a worker itself.
  void join_all();
  // How many workers have not returned yet.
  int running() const;

 private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  void join_returned();  // under mutex_

  mutable std::mutex mutex_;
  std::list<Worker> workers_;
};

}  // namespace app
