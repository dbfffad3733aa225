#pragma once

#include <QProcessEnvironment>
#include <QString>

// Runs one test function of the running test program in a child process of its own, for
// what only a fresh process can take: a file-size limit, another user, another screen
// layout. The child gets the parent's environment with the given additions.
struct ChildTest
{
    bool passed = false;
    QString output; // everything the child wrote, for the failure message
};

[[nodiscard]] ChildTest runChildTest(const QString &testFunction,
                                     const QProcessEnvironment &additions = {});

// True in a child that runChildTest started; the child's test functions skip elsewhere.
[[nodiscard]] bool isChildTest();
