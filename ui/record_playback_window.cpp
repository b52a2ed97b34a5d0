#include <string>

#include "app/auto_clicker_gui.h"

// The Record & Playback window: the Playback and Record buttons and the status line through which
// the recorder and the player report. Its widgets are replaced at every opening; the recorder and
// the player address the latest ones and leave them alone once that window has gone.
namespace {

constexpr int WIDTH = 400;
constexpr int HEIGHT = 300;
constexpr int BUTTON_WIDTH = 100;

void build_content(AutoClickerGUI& app, ui::Window& window) {
  auto buttons = ui::Frame::create(window, ui::FrameStyle::Plain);
  buttons->pack({.side = ui::Side::Top, .pady = ui::Pad(30)});
  app.playback_btn = ui::Button::create(*buttons, "Playback", [&app] { app.playback(); });
  app.record_btn =
      ui::Button::create(*buttons, "Record", [&app] { app.toggle_recording_by_button(); });
  app.record_btn->set_colors({.face = ui::color("red"), .hover = ui::color("darkred")});
  for (const auto& button : {app.playback_btn, app.record_btn}) {
    button->set_size(BUTTON_WIDTH, 0);
    button->pack({.side = ui::Side::Left, .padx = ui::Pad(5)});
  }
  app.status_label = ui::Label::create(window, "Click the Record button to start recording");
  app.status_label->pack({.side = ui::Side::Top, .pady = ui::Pad(10)});
}

}  // namespace

void AutoClickerGUI::record_playback() {
  const auto window = ui::Window::create_child(*root, "Motrelle");
  window->geometry(WIDTH, HEIGHT);
  window->set_resizable(false, false);
  apply_dialog_icon(*window, "Could not load record playback dialog icon: ");
  window->transient(*root);
  window->grab_set();
  window->focus_force();
  create_record_playback_menu(*window);
  build_content(*this, *window);
  record_playback_window = window;
}

void AutoClickerGUI::show_status(const std::string& text) {
  tk.invoke([&] {
    if (status_label && status_label->alive()) status_label->set_text(text);
  });
}
