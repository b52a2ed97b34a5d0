#pragma once

#include <string_view>

// A fixture with the in-memory keyboard typed on as a person would: each call returns once the
// program has handled the keys, serving the interface thread meanwhile; the test's end waits for
// the last of them before the program goes.
template <class Base>
class Typing : public Base {
 protected:
  void TearDown() override {
    settle();
    Base::TearDown();
  }
  void tap(std::string_view keys) {
    this->hp.keyboard.tap(keys);
    settle();
  }
  void press(std::string_view keys) {
    this->hp.keyboard.press(keys);
    settle();
  }
  void release(std::string_view keys) {
    this->hp.keyboard.release(keys);
    settle();
  }
  void settle() { this->hp.keyboard.settle(this->hp.toolkit); }
};
