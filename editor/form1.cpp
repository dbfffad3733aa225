#include "editor/form1.h"

#include "editor/flagmask.h"
#include "editor/optionbuttons.h"
#include "editor/pictures.h"
#include "editor/programtitle.h"
#include "editor/savefailurereport.h"
#include "editor/serverconfig.h"
#include "runtime/buttonarray.h"
#include "runtime/centring.h"
#include "runtime/filewriter/numberedfile.h"
#include "runtime/modal.h"
#include "runtime/runtimeerror.h"
#include "runtime/textbox.h"
#include "runtime/togglebutton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

using runtime::twipsToPixels;

namespace {

// The client area's size at the window's opening, under the menu bar.
constexpr QSize ClientSize(747, 405);

constexpr QColor CaptionColour(217, 158, 0);

} // namespace

Form1::Form1(QWidget *parent) : Form(parent), dlgEdit(this)
{
    setWindowTitle(tr("%1 by %2").arg(ProgramTitle, AuthorName));
    setWindowIcon(Pictures::programIcon());

    createMenu();
    auto *clientArea = new QWidget(this);
    setCentralWidget(clientArea);
    createControls(clientArea);
    chainTabOrder();

    resize(ClientSize + QSize(0, menuBar()->heightForWidth(ClientSize.width())));
}

void Form1::createMenu()
{
    // The menu belongs to the window, also where the desktop offers a global menu bar:
    // the client area's place is measured from under it.
    menuBar()->setNativeMenuBar(false);

    mnuFile = menuBar()->addMenu(tr("&File"));
    mnuSave = mnuFile->addAction(tr("&Save"));
    hypen1 = mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(tr("E&xit"));

    runtime::onEvent(mnuSave, &QAction::triggered, this, &Form1::mnuSave_Click);
    runtime::onEvent(mnuExit, &QAction::triggered, this, &Form1::mnuExit_Click);
}

void Form1::createControls(QWidget *clientArea)
{
    // Created bottom first: the picture and the label lie under every other control.
    Image1 = new QLabel(clientArea);
    Image1->setGeometry(twipsToPixels(0, 0, 11160, 6720));
    Image1->setPixmap(Pictures::panel().scaled(Image1->size(), Qt::IgnoreAspectRatio,
                                               Qt::SmoothTransformation));

    asd = new QLabel(tr("Additional Code:"), clientArea);
    asd->setGeometry(twipsToPixels(5040, 120, 1215, 255));

    chkButton = new runtime::ButtonArray(this);
    createOptionButtons(chkButton, OptionButtons::dmflags(), clientArea);
    runtime::onEvent(chkButton, &runtime::ButtonArray::Click, this, &Form1::chkButton_Click);

    txtCode = new runtime::TextBox(clientArea);
    txtCode->setGeometry(twipsToPixels(7320, 120, 3735, 5895));

    chkButton2 = new runtime::ButtonArray(this);
    createOptionButtons(chkButton2, OptionButtons::zvflags(), clientArea);
    runtime::onEvent(chkButton2, &runtime::ButtonArray::Click, this, &Form1::chkButton2_Click);

    // "No Armor" masks out white, which the panel picture does not hold, and "No Health"
    // the default light grey, which it does not hold either: both faces stay whole.
    runtime::ToggleButton &noArmor = chkButton->Item(11);
    noArmor.setBackColor(Qt::white);
    noArmor.setMaskColor(Qt::white);
    noArmor.setUseMaskColor(true);
    chkButton->Item(0).setUseMaskColor(true);
}

void Form1::createOptionButtons(runtime::ButtonArray *array, std::span<const OptionButton> buttons,
                                QWidget *clientArea)
{
    for (const OptionButton &button : buttons) {
        runtime::ToggleButton &element = array->add(button.index, clientArea);
        element.setText(QCoreApplication::translate("OptionButtons", button.caption));
        if (button.toolTip)
            element.setToolTip(QCoreApplication::translate("OptionButtons", button.toolTip));
        element.setGeometry(twipsToPixels(button.left, button.top, OptionButtons::Width,
                                          OptionButtons::Height));
        element.setForeColor(CaptionColour);
        element.setPicture(Pictures::panel());
    }
}

// chkButton 0 to 18, the text box, then chkButton2; the first of them has the focus when
// the window first shows.
void Form1::chainTabOrder()
{
    QList<QWidget *> order;
    for (short index : chkButton->indices())
        order.append(&chkButton->Item(index));
    order.append(txtCode);
    for (short index : chkButton2->indices())
        order.append(&chkButton2->Item(index));

    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    order.first()->setFocus(Qt::OtherFocusReason);
}

void Form1::Form_Load()
{
    runtime::centreOnScreen<Form1>();
    dmMask = 0;
}

void Form1::chkButton_Click(short Index)
{
    dmMask = FlagMask::afterToggle(dmMask, Index, chkButton->Item(Index).Value());
}

void Form1::chkButton2_Click(short Index)
{
    zvMask = FlagMask::afterToggle(zvMask, Index, chkButton2->Item(Index).Value());
}

void Form1::mnuSave_Click()
{
    try {
        dlgEdit.setCancelError(true);
        dlgEdit.setFlags(runtime::CommonDialog::OverwritePrompt
                         | runtime::CommonDialog::PathMustExist);
        dlgEdit.setFilter(QStringLiteral("Server Config File(*.cfg)|*.cfg"));
        dlgEdit.ShowSave();

        runtime::NumberedFile file(1, dlgEdit.FileName());
        const QString additionalCode = txtCode->Text();
        file.Print(ServerConfig::text(dmMask, zvMask, additionalCode));
        file.Close();
    } catch (const runtime::RuntimeError &error) {
        // Cancel is the user's own choice and needs no word; any other failure must not
        // pass for a save.
        if (error.number() != runtime::RuntimeError::CancelSelected)
            reportSaveFailure(error);
    } catch (const std::exception &error) {
        reportSaveFailure(error);
    }
}

void Form1::reportSaveFailure(const std::exception &error)
{
    SaveFailureReport report(error, this);
    runtime::runModal(report);
}

void Form1::mnuExit_Click()
{
    Form1::defaultInstance().Unload();
}
