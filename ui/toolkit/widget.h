#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/toolkit/geometry.h"
#include "ui/toolkit/shared_value.h"

namespace ui {

class Backend;
class Window;

enum class WidgetKind {
  Window,
  Frame,
  Label,
  Entry,
  ComboBox,
  RadioButton,
  CheckBox,
  Button,
  Slider
};

// What changed in a widget's model, so the backend can bring its peer up to date.
enum class Change {
  Text,  // text, title
  Enabled,
  Value,      // variable value, slider value, combo values
  Style,      // font, colours, placeholder
  Geometry,   // window position/size/resizable
  Transient,  // window stays above its owner
  Menu,       // window menu bar
};

// The backend's own object for a widget (an HWND wrapper, or nothing in the headless backend).
class Peer {
 public:
  virtual ~Peer() = default;
};

// Thrown by every operation on a widget that has been destroyed.
class WidgetDestroyed : public std::runtime_error {
 public:
  WidgetDestroyed() : std::runtime_error("the widget has been destroyed") {}
};

// A node of the retained widget tree. The model is the truth; the backend mirrors it in a peer.
// Widgets are created, read and changed on the interface thread only, but for shared_text() and
// rewrite_text(). Handles are shared_ptrs: a handle outlives destruction safely, and alive() tells
// whether the widget still exists.
// A parent holds its children; a child knows its parent only weakly. A widget dropped while
// alive (its last handle gone without destroy()) takes its children and peers along, so no
// handle is ever left to a widget whose parent is gone.
class Widget : public std::enable_shared_from_this<Widget> {
 public:
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  virtual ~Widget();

  WidgetKind kind() const { return kind_; }
  std::uint64_t id() const { return id_; }  // unique for the life of the process
  bool alive() const { return alive_; }
  Widget* parent() const { return parent_.lock().get(); }  // nullptr for a main window
  Window& window();  // the top-level window holding this widget (itself for a window)
  Backend& backend() const { return backend_; }
  const std::vector<std::shared_ptr<Widget>>& children() const { return children_; }

  // Geometry management: a widget is laid out by pack or grid in its parent, or not at all.
  Widget& pack(PackOptions options = {});
  Widget& grid(GridOptions options);
  const std::optional<PackOptions>& pack_options() const { return pack_; }
  const std::optional<GridOptions>& grid_options() const { return grid_; }
  // Packing order among siblings: the order of the first pack() call, as in Tk.
  std::uint64_t pack_sequence() const { return pack_sequence_; }

  // Requested size; 0 means the widget's natural size along that axis.
  Widget& set_size(int width, int height);
  int width_request() const { return width_request_; }
  int height_request() const { return height_request_; }

  // Position inside the parent's client area, set by the layout.
  const Rect& rect() const { return rect_; }
  void set_rect(const Rect& r) { rect_ = r; }

  const std::string& text() const;
  void set_text(std::string text);
  // Any thread: a copy of the text, kept current at every change of it, also after destroy().
  const SharedText& shared_text() const { return shared_text_; }
  // Any thread: replaces the text with *next(text), unless next gives none, at once in the
  // shared copy and in one step with every other change of it; the widget shows it soon after,
  // without the caller waiting for the interface thread. True when replaced.
  bool rewrite_text(const std::function<std::optional<std::string>(const std::string&)>& next);
  bool enabled() const;
  void set_enabled(bool enabled);

  // What a screen reader calls the widget: the text of the label that names it (an entry's or a
  // drop-down's, held weakly), or else its own text.
  void named_by(const std::shared_ptr<Widget>& label);
  std::string accessible_name() const;

  // Destroys the widget and its children; the peers go first, children before parents.
  void destroy();

  Peer* peer() const { return peer_.get(); }
  void set_peer(std::unique_ptr<Peer> peer) { peer_ = std::move(peer); }

  // Called by backends when the user changed the text in the peer (no echo back to the peer).
  void text_from_user(std::string text);

 protected:
  Widget(WidgetKind kind, Widget* parent, Backend& backend, std::string text = {});
  // Adds a freshly made child to this widget and creates its peer.
  template <class T>
  static std::shared_ptr<T> attach_child(Widget& parent, std::shared_ptr<T> child);
  void changed(Change what);  // tells the backend and schedules a layout where sizes may change
  // Sets the requested size while constructing, before the peer exists (no notification).
  void set_initial_size(int width, int height);
  void check_alive() const;  // throws WidgetDestroyed
  virtual void on_destroy() {}
  // destroy() without leaving the parent: the parent goes too, or is being dropped.
  void destroy_tree();

 private:
  void store_text(std::string text);  // the model's text and its shared copy
  void show_shared_text();
  WidgetKind kind_;
  std::uint64_t id_;
  std::weak_ptr<Widget> parent_;
  Backend& backend_;
  bool alive_ = true;
  std::vector<std::shared_ptr<Widget>> children_;
  std::optional<PackOptions> pack_;
  std::optional<GridOptions> grid_;
  std::uint64_t pack_sequence_ = 0;
  int width_request_ = 0;
  int height_request_ = 0;
  Rect rect_;
  std::string text_;
  SharedText shared_text_;
  bool enabled_ = true;
  std::weak_ptr<Widget> name_label_;
  std::unique_ptr<Peer> peer_;
};

// Runs a user-event handler; an exception that escapes it is shown in an "Error" box with its
// text and never ends the event loop. Backends call every command through this.
void dispatch(Backend& backend, const std::function<void()>& handler);

}  // namespace ui

#include "ui/toolkit/widget_impl.h"
