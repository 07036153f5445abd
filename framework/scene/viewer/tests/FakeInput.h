#pragma once
// Real pointer input for tests that run on their own X server: the X test extension moves the
// pointer and presses buttons as a mouse would, so the events reach the program through the X
// server (grabs included) rather than being handed to one window.

namespace fakeinput {

// Moves the pointer to (x, y) on the screen; false when there is no X server with the extension.
bool movePointer(int x, int y);
// Presses (or releases) button 1 left, 2 middle or 3 right where the pointer is.
bool pressButton(int button, bool press);

} // namespace fakeinput
