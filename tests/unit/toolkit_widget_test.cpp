#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "tests/support/deadline.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace {

// Records what the model tells its backend.
class RecordingBackend : public headless::HeadlessBackend {
 public:
  void update(ui::Widget& widget, ui::Change what) override {
    updates.emplace_back(widget.id(), what);
  }
  void detach(ui::Widget& widget) override {
    detached.push_back(widget.id());
    HeadlessBackend::detach(widget);
  }
  void placed(ui::Window&) override { ++layouts; }
  int count(const ui::Widget& widget, ui::Change what) const {
    int n = 0;
    for (const auto& [id, change] : updates) n += id == widget.id() && change == what;
    return n;
  }
  std::vector<std::pair<std::uint64_t, ui::Change>> updates;
  std::vector<std::uint64_t> detached;
  int layouts = 0;
};

class Toolkit : public ::testing::Test {
 protected:
  RecordingBackend tk;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(tk, "Main");
};

TEST_F(Toolkit, HandlesOfDestroyedWidgetsThrowAndChildrenGoFirst) {
  auto panel = ui::Frame::create(*root, ui::FrameStyle::Panel);
  auto label = ui::Label::create(*panel, "text");
  auto entry = ui::Entry::create(*panel, 70, "0");
  auto button = ui::Button::create(*root, "Go", [] {});
  auto slider = ui::Slider::create(*root, 0.0, 1.0, 10, nullptr);
  auto child = ui::Window::create_child(*root, "Child");

  root->destroy();

  EXPECT_EQ(tk.detached.back(), root->id());
  const auto before = [&](const ui::Widget& a, const ui::Widget& b) {
    const auto pos = [&](const ui::Widget& w) {
      return std::find(tk.detached.begin(), tk.detached.end(), w.id()) - tk.detached.begin();
    };
    return pos(a) < pos(b);
  };
  EXPECT_TRUE(before(*label, *panel));
  EXPECT_TRUE(before(*child, *root));
  for (const ui::Widget* w : std::initializer_list<const ui::Widget*>{
           root.get(), panel.get(), label.get(), entry.get(), button.get(), child.get()}) {
    EXPECT_FALSE(w->alive());
    EXPECT_EQ(w->peer(), nullptr);
  }
  EXPECT_TRUE(root->children().empty());
  EXPECT_EQ(label->parent(), nullptr);

  const std::vector<std::function<void()>> operations{
      [&] { (void)label->text(); },
      [&] { label->set_text("new"); },
      [&] { label->set_font({}); },
      [&] { (void)entry->get(); },
      [&] { entry->set_enabled(false); },
      [&] { button->invoke(); },
      [&] { slider->set(0.5); },
      [&] { (void)slider->value(); },
      [&] { panel->pack(); },
      [&] { root->geometry(10, 10); },
      [&] { (void)root->size(); },
      [&] { root->after(std::chrono::milliseconds(1), [] {}); },
      [&] { (void)child->window(); },
      [&] { ui::Label::create(*panel, "late"); },
  };
  for (std::size_t i = 0; i < operations.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_THROW(operations[i](), ui::WidgetDestroyed);
  }
  EXPECT_NO_THROW(root->destroy());  // a second destroy is harmless
}

// A main window whose last handle goes without destroy() takes everything in it along: handles
// kept to its widgets and windows find them dead, never a parent that is gone.
TEST_F(Toolkit, AWindowDroppedWithoutDestroyLeavesNoHandleToAGoneParent) {
  auto dropped = ui::Window::create_main(tk, "Dropped");
  auto panel = ui::Frame::create(*dropped, ui::FrameStyle::Panel);
  auto label = ui::Label::create(*panel, "inside");
  auto dialog = ui::Window::create_child(*dropped, "Dialog");
  int fired = 0;
  dialog->after(std::chrono::milliseconds(10), [&] { ++fired; });
  root->transient(*dialog);
  const auto dropped_id = dropped->id();

  dropped.reset();

  for (const auto* w :
       std::initializer_list<const ui::Widget*>{panel.get(), label.get(), dialog.get()}) {
    EXPECT_FALSE(w->alive());
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_EQ(w->peer(), nullptr);
  }
  EXPECT_EQ(tk.detached.back(), dropped_id);  // after its children
  EXPECT_THROW((void)label->window(), ui::WidgetDestroyed);
  EXPECT_THROW((void)dialog->owner(), ui::WidgetDestroyed);
  EXPECT_EQ(root->transient_for(), nullptr);  // the window it stayed above is gone
  tk.advance(std::chrono::milliseconds(100));
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(tk.pending_timers(), 0U);
}

