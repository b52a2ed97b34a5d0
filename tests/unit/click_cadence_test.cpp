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
    EXPECT_NEAR(cadence.wait_seconds(0.1, click), 0.099, 1e-9);
  }
  // One slow cycle (a busy interface) doesn't pull the lead forward: the median holds, and the
  // next click stays on its due time.
  cadence.waited(click + 0.099);
  click += 0.150;
  cadence.clicked(click);
  EXPECT_NEAR(cadence.wait_seconds(0.1, click), 0.049, 1e-9);
}

TEST(Cadence, NeverNegativeAndNeverMoreThanMaxLeadEarly) {
  clicker::Cadence cadence;
  cadence.clicked(0);
  EXPECT_EQ(cadence.wait_seconds(0.1, 0.05), 0.05);
  EXPECT_EQ(cadence.wait_seconds(0.1, 0.5), 0) << "already late: no wait";
  for (int i = 0; i < 5; ++i) {
    cadence.waited(1.0 + i);
    cadence.clicked(1.5 + i);  // half a second from each wait's end to its click
  }
  EXPECT_NEAR(cadence.wait_seconds(2.0, 5.5), 2.0 - clicker::Cadence::MAX_LEAD, 1e-9);
  EXPECT_EQ(cadence.wait_seconds(1e300, 5.5), 1e300);
}

// Clicks timed from one anchor: every wait ends late by the same overrun and every click comes
// a little after its wait, yet over 300 clicks the mean period is the interval; timed from each
// click instead, each period would be the interval plus the overrun.
TEST(Cadence, LatenessDoesNotAddUpOverARun) {
  struct Case {
    double interval, overrun, to_click;  // seconds
  };
  const Case cases[] = {{0.1, 0.0003, 0.0001}, {0.1, 0.002, 0.004}, {0.25, 0.0, 0.0}};
  for (const Case& c : cases) {
    clicker::Cadence cadence;
    const double first = 1000.0;
    double click = first;
    for (int i = 0; i < 300; ++i) {
      cadence.clicked(click);
      const double wait_end =
          click + 0.0002 + cadence.wait_seconds(c.interval, click + 0.0002) + c.overrun;
      cadence.waited(wait_end);
      click = wait_end + c.to_click;
    }
    EXPECT_NEAR((click - first) / 300, c.interval, 1e-5) << c.interval << " " << c.overrun;
  }
}

// A click later than a whole interval starts the schedule again from itself, instead of the
// clicks that were missed coming in a burst; a late click short of that keeps the schedule. The
// interval is the one read for each cycle.
TEST(Cadence, AClickAWholeIntervalLateSetsTheAnchorAnew) {
  struct Case {
    const char* name;
    double late;      // past its due time, the second click
    double interval;  // read after it
    double wait;      // then, at the click
  };
  const Case cases[] = {
      {"on time", 0.0, 0.1, 0.1},
      {"late by half an interval", 0.05, 0.1, 0.05},
      {"late by more than an interval", 0.12, 0.1, 0.1},
      {"late by three", 0.3, 0.1, 0.1},
      {"the interval changed", 0.0, 0.5, 0.5},
      {"late, the interval changed", 0.05, 1.0, 0.95},
  };
  for (const Case& c : cases) {
    clicker::Cadence cadence;
    cadence.clicked(10.0);
    ASSERT_NEAR(cadence.wait_seconds(0.1, 10.0), 0.1, 1e-9);
    cadence.clicked(10.1 + c.late);
    EXPECT_NEAR(cadence.wait_seconds(c.interval, 10.1 + c.late), c.wait, 1e-9) << c.name;
  }
}

}  // namespace
