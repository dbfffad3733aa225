#pragma once

#include "modaldriver.h"

#include <QMessageBox>

#include <functional>

class QFileDialog;

// How the user answers the dialogs of File > Save, each step for one dialog only.
namespace DialogSteps {

// Types the path into the Save dialog's name box and presses Enter.
[[nodiscard]] DialogStep saveAs(const QString &path);

// Leaves the Save dialog with Escape.
[[nodiscard]] DialogStep cancelSaveDialog();

// Hands the Save dialog to the test, which must close it.
[[nodiscard]] DialogStep inSaveDialog(std::function<void(QFileDialog &)> look);

// The Save dialog's question before it replaces an existing file.
[[nodiscard]] DialogStep answerReplaceQuestion(QMessageBox::StandardButton button,
                                               QString *shownText = nullptr);

// The Save dialog's notice that the chosen folder does not exist.
[[nodiscard]] DialogStep acknowledgeMissingFolder(QString *shownText = nullptr);

// The editor's report that a save failed.
[[nodiscard]] DialogStep acknowledgeSaveFailure(QString *shownText = nullptr);

} // namespace DialogSteps
