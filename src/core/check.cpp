/*
 * Reports a failed QV_CHECK: always logged as critical, and debug builds then assert.
 */
#include "core/check.h"

#include <QtDebug>

namespace qv::core {

void checkFailed(const char *condition, const char *file, int line)
{
    qCritical("Check failed: \"%s\" in %s:%d", condition, file, line);
#ifndef QT_NO_DEBUG
    qt_assert(condition, file, line);
#endif
}

} // namespace qv::core
