#pragma once

#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace win32 {

// Reads the pointer's position for threads that have never read it. Under Wine a thread's
// first GetCursorPos (when the pointer has been still for 100 ms) opens that thread's own
// connection to the X server: 17 to 60 ms, which would hold back the first click of a run. This
// reader's thread, started with start() (the fail-safe switched on) or at the first read, opens
// its connection once and answers every first read after that; the asking thread then opens its
// own with warm_up(), after its click, where its wait absorbs the time.
class PointerReader {
 public:
  PointerReader();
  ~PointerReader();
  PointerReader(const PointerReader&) = delete;
  PointerReader& operator=(const PointerReader&) = delete;

  // Starts the reader's thread ahead of the first read, so that no click waits for its start.
  void start();
  // The pointer's position, read on this thread once it has warmed up, else by the reader's.
  // False, with GetLastError's code set, when the system could not tell.
  bool position(POINT& at);
  // Makes this thread's own reads fast from now on (once per thread; later calls do nothing).
  static void warm_up();

 private:
  bool ask(POINT& at);
  void serve();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t asked_ = 0;
  std::uint64_t answered_ = 0;
  POINT answer_{};
  bool answer_ok_ = false;
  DWORD answer_error_ = 0;
  bool quit_ = false;
  std::thread thread_;  // started by the first ask()
};

}  // namespace win32
