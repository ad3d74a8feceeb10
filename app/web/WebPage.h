#pragma once

#include <cstdint>

// The page's side of the browser host (page.js): the elements of the page, its canvases and
// its clock. Every element of the page is named by a handle, the address of its peer; texts
// are UTF-8, given as address and length.
extern "C" {

// The application icon, 32-bit RGBA rows: the page's icon and the windows' title-bar icon.
void zw_set_icon(const std::uint8_t *rgba, int width, int height);
// One number the page shares with the program, named "group.name" (a kind of element, a scroll
// code, a key of TKey by the browser's name, the repeat of a held scroll bar).
void zw_set_number(const char *name, int value);

// Kinds of page element: a window, a panel, a push button, a scroll bar.
enum ZwKind { zwForm = 0, zwPanel = 1, zwButton = 2, zwScrollBar = 3 };
void zw_create(std::uintptr_t handle, int kind, std::uintptr_t parent);
void zw_destroy(std::uintptr_t handle);
void zw_set_id(std::uintptr_t handle, const char *name, int length);
void zw_set_bounds(std::uintptr_t handle, int x, int y, int width, int height);
void zw_set_visible(std::uintptr_t handle, int visible);
void zw_set_enabled(std::uintptr_t handle, int enabled);
void zw_set_accessible_name(std::uintptr_t handle, const char *name, int length);
void zw_set_focus(std::uintptr_t handle);

void zw_button_caption(std::uintptr_t handle, const char *caption, int length);
void zw_button_font(std::uintptr_t handle, const char *family, int familyLength, int pixels,
                    int bold);

void zw_scroll_range(std::uintptr_t handle, int min, int max);
void zw_scroll_position(std::uintptr_t handle, int position);
// What a screen reader reads for the position.
void zw_scroll_value_text(std::uintptr_t handle, const char *valueText, int length);

void zw_form_caption(std::uintptr_t handle, const char *caption, int length);
// The main window stands at the page's corner and cannot be closed; the others are dialogs.
void zw_form_place(std::uintptr_t handle, int left, int top, int clientWidth, int clientHeight,
                   int main);
void zw_form_description(std::uintptr_t handle, const char *text, int length);
void zw_form_show(std::uintptr_t handle);
void zw_form_activate(std::uintptr_t handle);
// Shows the window over `owner` and returns only when zw_form_end_modal has been called for
// it; meanwhile the page goes on handling input (of that window alone) and timers.
void zw_form_run_modal(std::uintptr_t handle, std::uintptr_t owner);
void zw_form_end_modal(std::uintptr_t handle);

// Drawing on a window's canvas, in its client coordinates, whole pixels.
void zw_fill_rect(std::uintptr_t handle, int x, int y, int width, int height, int r, int g, int b);
// Part of an opaque picture (by its identity), its pixels RGBA rows at `rgba` in the program's
// memory, with the source's top-left pixel at (dx, dy): copied as they are. The page keeps an
// image of a picture drawn more than once.
void zw_put_picture(std::uintptr_t handle, double identity, const std::uint8_t *rgba,
                    int pictureWidth, int pictureHeight, int sx, int sy, int width, int height,
                    int dx, int dy);
// Part of a picture with its pixels of the key colour left out, drawn over what lies beneath:
// returns 0, drawing nothing, when the page has no image yet of that picture (by its identity)
// with that key.
int zw_draw_picture(std::uintptr_t handle, double identity, int kr, int kg, int kb, int sx, int sy,
                    int width, int height, int dx, int dy);
// Gives the page the image of a picture with a key, as RGBA rows, to keep.
void zw_add_picture(double identity, int kr, int kg, int kb, const std::uint8_t *rgba, int width,
                    int height);
// One line of text with its baseline at `baseline`, cut at the clip rectangle.
void zw_draw_text(std::uintptr_t handle, int clipX, int clipY, int clipWidth, int clipHeight, int x,
                  int baseline, const char *text, int length, const char *family, int familyLength,
                  int pixels, int bold, int r, int g, int b);
// Writes the text's width, its font's ascent and descent, as the browser measures them (not
// rounded), to out[0..2].
void zw_measure_text(const char *text, int length, const char *family, int familyLength, int pixels,
                     int bold, double *out);

// The page's monotonic clock in milliseconds, and one wake-up per timer handle.
double zw_now();
void zw_wake_at(std::uintptr_t timer, double dueMs);
void zw_cancel_wake(std::uintptr_t timer);

void zw_report_error(const char *title, int titleLength, const char *text, int textLength);
}
