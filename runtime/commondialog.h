#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

namespace runtime {

// The Save dialog as the editor drives it: set CancelError, Flags and Filter, call
// ShowSave, read FileName. FileName starts empty and keeps the last chosen path from one
// dialog to the next, where it is preset. The dialog is Qt's own widget dialog, modal to
// its owner window.
class CommonDialog
{
public:
    // Flags: ask before an existing file is chosen.
    static constexpr qint32 OverwritePrompt = 0x2;
    // Flags: accept only a path in an existing folder.
    static constexpr qint32 PathMustExist = 0x800;

    explicit CommonDialog(QWidget *owner);

    void setCancelError(bool cancelError) { m_cancelError = cancelError; }
    void setFlags(qint32 flags) { m_flags = flags; }
    // One or more "description|pattern" pairs, joined by further bars.
    void setFilter(const QString &filter) { m_filter = filter; }

    [[nodiscard]] bool CancelError() const { return m_cancelError; }
    [[nodiscard]] qint32 Flags() const { return m_flags; }
    [[nodiscard]] QString Filter() const { return m_filter; }
    [[nodiscard]] QString FileName() const { return m_fileName; }

    // Returns once the user has chosen a path with OK. On Cancel, raises the
    // CancelSelected error if CancelError is set, and otherwise just returns; FileName
    // stays as it was either way.
    void ShowSave();

private:
    QWidget *m_owner;
    bool m_cancelError = false;
    qint32 m_flags = 0;
    QString m_filter;
    QString m_fileName;
};

} // namespace runtime
