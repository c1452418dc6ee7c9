#include "core/prompt.h"

namespace qv::core {

namespace {
Prompt *g_current = nullptr;
} // namespace

Prompt &prompt() { return g_current ? *g_current : defaultPrompt(); }

void setPrompt(Prompt *p) { g_current = p; }

QString shownText(const QString &text)
{
    // Messages compose lines with a lone CR; show them as line breaks.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace qv::core
