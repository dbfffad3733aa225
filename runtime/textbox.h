#pragma once

#include <QPlainTextEdit>

namespace runtime {

// A multi-line text box with both scroll bars always shown: lines do not wrap but scroll
// sideways, Enter starts a new line and Tab moves the focus on. No length limit is set.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    // The whole contents exactly as typed, each line break as CR LF. Unlike toPlainText(),
    // a non-breaking space stays one.
    [[nodiscard]] QString Text() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace runtime
