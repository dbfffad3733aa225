#pragma once

class QDialog;

namespace runtime {

// Runs a dialog modal to its parent window and returns its result. Once it closes, the
// parent window is made active again: a window manager would see to that, but without
// one the keyboard focus would fall to the screen's root and the user's keys would go
// nowhere.
int runModal(QDialog &dialog);

} // namespace runtime
