#pragma once

#include "runtime/commondialog.h"
#include "runtime/form.h"

#include <QMainWindow>
#include <QtGlobal>

#include <exception>
#include <span>

class QAction;
class QLabel;
class QMenu;

namespace runtime {
class ButtonArray;
class TextBox;
} // namespace runtime

struct OptionButton;

// The editor window: the option buttons with their two flag masks, the additional-code
// box and the File menu. Its client area is the central widget, under the menu bar; every
// control keeps its stored place and size whatever the window's size.
class Form1 : public runtime::Form<Form1, QMainWindow>
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);

    // The flag masks: bit i is set while button i of the matching array is checked.
    qint32 dmMask = 0;
    qint32 zvMask = 0;

    runtime::ButtonArray *chkButton = nullptr;
    runtime::ButtonArray *chkButton2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *asd = nullptr;
    runtime::TextBox *txtCode = nullptr;
    runtime::CommonDialog dlgEdit;

    QMenu *mnuFile = nullptr;
    QAction *mnuSave = nullptr;
    QAction *hypen1 = nullptr;
    QAction *mnuExit = nullptr;

protected:
    void Form_Load() override;

private:
    void createMenu();
    void createControls(QWidget *clientArea);
    void createOptionButtons(runtime::ButtonArray *array, std::span<const OptionButton> buttons,
                             QWidget *clientArea);
    void chainTabOrder();

    void chkButton_Click(short Index);
    void chkButton2_Click(short Index);
    void mnuSave_Click();
    void reportSaveFailure(const std::exception &error);
    void mnuExit_Click();
};
