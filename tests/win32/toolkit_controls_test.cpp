#include <algorithm>

#include "platform/win32/toolkit/common_controls.h"
#include "tests/win32/toolkit_support.h"

namespace {

using toolkit_test::near_color;
using toolkit_test::packed;
using ui::Anchor;
using ui::Fill;
using ui::Side;

// A small window of every kind of control: a panel with a row of them, and buttons below.
class ToolkitControls : public toolkit_test::Win32Toolkit {
 protected:
  ToolkitControls() {
    make_main("Controls", 420, 260);
    panel = ui::Frame::create(*root, ui::FrameStyle::Panel);
    panel->pack(packed(Side::Top, Fill::X, 10, 5));
    heading = ui::Label::create(*panel, "Click & Hold");
    heading->pack(packed(Side::Top, Fill::None, 10, 2, Anchor::W));
    auto row = ui::Frame::create(*panel, ui::FrameStyle::Plain);
    row->pack(packed(Side::Top, Fill::X, 10, 2));
    entry = ui::Entry::create(*row, 70, "100");
    entry->pack(packed(Side::Left));
    combo = ui::ComboBox::create(*row, 120, {"Left", "Right", "Middle"});
    combo->pack(packed(Side::Left, Fill::None, 5, 5));
    combo->set("Left");
    mode = std::make_shared<ui::StringVar>("stopped");
    repeat = ui::RadioButton::create(*panel, "Repeat", mode, "repeat");
    repeat->pack(packed(Side::Top, Fill::None, 0, 0, Anchor::W));
    until_stopped = ui::RadioButton::create(*panel, "Repeat until stopped", mode, "stopped");
    until_stopped->pack(packed(Side::Top, Fill::None, 0, 0, Anchor::W));
    flag = std::make_shared<ui::BoolVar>(true);
    check = ui::CheckBox::create(*panel, "Mouse move", flag);
    check->pack(packed(Side::Top, Fill::None, 0, 0, Anchor::W));
    auto buttons = ui::Frame::create(*root, ui::FrameStyle::Plain);
    buttons->pack(packed(Side::Top, Fill::X, 10, 5));
    start = ui::Button::create(*buttons, "Start (F6)", [this] { ++starts; });
    stop = ui::Button::create(*buttons, "Record & Playback", [this] { ++stops; });
    for (auto* b : {start.get(), stop.get()}) {
      b->set_size(100, 32);
      b->pack(packed(Side::Left, Fill::X, 5, 0, Anchor::Center, true));
    }
    stop->set_enabled(false);
    slider = ui::Slider::create(*root, 0.1, 10.0, 99, [this](double v) { moved_to = v; });
    slider->set(1.0);
    slider->pack(packed(Side::Top, Fill::X, 10));
    pump();
  }

  void pump_for(int ms) {
    for (int waited = 0; waited < ms; waited += 30) {
      Sleep(30);
      pump();
    }
  }
  // Left of the text, clear of the rounded corners, in the hover colour.
  bool looks_lit(const ui::Button& b) {
    RECT r{};
    GetClientRect(hwnd(b), &r);
    UpdateWindow(hwnd(b));
    GdiFlush();
    return near_color(pixel(b, 12, r.bottom / 2), ui::theme::BUTTON_HOVER);
  }
  // The pointer over the button lights it up: moved there from off it, wherever it was. Under
  // Wine a SetCursorPos is followed by stray moves back to where the pointer was, which take it
  // off the button again for a moment: the pointer is moved on it until it stays there.
  bool light_up(const ui::Button& b) {
    RECT r{};
    GetClientRect(hwnd(b), &r);
    POINT centre{r.right / 2, r.bottom / 2};
    ClientToScreen(hwnd(b), &centre);
    SetCursorPos(centre.x, centre.y + 200);
    pump();
    for (int attempt = 0; attempt < 10; ++attempt) {
      SetCursorPos(centre.x + attempt % 2, centre.y);
      pump_for(300);
      if (looks_lit(b)) return true;
    }
    return false;
  }

