#pragma once

#include <windows.h>

#include "platform/win32/toolkit/peers.h"

// Behaviour added to standard controls by subclassing them.
namespace win32 {

// The button repaints in its hover colour while the mouse is over it (peer.hover).
void track_hover(HWND button, WidgetPeer& peer);
// A lit button whose pointer is gone by a path that sends no leave (its window disabled or
// deactivated, another window over it, a press released elsewhere) goes back to its face.
void recheck_hover(HWND button, WidgetPeer& peer);
// Whether the pointer is over the control and the control's window takes input.
bool pointer_over(HWND control);

// The EDIT gets a 1 px border in the entry border colour and its text centred vertically, with
// the entry background around it. Before the entry is first given its size, which works the
// frame out.
void frame_entry(HWND edit);

// The text of a drop-down list's edit is centred vertically in the list's selection field.
void centre_combo_text(HWND combo);

// An entry draws peer.placeholder in the theme's placeholder colour while it is empty, with the
// focus or without.
void draw_placeholder(HWND edit, WidgetPeer& peer);

// peer.text_set runs after the text of the control (an entry, or a drop-down list and its edit)
// was set by a message rather than by typing, unless the program itself is setting it.
void follow_text_set(HWND control, WidgetPeer& peer);

}  // namespace win32
