#pragma once

#include <QString>

#include <stdexcept>

namespace runtime {

// How the window runtime reports a failure: raised in the calling handler, never returned
// as a status. The number tells kinds of failure apart where a handler must (Cancel).
class RuntimeError : public std::runtime_error
{
public:
    enum Number : int {
        Overflow = 6,
        FileAlreadyOpen = 55,
        PathFileAccess = 75,
        NoSuchElement = 340,
        NoScreen = 380,
        CancelSelected = 32755,
        // A write over a file failed and its old contents could not be put back. The
        // number is one of the program's own, from the range kept for programs' errors.
        FileLeftIncomplete = -2147221504 + 513,
    };

    RuntimeError(Number number, const QString &description);

    [[nodiscard]] Number number() const { return m_number; }
    [[nodiscard]] QString description() const;

private:
    Number m_number;
};

} // namespace runtime
