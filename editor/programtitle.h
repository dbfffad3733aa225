#pragma once

#include <QString>

// The program's name and its author, as the editor's title bar and the splash show them.
inline const QString ProgramTitle = QStringLiteral("Server Config Composer");
inline const QString AuthorName = QStringLiteral("Quillon & Pommel");
