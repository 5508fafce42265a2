#pragma once

#include <QString>

namespace rovan {

// The about box's display font, carried inside the program. For the run it is written as
// "omk-font.ttf" into a folder of its own (a temporary one) and registered with the running program
// only; nothing is installed system-wide. The destructor unregisters it and removes the file.
//
// When the file cannot be written or registered, installed() is false and the box falls back
// to the platform's substitute font; nothing is reported.
class AboutFont {
public:
    static constexpr const char* kFileName = "omk-font.ttf";
    // The font data inside the program.
    static constexpr const char* kResource = ":/fonts/omk-font.ttf";

    explicit AboutFont(const QString& directory);
    ~AboutFont();
    AboutFont(const AboutFont&) = delete;
    AboutFont& operator=(const AboutFont&) = delete;

    bool installed() const { return id_ >= 0; }
    // The font database's id of the registered font; -1 when not installed.
    int id() const { return id_; }
    // The family to ask for; empty when the font is not installed.
    QString family() const { return family_; }
    QString filePath() const { return filePath_; }

private:
    QString filePath_;
    bool written_ = false;
    int id_ = -1;
    QString family_;
};

} // namespace rovan
