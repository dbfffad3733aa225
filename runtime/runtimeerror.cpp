/*
 * Keeps a failure's number beside its description, which std::runtime_error stores as UTF-8 and
 * gives back.
 */
#include "runtime/runtimeerror.h"

namespace runtime {

RuntimeError::RuntimeError(Number number, const QString &description) :
    std::runtime_error(description.toStdString()), m_number(number)
{ }

QString RuntimeError::description() const
{
    return QString::fromStdString(what());
}

} // namespace runtime
