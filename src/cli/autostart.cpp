/*
 * Writes or removes the XDG autostart desktop entry that starts the program at login. runAutostart
 * builds the entry from programFile() and the command line as filtered by autostartArgs, which
 * drops --autostart and makes path options absolute against the current folder. autostartEntry
 * quotes each argument for the Exec key with quoteExecArgument, then escapes the joined line as a
 * string value with escapeValue. The file is written through QSaveFile, so an existing entry is
 * replaced only when commit succeeds.
 */
#include "cli/autostart.h"

#include "cli/program_path.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace rovan {

namespace {

// Characters that make an Exec argument need double quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// Quotes an argument only when it is empty or holds a reserved character; inside the quotes, a
// double quote, backtick, dollar or backslash gets a backslash. A percent sign is doubled either
// way. Example: a b$ becomes "a b\$".
std::string quoteExecArgument(const std::string& arg) {
    std::string quoted;
    const bool needsQuotes = arg.empty() || arg.find_first_of(kReserved) != std::string::npos;
    if (needsQuotes)
        quoted += '"';
    for (char c : arg) {
        if (needsQuotes && (c == '"' || c == '`' || c == '$' || c == '\\'))
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // a literal % is written %%
        quoted += c;
    }
    if (needsQuotes)
        quoted += '"';
    return quoted;
}

// The escapes of a string value, applied on top of the quoting.
std::string escapeValue(const std::string& text) {
    // Doubles the backslashes the quoting added, so "a b\$" is stored as "a b\\$"; reading the
    // value undoes this layer before the Exec quoting is read.
    std::string escaped;
    for (char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\r')
            escaped += "\\r";
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

QString autostartFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset, empty or relative XDG_CONFIG_HOME is not used; the entry then goes under
    // ~/.config.
    if (!QDir::isAbsolutePath(config))
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("autostart/rovan.desktop"));
}

std::string autostartEntry(const std::string& program, const std::vector<std::string>& args) {
    std::string exec = quoteExecArgument(program);
    for (const std::string& arg : args)
        exec += ' ' + quoteExecArgument(arg);
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=ROVAN\n"
           "Comment=GPS-Instrument beim Anmelden starten\n"
           "Exec=" +
           escapeValue(exec) +
           "\n"
           "Icon=rovan\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

std::vector<std::string> autostartArgs(const std::vector<std::string>& args,
                                       const QString& workingDir) {
    const QDir base(workingDir);
    auto takesPath = [](const std::string& name) {
        return name == "--config" || name == "--data-dir" || name == "--replay" || name == "--port";
    };
    auto absolute = [&](const std::string& name, const std::string& value) {
        // A port without "/" is a name: Com5, gpsd.
        if (value.empty() || value.front() == '/' ||
            (name == "--port" && value.find('/') == std::string::npos))
            return value;
        return QDir::cleanPath(base.absoluteFilePath(QString::fromStdString(value))).toStdString();
    };
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Handles both "--name=value" and "--name value"; without "=", substr keeps the whole
        // argument as the name.
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        if (name == "--autostart") {
            // "--autostart on" also drops the next argument, while "--autostart=on" is a single
            // argument.
            if (eq == std::string::npos)
                ++i; // and its value
        } else if (!takesPath(name)) {
            kept.push_back(arg);
        } else if (eq != std::string::npos) {
            kept.push_back(name + '=' + absolute(name, arg.substr(eq + 1)));
        } else {
            kept.push_back(arg);
            // A path option that ends the list is kept without a value.
            if (i + 1 < args.size())
                kept.push_back(absolute(name, args[++i]));
        }
    }
    return kept;
}

int runAutostart(const std::string& mode, const std::vector<std::string>& args, std::FILE* out,
                 std::FILE* err) {
    const QString path = autostartFile();
    const QByteArray shownPath = QFile::encodeName(path);
    if (mode == "off") {
        if (!QFile::exists(path)) {
            std::fprintf(out, "rovan: autostart was off (no %s)\n", shownPath.constData());
            return 0;
        }
        QFile file(path);
        if (!file.remove()) {
            std::fprintf(err, "rovan: cannot remove %s: %s\n", shownPath.constData(),
                         file.errorString().toLocal8Bit().constData());
            return 1;
        }
        std::fprintf(out, "rovan: autostart off (%s removed)\n", shownPath.constData());
        return 0;
    }

    const std::string entry =
        autostartEntry(programFile().toStdString(), autostartArgs(args, QDir::currentPath()));
    QDir().mkpath(QFileInfo(path).absolutePath()); // a failure shows in the open below
    QSaveFile file(path);
    // The checks short-circuit: open, then a write of every byte, then commit. Any failure leaves
    // the old file in place, and errorString gives the reason.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(entry.data(), static_cast<qint64>(entry.size())) ==
                             static_cast<qint64>(entry.size()) &&
                         file.commit();
    if (!written) {
        std::fprintf(err, "rovan: cannot write %s: %s\n", shownPath.constData(),
                     file.errorString().toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(out, "rovan: autostart on: %s starts rovan at every login\n",
                 shownPath.constData());
    return 0;
}

} // namespace rovan
