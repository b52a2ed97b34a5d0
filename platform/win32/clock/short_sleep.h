#pragma once

namespace win32 {

// Sleeps about `seconds` (well under a millisecond to a few milliseconds) as finely as this
// system can, without a round trip to another process.
void short_sleep(double seconds);

// While it lives, the calling thread runs at a raised priority: the last stretch of a wait is
// not left waiting behind the machine's other work.
class RaisedPriority {
 public:
  RaisedPriority();
  ~RaisedPriority();
  RaisedPriority(const RaisedPriority&) = delete;
  RaisedPriority& operator=(const RaisedPriority&) = delete;

 private:
  int previous_;
};

}  // namespace win32
