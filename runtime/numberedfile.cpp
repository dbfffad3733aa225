#include "runtime/numberedfile.h"

#include "runtime/runtimeerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QSet>

#include <cerrno>

namespace runtime {

namespace {

QSet<int> &openNumbers()
{
    static QSet<int> numbers;
    return numbers;
}

const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// Qt reports a failed write as "Unknown error"; the system's own reason, a full disk or
// a file-size limit, tells the user more.
QString writeFailureReason(const QSaveFile &file, int systemError)
{
    if (systemError != 0)
        return qt_error_string(systemError);
    return QCoreApplication::translate("NumberedFile",
                                       "Not all of the file could be written; the disk may be "
                                       "full. (%1)")
            .arg(file.errorString());
}

} // namespace

NumberedFile::NumberedFile(int number, const QString &path) :
    m_number(number), m_path(path), m_file(std::make_unique<QSaveFile>(path))
{
    if (openNumbers().contains(number)) {
        throw RuntimeError(RuntimeError::FileAlreadyOpen,
                           QCoreApplication::translate("NumberedFile", "File already open"));
    }
    // Where the folder takes no new file but the file itself may be written, write it
    // in place, as saving always could there.
    m_file->setDirectWriteFallback(true);
    if (!m_file->open(QIODevice::WriteOnly))
        fail(m_file->errorString());
    openNumbers().insert(number);
}

NumberedFile::~NumberedFile()
{
    if (m_file->isOpen())
        m_file->cancelWriting();
    openNumbers().remove(m_number);
}

void NumberedFile::Print(const QString &item)
{
    const QByteArray bytes = item.toUtf8() + LineEnd;
    errno = 0;
    if (m_file->write(bytes) != bytes.size())
        fail(writeFailureReason(*m_file, errno));
}

void NumberedFile::Close()
{
    // QSaveFile::commit() flushes its buffer too, but reports success even where that
    // last write was cut short, and the short file would then replace the old one.
    errno = 0;
    if (!m_file->flush())
        fail(writeFailureReason(*m_file, errno));
    if (!m_file->commit())
        fail(m_file->errorString());
}

bool NumberedFile::isOpen(int number)
{
    return openNumbers().contains(number);
}

void NumberedFile::fail(const QString &reason) const
{
    throw RuntimeError(RuntimeError::PathFileAccess,
                       QCoreApplication::translate("NumberedFile", "%1 could not be written: %2")
                               .arg(QDir::toNativeSeparators(m_path), reason));
}

} // namespace runtime
