#include <gtest/gtest.h>

#include "clicker/cadence.h"

namespace {

TEST(Cadence, TheWaitEndsEarlyByTheTimeTheCycleTakesToClick) {
  clicker::Cadence cadence;
  cadence.clicked(10.0);
  EXPECT_NEAR(cadence.wait_seconds(0.1, 10.0002), 0.0998, 1e-9) << "counted from the click";
  // Each wait runs out, and the click follows 1 ms later: later waits leave that 1 ms out.
  double click = 10.0;
  for (int i = 0; i < 5; ++i) {
    cadence.waited(click + 0.099);
    click += 0.1;
    cadence.clicked(click);
  }
  EXPECT_NEAR(cadence.wait_seconds(0.1, click), 0.099, 1e-9);
  // One slow cycle (a busy interface) doesn't pull the next click forward: the median holds.
  cadence.waited(click + 0.099);
  click += 0.150;
  cadence.clicked(click);
  EXPECT_NEAR(cadence.wait_seconds(0.1, click), 0.099, 1e-9);
}

TEST(Cadence, NeverNegativeAndNeverMoreThanMaxLeadEarly) {
  clicker::Cadence cadence;
  cadence.clicked(0);
  EXPECT_EQ(cadence.wait_seconds(0.1, 0.5), 0) << "already late: no wait";
  for (int i = 0; i < 5; ++i) {
    cadence.waited(1.0 + i);
    cadence.clicked(1.5 + i);  // half a second from each wait's end to its click
  }
  EXPECT_NEAR(cadence.wait_seconds(2.0, 5.5), 2.0 - clicker::Cadence::MAX_LEAD, 1e-9);
  EXPECT_EQ(cadence.wait_seconds(1e300, 5.5), 1e300);
}

}  // namespace
