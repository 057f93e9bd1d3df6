#pragma once

// Makes assistive tools see the program's own controls as they are meant:
// each grid with its cells (GridAccessible), each drop-down named by its
// label rather than by its current entry (ComboAccessible). Answers only for
// controls whose interface has not been asked for yet, so it runs before the
// first window is shown: every window that holds such a control calls it on
// creation. Installs once; later calls do nothing.
void installAccessibleInterfaces();
