#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/headless/headless_backend.h"
#include "ui/toolkit/widgets.h"
#include "ui/toolkit/window.h"

namespace {

class ToolkitWindow : public ::testing::Test {
 protected:
  headless::HeadlessBackend tk;
  std::shared_ptr<ui::Window> root = ui::Window::create_main(tk, "Main");
};

TEST_F(ToolkitWindow, IconsComeFromReadableFilesAndThePhotoIsTheDefaultForLaterWindows) {
  tk.icon_files = {{"/r/icon.ico", "ico"}, {"/r/icon.png", "png"}, {"/r/bad.ico", "damaged"}};
  auto before = ui::Window::create_child(*root, "Before");
  root->iconbitmap("/r/icon.ico");
  root->iconphoto("/r/icon.png", true);
  auto after = ui::Window::create_child(*root, "After");

  EXPECT_EQ(tk.icon_of(*root), "/r/icon.ico");
  EXPECT_EQ(tk.photo_of(*root), "/r/icon.png");
  EXPECT_EQ(tk.photo_of(*after), "/r/icon.png");
  EXPECT_EQ(tk.photo_of(*before), std::nullopt);
  EXPECT_EQ(tk.icon_of(*after), std::nullopt);

  for (const char* path : {"/r/bad.ico", "/r/missing.ico", "/r/icon.png"}) {
    try {
      after->iconbitmap(path);
      ADD_FAILURE() << path;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), std::string("invalid icon file: ") + path);
    }
  }
  EXPECT_THROW(after->iconphoto("/r/icon.ico", false), std::runtime_error);
}

TEST_F(ToolkitWindow, AGrabKeepsInputFromTheOtherWindows) {
  int starts = 0;
  auto start = ui::Button::create(*root, "Start (F6)", [&] { ++starts; });
  auto dialog = ui::Window::create_child(*root, "Hotkey Setting");
  auto ok = ui::Button::create(*dialog, "OK", [] {});
  auto nested = ui::Window::create_child(*dialog, "Nested");

  dialog->grab_set();
  EXPECT_FALSE(tk.accepts_input(*start));
  EXPECT_FALSE(tk.click(*start));
  EXPECT_TRUE(tk.accepts_input(*ok));
  EXPECT_TRUE(tk.accepts_input(*nested));  // a window the grab holder owns

  dialog->grab_release();
  EXPECT_TRUE(tk.click(*start));
  dialog->grab_set();
  dialog->destroy();  // the grab goes with its window
  EXPECT_TRUE(tk.click(*start));
  EXPECT_EQ(starts, 2);

  const auto ops = tk.ops();
  ASSERT_EQ(ops.size(), 3U);
  EXPECT_EQ(ops[0], std::make_pair(dialog->id(), ui::WindowOp::GrabSet));
  EXPECT_EQ(ops[1], std::make_pair(dialog->id(), ui::WindowOp::GrabRelease));
}

TEST_F(ToolkitWindow, CloseRequestRunsTheHandlerOrDestroys) {
  auto plain = ui::Window::create_child(*root, "Plain");
  plain->request_close();
  EXPECT_FALSE(plain->alive());

  auto guarded = ui::Window::create_child(*root, "Guarded");
  guarded->protocol_close([] { throw std::runtime_error("not now"); });
  guarded->request_close();
  EXPECT_TRUE(guarded->alive());
  ASSERT_EQ(tk.boxes().size(), 1U);
  EXPECT_EQ(tk.boxes()[0].title, "Error");
}

TEST_F(ToolkitWindow, StateFocusAndFindingWidgetsByText) {
  auto panel = ui::Frame::create(*root, ui::FrameStyle::Panel);
  auto record = ui::Button::create(*panel, "Record & Playback", [] {});
  auto field = ui::Entry::create(*panel, 70, "0");
  auto dialog = ui::Window::create_child(*root, "Dialog");
  ui::Label::create(*dialog, "Only in the dialog");

  EXPECT_EQ(tk.find(*root, "Record & Playback"), record);
  EXPECT_EQ(tk.find_as<ui::Button>(*root, "Record & Playback"), record);
  EXPECT_EQ(tk.find(*root, "Only in the dialog"), nullptr);
  EXPECT_TRUE(tk.type(*field, "12"));
  EXPECT_EQ(field->get(), "12");

  dialog->focus_force();
  root->iconify();
  EXPECT_EQ(root->state(), ui::WindowState::Minimized);
  root->deiconify();
  EXPECT_EQ(root->state(), ui::WindowState::Normal);
  EXPECT_EQ(tk.focused_window(), dialog->id());
}

}  // namespace
