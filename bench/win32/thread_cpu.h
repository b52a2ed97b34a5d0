#pragma once
// The CPU time the calling thread has used so far, in ms, as the system counts it (under Wine
// in Linux's ticks of 10 ms: take it over many cycles).
#include <windows.h>

namespace bench {

inline double thread_cpu_ms() {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user);
  const auto ms = [](FILETIME t) {
    return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) /
           1e4;
  };
  return ms(kernel) + ms(user);
}

}  // namespace bench
