#pragma once

#include "runtime/form.h"

#include <QWidget>

class QLabel;
class QTimer;

// The splash: a borderless window in the middle of the screen with the program's title,
// its version, the credits and the logo. Clicks and keys on it do nothing; after two
// seconds its timer hands over to the editor.
class Form2 : public runtime::Form<Form2>
{
    Q_OBJECT

public:
    explicit Form2(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QTimer *Timer1 = nullptr;

protected:
    void Form_Load() override;

private:
    QLabel *createLabel(const QString &text, int top, qreal pointSize, bool opaque);

    void Timer1_Timer();
};
