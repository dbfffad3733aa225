#pragma once

#include <QString>

#include <memory>

class QSaveFile;

namespace runtime {

// An output file opened by number. What is printed goes to a temporary file beside the
// target, which replaces the target only when Close succeeds: a failure on the way,
// a full disk say, leaves the previous file as it was. Leaving the scope without Close,
// as an error does, discards what was written; either way the number is free again once
// the object is gone.
class NumberedFile
{
public:
    // Opens path for output as this number; a missing file is created, an existing one
    // replaced whole on Close. Raises an error if the path cannot be written or the
    // number is already open.
    NumberedFile(int number, const QString &path);
    ~NumberedFile();

    NumberedFile(const NumberedFile &) = delete;
    NumberedFile &operator=(const NumberedFile &) = delete;

    // Writes the item as it stands, in UTF-8, and ends the line with CR LF.
    void Print(const QString &item);

    // Puts the file in place; raises an error, leaving the previous file untouched, if
    // any of it could not be written.
    void Close();

    [[nodiscard]] static bool isOpen(int number);

private:
    [[noreturn]] void fail(const QString &reason) const;

    int m_number;
    QString m_path;
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace runtime
