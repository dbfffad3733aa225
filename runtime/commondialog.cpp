#include "runtime/commondialog.h"

#include "runtime/modal.h"
#include "runtime/runtimeerror.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

namespace runtime {

namespace {

// Qt's file dialog takes each filter as "description (patterns)", patterns split by
// blanks; a description that already ends in its own patterns is kept as it reads.
QStringList nameFilters(const QString &filter)
{
    QStringList filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString &description = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        if (description.endsWith(QLatin1Char('(') + patterns + QLatin1Char(')')))
            filters.append(description);
        else
            filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters;
}

// Qt's dialog lets a name in a missing folder through; with PathMustExist this one
// tells the user and stays open, as for any other name it cannot take.
class SaveDialog : public QFileDialog
{
public:
    SaveDialog(QWidget *owner, bool pathMustExist) :
        QFileDialog(owner), m_pathMustExist(pathMustExist)
    { }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (m_pathMustExist && !chosen.isEmpty()) {
            const QFileInfo target(chosen.first());
            if (!target.absoluteDir().exists()) {
                QMessageBox notice(
                        QMessageBox::Warning, windowTitle(),
                        tr("%1\nThe folder does not exist.\nCheck the path and try "
                           "again.")
                                .arg(QDir::toNativeSeparators(target.absoluteFilePath())),
                        QMessageBox::Ok, this);
                runModal(notice);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    bool m_pathMustExist;
};

} // namespace

CommonDialog::CommonDialog(QWidget *owner) : m_owner(owner) { }

void CommonDialog::ShowSave()
{
    SaveDialog dialog(m_owner, m_flags & PathMustExist);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(m_flags & OverwritePrompt));
    dialog.setNameFilters(nameFilters(m_filter));
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);

    if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        if (m_cancelError)
            throw RuntimeError(RuntimeError::CancelSelected,
                               QStringLiteral("Cancel was selected."));
        return;
    }
    m_fileName = dialog.selectedFiles().first();
}

} // namespace runtime
