#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <system_error>

namespace runtime {

class FileDescriptor;
struct SaveTarget;

// An output file opened by number. What is printed reaches the file on Close, and a
// failure on the way, a full disk say, leaves the previous file as it was. Leaving the
// scope without Close, as an error does, changes nothing; either way the number is free
// again once the object is gone.
//
// An existing file stays the file it was. A new file written beside it takes its place
// only where it can be made the same file in every way the system shows: owner, group,
// mode, ACL and every other extended attribute. Where it cannot, or where any step of
// that fails, the file is written over in place, which keeps its other names and any
// mount on it, and its old bytes are put back on a failure. Only an error that writing in
// place meets too is raised.
class NumberedFile
{
public:
    // Opens path for output as this number, following its symbolic links as the system
    // does; a missing file is created on Close. Raises an error if the path cannot be
    // written, is not a regular file, or the number is already open.
    NumberedFile(int number, const QString &path);
    ~NumberedFile();

    NumberedFile(const NumberedFile &) = delete;
    NumberedFile &operator=(const NumberedFile &) = delete;

    // Takes the item as it stands, in UTF-8, and ends the line with CR LF.
    void Print(const QString &item);

    // Puts the file in place. Raises an error if any of it could not be written: then the
    // previous file is as it was, unless the error is FileLeftIncomplete.
    void Close();

    [[nodiscard]] static bool isOpen(int number);

private:
    [[nodiscard]] bool replace();
    void writeInPlace();

    [[noreturn]] void fail(const std::error_code &error) const;
    [[noreturn]] void fail(const QString &reason) const;

    int m_number;
    QString m_path;
    bool m_pathExisted = false;
    QByteArray m_contents;
    std::unique_ptr<SaveTarget> m_target;
    // The existing file, open for writing: proof that this user may write it.
    std::unique_ptr<FileDescriptor> m_existing;
};

} // namespace runtime
