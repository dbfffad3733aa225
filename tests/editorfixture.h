#pragma once

#include "modaldriver.h"

#include <QStringList>

#include <functional>

class Form1;

namespace runtime {
class ToggleButton;
}

// Opens the editor as the program does: through its default instance, loaded, centred
// and shown, and waits until it is the active window.
Form1 &openEditor();

// Unloads the editor if a test left it open, and lets its widgets go.
void closeEditor();

// Runs the event loop, as the program's main does, after starting the user's action
// from inside it; returns the loop's exit status, or -1 if it did not end in time.
int runUntilProgramEnds(const std::function<void()> &userAction);

// Option buttons by short name: "dm14" is chkButton(14), "zv3" is chkButton2(3).
runtime::ToggleButton &optionButton(Form1 &editor, const QString &name);

// The short names of all thirty option buttons: the dmflags ones, then the zvflags ones.
QStringList allOptionButtons();

// Toggles a button as a screen reader does: through its default accessible action.
void toggleAsAssistiveTool(runtime::ToggleButton &button);

// File > Save from the keyboard, the dialogs answered with the steps; returns once the
// command has ended. Empty if every step ran and no dialog was left open, else why not.
[[nodiscard]] QString saveWith(Form1 &editor, const QList<DialogStep> &steps);
