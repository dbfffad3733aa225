#pragma once

#include <QMessageBox>

#include <exception>

// What the user is told when a save fails: whether the file is as it was or now
// incomplete, and why. A long path is broken over lines, so that the box fits the screen.
class SaveFailureReport : public QMessageBox
{
    Q_OBJECT

public:
    explicit SaveFailureReport(const std::exception &error, QWidget *parent = nullptr);
};
