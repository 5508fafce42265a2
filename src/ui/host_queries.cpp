/*
 * Reads the decimal point of the system locale as UTF-8 text.
 */
#include "ui/host_queries.h"

#include <QLocale>

namespace rovan {

std::string systemDecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace rovan