  std::string cue(const ui::Entry& e) const {
    wchar_t buffer[64] = {};
    SendMessageW(hwnd(e), EM_GETCUEBANNER, reinterpret_cast<WPARAM>(buffer), 64);
    return win32::to_utf8(buffer);
  }
  // The darkest pixel where the entry's text begins: the strokes of what it shows.
  COLORREF darkest_in_text(const ui::Entry& e) const {
    RECT area{};
    SendMessageW(hwnd(e), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
    COLORREF darkest = RGB(255, 255, 255);
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < std::min<int>(area.right, area.left + 40); ++x) {
        const COLORREF c = pixel(e, x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) <
            GetRValue(darkest) + GetGValue(darkest) + GetBValue(darkest)) {
          darkest = c;
        }
      }
    }
    return darkest;
  }
  bool checked(const ui::Widget& w) const {
    return SendMessageW(hwnd(w), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  std::shared_ptr<ui::Frame> panel;
  std::shared_ptr<ui::Label> heading;
  std::shared_ptr<ui::Entry> entry;
  std::shared_ptr<ui::ComboBox> combo;
  std::shared_ptr<ui::StringVar> mode;
  std::shared_ptr<ui::RadioButton> repeat, until_stopped;
  std::shared_ptr<ui::BoolVar> flag;
  std::shared_ptr<ui::CheckBox> check;
  std::shared_ptr<ui::Button> start, stop;
  std::shared_ptr<ui::Slider> slider;
  int starts = 0, stops = 0;
  double moved_to = 0;
};

TEST_F(ToolkitControls, RealWindowsShowTheModelsTextsAndStates) {
  EXPECT_EQ(text_of(*heading), "Click & Hold");
  EXPECT_TRUE(GetWindowLongW(hwnd(*heading), GWL_STYLE) & SS_NOPREFIX);
  EXPECT_EQ(text_of(*stop), "Record & Playback");
  EXPECT_EQ(text_of(*start), "Start (F6)");
  EXPECT_EQ(cue(*entry), "100");
  EXPECT_EQ(text_of(*entry), "");
  EXPECT_EQ(text_of(*combo), "Left");
  EXPECT_EQ(SendMessageW(hwnd(*combo), CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(text_of(*repeat), "Repeat");
  EXPECT_FALSE(checked(*repeat));
  EXPECT_TRUE(checked(*until_stopped));
  EXPECT_TRUE(checked(*check));
  EXPECT_TRUE(IsWindowEnabled(hwnd(*start)));
  EXPECT_FALSE(IsWindowEnabled(hwnd(*stop)));
  EXPECT_EQ(SendMessageW(hwnd(*slider), TBM_GETRANGEMAX, 0, 0), 99);
  EXPECT_EQ(SendMessageW(hwnd(*slider), TBM_GETPOS, 0, 0), slider->step_index());

  // Children of a frame are child windows of the frame's window, at the model's rectangle.
  EXPECT_EQ(GetParent(hwnd(*heading)), hwnd(*panel));
  RECT r{};
  GetWindowRect(hwnd(*heading), &r);
  MapWindowPoints(nullptr, hwnd(*panel), reinterpret_cast<POINT*>(&r), 2);
  const int dpi = static_cast<int>(GetDpiForWindow(hwnd(*root)));
  EXPECT_EQ(r.left, MulDiv(heading->rect().x, dpi, 96));
  EXPECT_EQ(r.top, MulDiv(heading->rect().y, dpi, 96));
}

// The slider's thumb is drawn at the window's scale, whole inside the control.
TEST_F(ToolkitControls, TheSlidersThumbIsScaledWithTheWindow) {
  show();
  HWND track = hwnd(*slider);
  const int dpi = static_cast<int>(GetDpiForWindow(track));
  RECT thumb{};
  SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  RECT client{};
  GetClientRect(track, &client);
  EXPECT_EQ(SendMessageW(track, TBM_GETTHUMBLENGTH, 0, 0),
            MulDiv(ui::theme::SLIDER_THUMB_LENGTH, dpi, 96));
  EXPECT_GE(thumb.top, client.top);
  EXPECT_LE(thumb.bottom, client.bottom);
}

TEST_F(ToolkitControls, ProgramChangesReachTheWindows) {
  entry->set_text("250");
  combo->set("Typed & odd");
  stop->set_enabled(true);
  stop->set_text("Stop (F7)");
  mode->set("repeat");
  flag->set(false);
  slider->set(10.0);
  EXPECT_EQ(text_of(*entry), "250");
  EXPECT_EQ(text_of(*combo), "Typed & odd");
  EXPECT_TRUE(IsWindowEnabled(hwnd(*stop)));
  EXPECT_EQ(text_of(*stop), "Stop (F7)");
  EXPECT_TRUE(checked(*repeat));
  EXPECT_FALSE(checked(*until_stopped));
  EXPECT_FALSE(checked(*check));
  EXPECT_EQ(SendMessageW(hwnd(*slider), TBM_GETPOS, 0, 0), 99);
  // The program's own changes are no user input.
  EXPECT_EQ(entry->text(), "250");
  EXPECT_EQ(moved_to, 0);
}

TEST_F(ToolkitControls, UserInputGoesIntoTheModel) {
  SetWindowTextW(hwnd(*entry), L"42");  // as typing does: EN_CHANGE
  EXPECT_EQ(entry->get(), "42");

  SendMessageW(hwnd(*combo), CB_SETCURSEL, 2, 0);
  SendMessageW(GetParent(hwnd(*combo)), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(hwnd(*combo)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(hwnd(*combo)));
  EXPECT_EQ(combo->get(), "Middle");

  SendMessageW(hwnd(*repeat), BM_CLICK, 0, 0);
  EXPECT_EQ(mode->get(), "repeat");
  EXPECT_TRUE(checked(*repeat));
  EXPECT_FALSE(checked(*until_stopped));
  SendMessageW(hwnd(*check), BM_CLICK, 0, 0);
  EXPECT_FALSE(flag->get());
  EXPECT_FALSE(checked(*check));

  SendMessageW(hwnd(*start), BM_CLICK, 0, 0);
  EXPECT_EQ(starts, 1);

  SendMessageW(hwnd(*slider), TBM_SETPOS, TRUE, 19);
  SendMessageW(GetParent(hwnd(*slider)), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 19),
               reinterpret_cast<LPARAM>(hwnd(*slider)));
  EXPECT_NEAR(moved_to, 2.0, 1e-9);
  EXPECT_NEAR(slider->value(), 2.0, 1e-9);
  EXPECT_TRUE(boxes.empty());
}

// Automation and accessibility tools set texts with messages: what the control then shows is
// the text that counts, for the drop-down list and its own edit as for an entry.
TEST_F(ToolkitControls, TextSetByAnotherProgramIsTheModelsText) {
  HWND combo_edit = GetWindow(hwnd(*combo), GW_CHILD);
  ASSERT_NE(combo_edit, nullptr);
  struct Case {
    HWND target;
    UINT msg;
    WPARAM wp;
    const wchar_t* text;
    const ui::Widget* widget;
    const char* expected;
  };
  const Case cases[] = {
      {hwnd(*combo), WM_SETTEXT, 0, L"LEFT", combo.get(), "LEFT"},
      {combo_edit, WM_SETTEXT, 0, L"Middle", combo.get(), "Middle"},
      {hwnd(*combo), CB_SETCURSEL, 1, nullptr, combo.get(), "Right"},
      {hwnd(*entry), WM_SETTEXT, 0, L"7", entry.get(), "7"},
      {hwnd(*entry), WM_SETTEXT, 0, L"", entry.get(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    SendMessageW(c.target, c.msg, c.wp, reinterpret_cast<LPARAM>(c.text));
    EXPECT_EQ(text_of(*c.widget), c.expected);
    EXPECT_EQ(c.widget->text(), c.expected);
  }
  // The program's own change is no outside change, and still shows.
  combo->set("Left");
  EXPECT_EQ(text_of(*combo), "Left");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ToolkitControls, PlaceholderShowsInItsColourWhileEmptyFocusedOrNot) {
  show();
  HWND edit = hwnd(*entry);
  // The entry redrawn, then its darkest text pixel read until it is `colour`: on a busy machine
  // the screen shows the drawing some time after it is made.
  const auto shows_in = [&](ui::Color colour) {
    HideCaret(edit);
    RedrawWindow(edit, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GdiFlush();
    for (int i = 0; i < 50; ++i) {
      pump_for(100);
      if (near_color(darkest_in_text(*entry), colour)) return true;
    }
    return false;
  };
  for (const bool focused : {false, true}) {
    SCOPED_TRACE(focused);
    SetFocus(focused ? edit : hwnd(*root));
    EXPECT_TRUE(shows_in(ui::theme::PLACEHOLDER));
  }
  // Typed text shows in the text colour instead, and the hint is gone.
  SetWindowTextW(edit, L"100");
  EXPECT_TRUE(shows_in(ui::theme::TEXT));
}

TEST_F(ToolkitControls, ButtonsAndPanelsArePaintedInTheTheme) {
  show();
  RECT r{};
  GetClientRect(hwnd(*start), &r);
  // Left of the text, clear of the rounded corners.
  const int middle = r.bottom / 2;
  EXPECT_TRUE(near_color(pixel(*start, 12, middle), ui::theme::BUTTON_FACE));
  EXPECT_TRUE(near_color(pixel(*stop, 12, middle), ui::theme::BUTTON_DISABLED_FACE));
  EXPECT_TRUE(near_color(pixel(*panel, 3, 30), ui::theme::PANEL));
  EXPECT_TRUE(near_color(pixel(*root, 2, 2), ui::theme::WINDOW));
  // The panel's corner shows the window behind its rounding.
  EXPECT_TRUE(near_color(pixel(*panel, 0, 0), ui::theme::WINDOW));

  EXPECT_TRUE(light_up(*start));
}

// A lit button under a pointer at rest stops looking where the pointer is, so that it costs
// nothing meanwhile, and still goes dark once the pointer leaves the window.
TEST_F(ToolkitControls, ALitButtonGoesDarkWhenAPointerThatRestedOnItLeaves) {
  show();
  ASSERT_TRUE(light_up(*start));
  pump_for(1000);
  EXPECT_TRUE(looks_lit(*start)) << "went dark under a pointer at rest";
  RECT window{};
  GetWindowRect(hwnd(*root), &window);
  SetCursorPos(window.right + 150, window.bottom + 150);
  bool dark = false;
  for (int i = 0; i < 20 && !dark; ++i) {
    pump_for(100);
    dark = !looks_lit(*start);
  }
  EXPECT_TRUE(dark);
}

// The recorder's symbols show filled in the text colour, whether or not the button's font has
// glyphs for them, and the button's text stays the symbol itself.
TEST_F(ToolkitControls, SymbolButtonsShowAFilledSquareAndAFilledCircle) {
  for (const bool square : {true, false}) {
    const std::string symbol = square ? "⬛" : "⬤";
    SCOPED_TRACE(symbol);
    start->set_text(symbol);
    show();
    EXPECT_EQ(text_of(*start), symbol);
    RECT r{};
    GetClientRect(hwnd(*start), &r);
    const int cx = r.right / 2;
    const int cy = r.bottom / 2;
    const auto lit = [&](int x, int y) {
      return near_color(pixel(*start, x, y), ui::theme::BUTTON_TEXT);
    };
    ASSERT_TRUE(lit(cx, cy)) << "no filled symbol in the middle";
    // The symbol's extent through its middle, across and down.
    int half_w = 0;
    while (lit(cx + half_w + 1, cy) && lit(cx - half_w - 1, cy)) ++half_w;
    int half_h = 0;
    while (lit(cx, cy + half_h + 1) && lit(cx, cy - half_h - 1)) ++half_h;
    EXPECT_GE(half_w, 3);
    EXPECT_NEAR(half_w, half_h, 2) << "not as high as it is wide";
    EXPECT_TRUE(near_color(pixel(*start, cx + half_w + 3, cy), ui::theme::BUTTON_FACE));
    // Filled to its corners as a square, clear of them as a circle.
    EXPECT_EQ(static_cast<bool>(lit(cx + half_w, cy + half_h)), square);
    EXPECT_EQ(static_cast<bool>(lit(cx - half_w, cy - half_h)), square);
  }
}
}  // namespace
