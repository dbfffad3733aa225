#pragma once

#include "modaldriver.h"

#include <QMetaType>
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

// The ways a user switches an option button: a click, Space while it has the focus, or a
// screen reader's default accessible action.
enum class Toggle { ByMouse, BySpace, ByAssistiveTool };

// Switches the button the given way. False if that way is closed: the button offers no
// accessible action.
[[nodiscard]] bool toggle(runtime::ToggleButton &button, Toggle how);

// File > Save from the keyboard, the dialogs answered with the steps; returns once the
// command has ended. Empty if every step ran and no dialog was left open, else why not.
[[nodiscard]] QString saveWith(Form1 &editor, const QList<DialogStep> &steps);

Q_DECLARE_METATYPE(Toggle)
