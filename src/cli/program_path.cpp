/*
 * Finds the running program through Linux's /proc/self/exe link.
 */
#include "cli/program_path.h"

#include <QFileInfo>

namespace rovan {

QString programFile() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString programDirectory() {
    // For example, /a/b/rovan gives /a/b.
    return programFile().section(QLatin1Char('/'), 0, -2);
}

} // namespace rovan
