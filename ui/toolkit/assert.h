#pragma once

#include <cstdio>
#include <cstdlib>

// MOTRELLE_ASSERT(condition): in debug builds, a broken invariant prints where it broke and
// aborts at once, so the fault shows where it happens rather than as a later crash.
namespace ui {

[[noreturn]] inline void assertion_failed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace ui

#ifndef NDEBUG
#define MOTRELLE_ASSERT(condition) \
  ((condition) ? static_cast<void>(0) : ::ui::assertion_failed(#condition, __FILE__, __LINE__))
#else
#define MOTRELLE_ASSERT(condition) static_cast<void>(0)
#endif
