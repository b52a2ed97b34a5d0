#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/auto_clicker_gui.h"
#include "clicker/hotkey_capture.h"

// The Hotkey Setting window: its capture button waits for the next key the user presses and makes
// it the start/stop hotkey at once. Its widgets and handlers are its own.
namespace {

using clicker::CAPTURE_IDLE_TEXT;
using clicker::CAPTURE_WAITING_TEXT;

constexpr int WIDTH = 250;
constexpr int HEIGHT = 200;

// The window's own state. Its widgets' commands and a waiting capture hold it; it holds its
// widgets weakly, so the window and all of it go when the window is destroyed. Everything but
// `closed` is for the interface thread only.
struct HotkeyDialog {
  std::weak_ptr<ui::Window> window;
  std::weak_ptr<ui::Button> capture_button;
  std::weak_ptr<ui::Label> hotkey_label;
  // The waiting capture's hook. A capture waits exactly as long as its hook is installed and
  // has not been given its key, and only this window removes it: while this is set, the
  // keyboard hooks are taking the next key for it.
  std::optional<platform::HookId> capture;
  // Set once the window is closing: the capture must leave its widgets alone from then on.
  std::atomic<bool> closed{false};

  bool open() const {
    const auto w = window.lock();
    return !closed && w && w->alive();
  }
};
using DialogRef = std::shared_ptr<HotkeyDialog>;

void set_run_button_texts(AutoClickerGUI& app) {
  const std::optional<std::string> registered = app.registered_hotkey.get();
  app.start_button->set_text(clicker::run_button_text("Start", registered));
  app.stop_button->set_text(clicker::run_button_text("Stop", registered));
}

// A key a capture took, and the capture's hook, which has done its work.
struct TakenKey {
  std::string key;
  platform::HookId hook = 0;
};

// Interface thread. Takes the key the event names when a capture waits for one.
std::optional<TakenKey> take_key(AutoClickerGUI& app, HotkeyDialog& dialog,
                                 const platform::KeyEvent& event) {
  if (!dialog.open() || !dialog.capture) return std::nullopt;
  const auto button = dialog.capture_button.lock();
  auto key = clicker::captured_hotkey(button->text(), event);
  if (!key) return std::nullopt;
  app.current_hotkey.set(*key);
  button->set_text(std::string(CAPTURE_IDLE_TEXT));
  dialog.hotkey_label.lock()->set_text(*key);
  const platform::HookId hook = *dialog.capture;
  dialog.capture.reset();
  return TakenKey{*key, hook};
}

// Dispatcher thread. Registers the captured key; when the system refuses it, the previous hotkey
// stays in force, so what the window and the Start and Stop buttons say stays true.
std::optional<std::string> register_key(AutoClickerGUI& app, const std::string& previous) {
  try {
    app.update_keyboard_listener();
    return std::nullopt;
  } catch (const std::exception& e) {
    const std::string reason = e.what();
    app.current_hotkey.set(previous);
    try {
      app.update_keyboard_listener();
    } catch (const std::exception&) {
      // No hotkey at all now; the Start and Stop buttons will say so.
    }
    return reason;
  }
}

void report_refused(AutoClickerGUI& app, HotkeyDialog& dialog, const std::string& key,
                    const std::string& reason) {
  if (dialog.open()) dialog.hotkey_label.lock()->set_text(app.current_hotkey.get());
  app.tk.message_box(ui::MessageKind::Error, "Error",
                     "Could not register the hotkey " + key + ": " + reason);
}

// The capture hook, on the hook facility's dispatcher thread; widgets only through invoke. The
// event is looked at and forgotten: only a captured key is kept, as the new hotkey.
void on_key(AutoClickerGUI& app, const DialogRef& dialog, const platform::KeyEvent& event) {
  if (dialog->closed) return;
  try {
    std::optional<TakenKey> taken;
    std::string previous;
    app.tk.invoke([&] {
      previous = app.current_hotkey.get();
      taken = take_key(app, *dialog, event);
    });
    if (!taken) return;
    // From inside its own callback: the removal does not wait for it.
    app.platform.keyboard->remove(taken->hook);
    const std::optional<std::string> refused = register_key(app, previous);
    app.tk.invoke([&] {
      if (refused) report_refused(app, *dialog, taken->key, *refused);
      set_run_button_texts(app);
    });
  } catch (const ui::LoopEnded&) {
    // The program is ending; its hooks go with it.
  }
}

// Interface thread. The capture may be waiting for the interface inside on_key, so the removal,
// which waits for on_key to return, runs on a helper thread while this one serves it. The helper
// is joined on every way out, the wait's own failure included.
void end_capture(AutoClickerGUI& app, HotkeyDialog& dialog) {
  if (!dialog.capture) return;
  const platform::HookId id = *dialog.capture;
  dialog.capture.reset();
  std::atomic<bool> removed{false};
  const std::jthread remover([&] {
    app.platform.keyboard->remove(id);
    removed = true;
    app.tk.wake();
  });
  app.tk.wait_serving_invokes([&] { return removed.load(); });
}

void start_key_capture(AutoClickerGUI& app, const DialogRef& dialog) {
  if (!dialog->open()) return;
  dialog->capture_button.lock()->set_text(std::string(CAPTURE_WAITING_TEXT));
  dialog->window.lock()->focus_force();
  // Pressed again while waiting: the capture that waits goes on, so one key sets the hotkey once.
  if (dialog->capture) return;
  // The key it takes is the capture's alone: the global keys' hooks don't act on it.
  dialog->capture = app.platform.keyboard->add_key_capture(
      [&app, dialog](const platform::KeyEvent& event) { on_key(app, dialog, event); });
}

// "Ok", "Cancel" and the close box. A capture still waiting ends with the window.
void close_dialog(AutoClickerGUI& app, HotkeyDialog& dialog) {
  const bool was_open = dialog.open();
  dialog.closed = true;
  if (was_open) {
    const auto window = dialog.window.lock();
    window->grab_release();
    window->destroy();
  }
  end_capture(app, dialog);
}

// Return and Escape close the window as its buttons do. The key a capture takes never reaches
// the window (the keyboard hooks consume it); while a capture waits, a Return or Escape that
// does (the auto-repeat of a key held since before the capture began) is left alone.
void on_dialog_key(AutoClickerGUI& app, HotkeyDialog& dialog) {
  if (dialog.capture) return;
  close_dialog(app, dialog);
}

ui::PackOptions spaced(ui::Side side, ui::Pad padx, ui::Pad pady) {
  ui::PackOptions options;
  options.side = side;
  options.padx = padx;
  options.pady = pady;
  return options;
}

void build_content(AutoClickerGUI& app, ui::Window& window, const DialogRef& dialog) {
  const auto close = [&app, dialog] { close_dialog(app, *dialog); };

  auto capture_button = ui::Button::create(window, std::string(CAPTURE_IDLE_TEXT),
                                           [&app, dialog] { start_key_capture(app, dialog); });
  capture_button->set_size(120, 32);
  capture_button->pack(spaced(ui::Side::Top, 0, 20));
  auto hotkey_label = ui::Label::create(window, app.current_hotkey.get());
  hotkey_label->set_font({"Arial", 16, false});
  hotkey_label->pack(spaced(ui::Side::Top, 0, 10));
  auto buttons = ui::Frame::create(window, ui::FrameStyle::Plain);
  buttons->pack(spaced(ui::Side::Top, 0, 15));
  ui::Button::create(*buttons, "Ok", close)->pack(spaced(ui::Side::Left, 10, 0));
  ui::Button::create(*buttons, "Cancel", close)->pack(spaced(ui::Side::Left, 10, 0));
  window.protocol_close(close);
  window.on_dialog_key([&app, dialog](ui::DialogKey) { on_dialog_key(app, *dialog); });
  dialog->capture_button = capture_button;
  dialog->hotkey_label = hotkey_label;
}

}  // namespace

void AutoClickerGUI::hotkey_settings() {
  auto dialog = std::make_shared<HotkeyDialog>();
  const auto shown = ui::Window::create_child(*root, "Hotkey Setting");
  dialog->window = shown;
  ui::Window& window = *shown;
  window.geometry(WIDTH, HEIGHT);
  window.set_resizable(false, false);
  apply_dialog_icon(window, "Could not load hotkey dialog icon: ");
  window.transient(*root);
  window.grab_set();
  window.focus_force();
  build_content(*this, window, dialog);
  window.move(root->x() + root->size().w / 2 - WIDTH / 2,
              root->y() + root->size().h / 2 - HEIGHT / 2);
}
