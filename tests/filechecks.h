#pragma once

#include <QByteArray>
#include <QStringList>

// What a test reads back of the files that the program wrote.

// The file's bytes, or "<unreadable>" where it cannot be read.
[[nodiscard]] QByteArray contents(const QString &path);

// Every name in the folder, hidden ones and special files too, sorted by name.
[[nodiscard]] QStringList entries(const QString &folder);
