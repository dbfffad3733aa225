/*
 * Reads back, for a test's checks, a file's bytes or a folder's full sorted listing, and never
 * fails outright.
 */
#include "filechecks.h"

#include <QDir>
#include <QFile>

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
