#include "app/workers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/deadline.h"

// The program's worker threads: the thread kept ready takes the next piece of work, a piece
// given while another runs gets a thread of its own, and every thread is joined at the end.
namespace {

using namespace std::chrono_literals;

std::thread::id run_and_wait(app::Workers& workers) {
  std::promise<std::thread::id> ran;
  auto id = ran.get_future();
  workers.start([&ran] { ran.set_value(std::this_thread::get_id()); });
  const test_support::Deadline deadline("a piece of work given to a worker to run");
  return id.get();
}

TEST(Workers, ThreadKeptReadyTakesEachPieceOfWorkInTurn) {
  app::Workers workers;
  const std::thread::id first = run_and_wait(workers);
  {
    const test_support::Deadline deadline("the worker to return after its work");
    while (workers.running() > 0) std::this_thread::yield();
  }
  EXPECT_EQ(run_and_wait(workers), first) << "a returned worker's thread was not kept ready";
  EXPECT_NE(first, std::this_thread::get_id());
}

TEST(Workers, WorkGivenWhileAnotherRunsHasAThreadOfItsOwnAndJoinAllWaitsForBoth) {
  app::Workers workers;
  const test_support::Deadline deadline("two pieces of work to start, and join_all to end them");
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> returned = 0;
  std::promise<std::thread::id> first_id, second_id;
  workers.start([&] {
    first_id.set_value(std::this_thread::get_id());
    released.wait();
    ++returned;
  });
  workers.start([&] {
    second_id.set_value(std::this_thread::get_id());
    released.wait();
    ++returned;
  });
  EXPECT_NE(first_id.get_future().get(), second_id.get_future().get());
  EXPECT_EQ(workers.running(), 2);
  std::thread releaser([&] {
    std::this_thread::sleep_for(20ms);
    release.set_value();
  });
  workers.join_all();
  releaser.join();
  EXPECT_EQ(returned.load(), 2);
  EXPECT_EQ(workers.running(), 0);

  // After the end of everything, work still gets a thread.
  EXPECT_NE(run_and_wait(workers), std::this_thread::get_id());
}

// The thread kept ready prepares itself before any work is given, so its first piece of work
// finds it prepared; a thread made for work prepares itself before taking it up.
TEST(Workers, EachThreadPreparesItselfBeforeItsWork) {
  std::mutex mutex;
  std::vector<std::thread::id> prepared;
  std::promise<void> first_prepared;
  app::Workers workers([&] {
    const std::lock_guard lock(mutex);
    prepared.push_back(std::this_thread::get_id());
    if (prepared.size() == 1) first_prepared.set_value();
  });
  const test_support::Deadline deadline("the threads to prepare, run their work and be joined");
  first_prepared.get_future().wait();  // with no work given yet

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const auto prepared_before = [&] {
    const std::lock_guard lock(mutex);
    return std::find(prepared.begin(), prepared.end(), std::this_thread::get_id()) !=
           prepared.end();
  };
  std::promise<bool> first, second;
  workers.start([&] {
    first.set_value(prepared_before());
    released.wait();
  });
  workers.start([&] { second.set_value(prepared_before()); });
  EXPECT_TRUE(first.get_future().get()) << "the thread kept ready did its work unprepared";
  EXPECT_TRUE(second.get_future().get()) << "a thread made for work did it unprepared";
  release.set_value();
  workers.join_all();
  EXPECT_EQ(prepared.size(), 2U);
}

}  // namespace
