#pragma once
// The benchmarks' command lines: `bench_NAME [COUNT] [--FLAG...]`.

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace bench {

// The count given first, or `fallback` when the first argument is not a number.
inline int count_argument(int argc, char** argv, int fallback) {
  return argc > 1 && std::isdigit(static_cast<unsigned char>(argv[1][0])) ? std::atoi(argv[1])
                                                                          : fallback;
}

// Whether `flag` ("--peers") is among the arguments.
inline bool has_flag(int argc, char** argv, const char* flag) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return true;
  }
  return false;
}

}  // namespace bench
