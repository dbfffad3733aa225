/*
 * Builds the dialog steps a test hands to the modal driver for File > Save: each step pairs a
 * description, a test that picks out one open modal, and the action that answers it. The Save
 * dialog is recognised by its accept mode, message boxes by title and a part of their text. The
 * message box answers record the box's text through an optional pointer, so a test can check what
 * the user was told.
 */
#include "dialogsteps.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace DialogSteps {

namespace {

// An Open dialog fails this test, so only a save can match the step.
bool isSaveDialog(const QWidget *modal)
{
    const auto *dialog = qobject_cast<const QFileDialog *>(modal);
    return dialog && dialog->acceptMode() == QFileDialog::AcceptSave;
}

// A message box picked out by its title and a part of its text.
std::function<bool(QWidget *)> messageBox(const QString &title, const QString &textPart)
{
    // An empty text part matches any text, so only the title then decides.
    return [title, textPart](QWidget *modal) {
        const auto *box = qobject_cast<const QMessageBox *>(modal);
        return box && box->windowTitle() == title && box->text().contains(textPart);
    };
}

std::function<void(QWidget *)> press(QMessageBox::StandardButton button, QString *shownText)
{
    return [button, shownText](QWidget *modal) {
        // The cast holds because the step's matcher has already confirmed a message box.
        auto *box = static_cast<QMessageBox *>(modal);
        // Read before the click, since the click closes the box.
        if (shownText)
            *shownText = box->text();
        // A missing button leaves the box open and only warns.
        if (QAbstractButton *answer = box->button(button))
            answer->click();
        else
            qWarning("the message box has no such button; the driver's deadline closes it");
    };
}

// Qt's Save dialog is titled so; the replace question and the missing-folder notice
// take the title of the dialog that asks.
const QString SaveDialogTitle = QStringLiteral("Save As");

} // namespace

DialogStep saveAs(const QString &path)
{
    return {QStringLiteral("the Save dialog, to enter %1").arg(path), isSaveDialog,
            [path](QWidget *modal) {
                auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                name->setText(path);
                // Enter accepts as a user would, so the dialog's own checks, such as the replace
                // question, still follow.
                QTest::keyClick(name, Qt::Key_Return);
            }};
}

DialogStep cancelSaveDialog()
{
    return {QStringLiteral("the Save dialog, to cancel it"), isSaveDialog, [](QWidget *modal) {
                QTest::keyClick(modal, Qt::Key_Escape);
            }};
}

DialogStep inSaveDialog(std::function<void(QFileDialog &)> look)
{
    return {QStringLiteral("the Save dialog"), isSaveDialog,
            [look = std::move(look)](QWidget *modal) {
                // The look function must close the dialog itself; this step does nothing after it
                // returns.
                look(*static_cast<QFileDialog *>(modal));
            }};
}

DialogStep answerReplaceQuestion(QMessageBox::StandardButton button, QString *shownText)
{
    return {QStringLiteral("the question before replacing a file"),
            messageBox(SaveDialogTitle, QStringLiteral("already exists")),
            press(button, shownText)};
}

DialogStep acknowledgeMissingFolder(QString *shownText)
{
    return {QStringLiteral("the notice of a missing folder"),
            messageBox(SaveDialogTitle, QStringLiteral("does not exist")),
            press(QMessageBox::Ok, shownText)};
}

DialogStep acknowledgeSaveFailure(QString *shownText)
{
    // Any box titled Save matches, whatever its text.
    return {QStringLiteral("the report of a failed save"),
            messageBox(QStringLiteral("Save"), QString()), press(QMessageBox::Ok, shownText)};
}

} // namespace DialogSteps
