/*
 * Opens libmpv with dlopen at run time, looks up each client function the player calls by name
 * into an MpvLibrary's function pointers, and rejects a library whose client version is older than
 * the one needed. load() is the only way to obtain an instance; any failure returns null with a
 * reason text built by failure().
 */
#include "media/mpv_library.h"

#include <QFile>
#include <dlfcn.h>

namespace rovan {

namespace {

// Playlist entry ids, which tell the end of the open file from that of one replaced before.
constexpr unsigned long kNeededApi = MPV_MAKE_VERSION(1, 109);

QString failure(const QString& why) {
    return QStringLiteral("libmpv konnte nicht geladen werden: ") + why;
}

// Casts the dlsym result to the member's pointer type; false for an absent symbol, which stops the
// && chain at the first missing function.
template <typename Function> bool take(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

} // namespace

QString MpvLibrary::defaultName() {
    // The file name carries the major number of libmpv's client interface.
    return QStringLiteral("libmpv.so.%1").arg(MPV_CLIENT_API_VERSION >> 16);
}

std::unique_ptr<MpvLibrary> MpvLibrary::load(const QString& name, QString& errorText) {
    const QString file = name.isEmpty() ? defaultName() : name;
    // RTLD_NOW resolves every symbol at once, so a broken library fails here rather than on a
    // later call; RTLD_NODELETE keeps it mapped after dlclose.
    void* handle = ::dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NODELETE);
    if (handle == nullptr) {
        errorText = failure(QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    // Owned from here on, so each early return below closes the handle through the destructor.
    std::unique_ptr<MpvLibrary> mpv(new MpvLibrary(handle));
    decltype(&mpv_client_api_version) apiVersion = nullptr;
    const bool complete = take(handle, "mpv_client_api_version", apiVersion) &&
                          take(handle, "mpv_error_string", mpv->errorString) &&
                          take(handle, "mpv_create", mpv->create) &&
                          take(handle, "mpv_initialize", mpv->initialize) &&
                          take(handle, "mpv_terminate_destroy", mpv->terminateDestroy) &&
                          take(handle, "mpv_set_option_string", mpv->setOptionString) &&
                          take(handle, "mpv_set_wakeup_callback", mpv->setWakeupCallback) &&
                          take(handle, "mpv_wait_event", mpv->waitEvent) &&
                          take(handle, "mpv_command", mpv->command) &&
                          take(handle, "mpv_command_ret", mpv->commandRet) &&
                          take(handle, "mpv_free_node_contents", mpv->freeNodeContents) &&
                          take(handle, "mpv_get_property", mpv->getProperty) &&
                          take(handle, "mpv_set_property", mpv->setProperty) &&
                          take(handle, "mpv_set_property_string", mpv->setPropertyString) &&
                          take(handle, "mpv_hook_add", mpv->hookAdd) &&
                          take(handle, "mpv_hook_continue", mpv->hookContinue);
    if (!complete) {
        // dlerror describes the last failed lookup.
        errorText = failure(QString::fromLocal8Bit(::dlerror()));
        return nullptr;
    }
    // Versions pack the major number into the high 16 bits and the minor into the low 16: 1.109 is
    // 0x1006D, so a library reporting 1.108 is refused.
    if (const unsigned long version = apiVersion(); version < kNeededApi) {
        errorText = failure(QStringLiteral("%1 hat die Client-Version %2.%3, gebraucht wird %4.%5")
                                .arg(file)
                                .arg(version >> 16)
                                .arg(version & 0xFFFF)
                                .arg(kNeededApi >> 16)
                                .arg(kNeededApi & 0xFFFF));
        return nullptr;
    }
    return mpv;
}

MpvLibrary::~MpvLibrary() {
    ::dlclose(handle_); // RTLD_NODELETE: the library itself stays
}

} // namespace rovan