TEST_F(Toolkit, TransientTargetDestroyedReadsAsNone) {
  auto dialog = ui::Window::create_child(*root, "Dialog");
  auto other = ui::Window::create_child(*root, "Other");
  dialog->transient(*other);
  EXPECT_EQ(dialog->transient_for(), other.get());
  other->destroy();
  EXPECT_EQ(dialog->transient_for(), nullptr);
  other.reset();
  EXPECT_EQ(dialog->transient_for(), nullptr);
  EXPECT_EQ(dialog->owner(), root.get());
}

TEST_F(Toolkit, DestroyingAChildLeavesItsParentAndRelaysIt) {
  auto row = ui::Frame::create(*root, ui::FrameStyle::Plain);
  row->pack();
  auto label = ui::Label::create(*row, "gone soon");
  label->pack();
  const int layouts = tk.layouts;
  label->destroy();
  EXPECT_TRUE(row->children().empty());
  EXPECT_TRUE(row->alive());
  EXPECT_GT(tk.layouts, layouts);
}

TEST_F(Toolkit, SettersTellTheBackendOnlyOfRealChanges) {
  auto label = ui::Label::create(*root, "same");
  auto entry = ui::Entry::create(*root, 70, "0");
  tk.updates.clear();
  const int layouts = tk.layouts;

  label->set_text("same");
  label->set_font({});
  label->set_font({});
  entry->set_enabled(true);
  EXPECT_EQ(tk.count(*label, ui::Change::Text), 0);
  EXPECT_EQ(tk.count(*label, ui::Change::Style), 1);
  EXPECT_EQ(tk.count(*entry, ui::Change::Enabled), 0);

  label->set_text("longer text");
  EXPECT_EQ(tk.count(*label, ui::Change::Text), 1);
  EXPECT_EQ(tk.layouts, layouts + 2);  // the font and the text can change the label's size

  entry->set_text("typed by the program");  // an entry's text never changes its size
  EXPECT_EQ(tk.layouts, layouts + 2);
}

TEST_F(Toolkit, RadioButtonsSharingAVariableFollowIt) {
  auto mode = std::make_shared<ui::StringVar>("stopped");
  auto repeat = ui::RadioButton::create(*root, "Repeat", mode, "repeat");
  auto until = ui::RadioButton::create(*root, "Repeat until stopped", mode, "stopped");
  EXPECT_FALSE(repeat->selected());
  EXPECT_TRUE(until->selected());

  repeat->select();
  EXPECT_EQ(mode->get(), "repeat");
  EXPECT_TRUE(repeat->selected());
  EXPECT_FALSE(until->selected());
  EXPECT_EQ(tk.count(*repeat, ui::Change::Value), 1);
  EXPECT_EQ(tk.count(*until, ui::Change::Value), 1);

  repeat->select();  // already selected: nothing changes
  EXPECT_EQ(tk.count(*until, ui::Change::Value), 1);

  until->set_enabled(false);
  until->select();  // a disabled radio button can't be clicked
  EXPECT_EQ(mode->get(), "repeat");

  repeat->destroy();
  mode->set("stopped");  // the destroyed one is no longer told
  EXPECT_EQ(tk.count(*repeat, ui::Change::Value), 1);
  EXPECT_EQ(tk.count(*until, ui::Change::Value), 2);
}

