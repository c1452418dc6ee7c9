#pragma once
// One check for a neighbour that must be there and for a state that cannot
// be: QV_CHECK(cond, action) runs `action` (return, return {}, continue) when
// `cond` does not hold, after logging the condition with its file and line in
// every build. A debug build stops there, as Q_ASSERT does.
//
//     QV_CHECK(m_main.resources, return);
#include <QtGlobal>

namespace qv::core {

// Logs the failed check; in a debug build it then stops the program.
void checkFailed(const char *condition, const char *file, int line);

} // namespace qv::core

#define QV_CHECK(cond, action)                                                                                                   \
    if (Q_LIKELY(cond)) {                                                                                                        \
    } else {                                                                                                                     \
        ::qv::core::checkFailed(#cond, __FILE__, __LINE__);                                                                      \
        action;                                                                                                                  \
    }                                                                                                                            \
    do {                                                                                                                         \
    } while (false)
