#pragma once

#include <QProcessEnvironment>
#include <QString>

// Runs one test function of the running test program in a child process of its own, for
// what only a fresh process can take: a file-size limit, another user, another screen
// layout, a mount namespace. The child gets the parent's environment with the given
// additions, and runs only the given row of the function where a data tag is given.
struct ChildTest
{
    bool passed = false;
    QString output; // everything the child wrote, for the failure message
};

[[nodiscard]] ChildTest runChildTest(const QString &testFunction,
                                     const QProcessEnvironment &additions = {},
                                     const QString &dataTag = {});

// True in a child that runChildTest started; the child's test functions skip elsewhere.
[[nodiscard]] bool isChildTest();
