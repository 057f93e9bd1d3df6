#pragma once

// Assistive tools list windows by their role. A window built on a plain
// QWidget (the patch editor, the working window) would otherwise be told as
// a "filler" inside no window at all, and window lists would miss it.
namespace WindowAccessible
{
// Makes every top-level window or dialog built on a plain QWidget answer
// with the role of a window (or of a dialog, for a dialog window). Registers
// once; call before the first window is made.
void install();
} // namespace WindowAccessible
