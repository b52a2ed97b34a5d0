#pragma once
// The receiver window in a program of its own (bench_click_cadence_receiver.exe, beside this
// exe), as a user's clicks go to another program: its presses come back line by line through a
// pipe, each with the receiver's own time of the press.
#include <windows.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

#include "bench/win32/beside_me.h"

namespace bench {

class ReceiverProcess {
 public:
  // `on_press(button, ms)` runs on a thread of this class for each press: the button's name
  // ("left", "right", ...) and the receiver's time of it, in ms since its start.
  ReceiverProcess(RECT place, int seconds, std::function<void(const std::string&, double)> on_press)
      : on_press_(std::move(on_press)) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end_, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe");
    SetHandleInformation(read_end_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + beside_me(L"bench_click_cadence_receiver.exe") + L"\" " +
                           std::to_wstring(place.left) + L" " + std::to_wstring(place.top) + L" " +
                           std::to_wstring(place.right - place.left) + L" " +
                           std::to_wstring(place.bottom - place.top) + L" " +
                           std::to_wstring(seconds);
    const BOOL made = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                     nullptr, &startup, &process_);
    CloseHandle(write_end);
    if (!made) throw std::runtime_error("CreateProcess of the receiver");
    CloseHandle(process_.hThread);
    reader_ = std::thread([this] { read_lines(); });
    std::unique_lock lock(mutex_);
    ready_changed_.wait(lock, [this] { return ready_ || ended_; });
    if (!ready_) throw std::runtime_error("the receiver ended before it was ready");
  }

  ~ReceiverProcess() {
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, INFINITE);
    reader_.join();  // the pipe has no writer left: the read ends
    CloseHandle(read_end_);
    CloseHandle(process_.hProcess);
  }
  ReceiverProcess(const ReceiverProcess&) = delete;
  ReceiverProcess& operator=(const ReceiverProcess&) = delete;

 private:
  void read_lines() {
    std::string pending;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(read_end_, chunk, sizeof(chunk), &got, nullptr) && got > 0) {
      pending.append(chunk, got);
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        handle_line(pending.substr(0, end));
        pending.erase(0, end + 1);
      }
    }
    const std::lock_guard lock(mutex_);
    ended_ = true;
    ready_changed_.notify_all();
  }

  // "ready", or "BUTTON [double] MS".
  void handle_line(const std::string& line) {
    if (line.rfind("ready", 0) == 0) {
      const std::lock_guard lock(mutex_);
      ready_ = true;
      ready_changed_.notify_all();
      return;
    }
    std::istringstream words(line);
    std::string button, word;
    words >> button >> word;
    if (word == "double") words >> word;
    if (button == "total" || word.empty()) return;
    on_press_(button, std::stod(word));
  }

  std::function<void(const std::string&, double)> on_press_;
  HANDLE read_end_ = nullptr;
  PROCESS_INFORMATION process_{};
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable ready_changed_;
  bool ready_ = false, ended_ = false;
};

}  // namespace bench