TEST_F(Toolkit, CheckBoxTogglesItsVariable) {
  auto on = std::make_shared<ui::BoolVar>(true);
  auto box = ui::CheckBox::create(*root, "Mouse click", on);
  box->toggle();
  EXPECT_FALSE(on->get());
  EXPECT_FALSE(box->checked());
  on->set(true);
  EXPECT_TRUE(box->checked());
  EXPECT_EQ(tk.count(*box, ui::Change::Value), 2);
}

TEST_F(Toolkit, SliderSnapsToItsStepsAndStaysInRange) {
  std::vector<double> commands;
  auto speed = ui::Slider::create(*root, 0.1, 10.0, 99, [&](double v) { commands.push_back(v); });
  struct Case {
    double asked;
    double value;
    int index;
  };
  for (const Case c : {Case{0.0, 0.1, 0}, Case{-5.0, 0.1, 0}, Case{0.1, 0.1, 0}, Case{1.04, 1.0, 9},
                       Case{1.06, 1.1, 10}, Case{9.96, 10.0, 99}, Case{10.0, 10.0, 99},
                       Case{250.0, 10.0, 99}, Case{0.5, 0.5, 4}}) {
    SCOPED_TRACE(c.asked);
    speed->set(c.asked);
    EXPECT_NEAR(speed->value(), c.value, 1e-9);
    EXPECT_EQ(speed->step_index(), c.index);
    EXPECT_GE(speed->value(), 0.1);
    EXPECT_LE(speed->value(), 10.0);
  }
  EXPECT_TRUE(commands.empty());  // set() is the program's: no command

  speed->move_to(20.0);
  speed->move_to(2.0);
  speed->move_to(2.01);  // the same step: no movement, no command
  ASSERT_EQ(commands.size(), 2U);
  EXPECT_DOUBLE_EQ(commands[0], 10.0);
  EXPECT_NEAR(commands[1], 2.0, 1e-9);
}

TEST_F(Toolkit, ButtonRunsItsCommandOnlyWhenEnabled) {
  int runs = 0;
  auto button = ui::Button::create(*root, "Start (F6)", [&] { ++runs; });
  button->invoke();
  button->set_enabled(false);
  button->invoke();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(tk.click(*button));
}

TEST_F(Toolkit, HandlerExceptionShowsOneErrorBoxAndTheLoopGoesOn) {
  auto failing = ui::Button::create(*root, "Fail", [] { throw std::runtime_error("boom"); });
  bool later_task_ran = false;
  std::thread user([&] {
    tk.invoke([&] { tk.click(*failing); });
    tk.invoke([&] { later_task_ran = true; });
    tk.invoke([&] { tk.quit_loop(); });
  });
  {
    const test_support::Deadline deadline(
        "the loop to go on after a handler's error and quit when asked");
    tk.run_loop();
    user.join();
  }

  EXPECT_TRUE(later_task_ran);
  const auto boxes = tk.boxes();
  ASSERT_EQ(boxes.size(), 1U);
  EXPECT_EQ(boxes[0].kind, ui::MessageKind::Error);
  EXPECT_EQ(boxes[0].title, "Error");
  EXPECT_EQ(boxes[0].text, "boom");
}

TEST(Color, ParsesHexAndNamedColours) {
  EXPECT_EQ(ui::color("#3B8ED0"), (ui::Color{0x3B, 0x8E, 0xD0}));
  EXPECT_EQ(ui::color("#ebebeb"), (ui::Color{0xEB, 0xEB, 0xEB}));
  EXPECT_EQ(ui::color("blue"), (ui::Color{0, 0, 0xFF}));
  EXPECT_EQ(ui::color("red"), (ui::Color{0xFF, 0, 0}));
  EXPECT_EQ(ui::color("darkred"), (ui::Color{0x8B, 0, 0}));
  EXPECT_EQ(ui::color("white"), (ui::Color{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(ui::color("black"), (ui::Color{0, 0, 0}));
  for (const char* bad : {"", "#12345", "#1234567", "#GG0000", "Blue", "123456", "green"}) {
    EXPECT_THROW(ui::color(bad), std::invalid_argument) << bad;
  }
}

}  // namespace
