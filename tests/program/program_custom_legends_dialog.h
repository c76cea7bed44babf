// The custom legends dialog as a user drives it from the keyboard: the
// first stored legend picked, its levels kept as stored, applied, closed.
// GoogleTest before Xlib in the tests: Xlib defines None as a macro.
#pragma once

#include "program_x11.h"

namespace program_custom_legends_dialog
{
// The dialog's stored legend list holds the focus first: Down takes its
// first row, Space selects it, Select (Alt+S) loads it. Should its range
// differ from the result's, the question's default button, No, keeps its
// levels; then Apply (Alt+Y) and Escape. waitMs: how long to wait for the
// question.
inline void PickFirstStoredLegendAndApply(Display* display, Window dialog, int waitMs)
{
    using program_x11::SendKey;
    SendKey(display, dialog, XK_Down);
    SendKey(display, dialog, XK_space);
    SendKey(display, dialog, XK_s, Mod1Mask);
    const Window question = program_x11::WaitForWindow(display, "Custom Legend", waitMs);
    if (question)
        SendKey(display, question, XK_Return);
    SendKey(display, dialog, XK_y, Mod1Mask);
    SendKey(display, dialog, XK_Escape);
}
} // namespace program_custom_legends_dialog
