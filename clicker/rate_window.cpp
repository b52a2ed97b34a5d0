#include "clicker/rate_window.h"

namespace clicker {

bool RateWindow::count(double now) {
  ++clicks_;
  if (now - start_ >= WINDOW_SECONDS) {
    clicks_ = 0;
    start_ = now;
    return false;
  }
  return clicks_ >= max_clicks_;
}

}  // namespace clicker
