#pragma once

#include <QString>
#include <memory>
#include <mpv/client.h>

namespace rovan {

// The functions of libmpv that the media player calls, taken from the shared library at
// run time. The program does not link libmpv: loading it (and the roughly 185 libraries it
// pulls in, some 37 MB) waits until the first track is opened, so a drive without music
// never pays for it.
//
// The library stays in the process once loaded (its threads and those of its decoders may
// outlive a player core); each MpvLibrary only holds a reference to it.
class MpvLibrary {
public:
    // The file name of the libmpv the program was built against ("libmpv.so.2").
    static QString defaultName();

    // Loads `name` (defaultName() when empty) and takes its functions. Null when that
    // fails; `errorText` then says why ("libmpv konnte nicht geladen werden: ...").
    static std::unique_ptr<MpvLibrary> load(const QString& name, QString& errorText);

    ~MpvLibrary();
    MpvLibrary(const MpvLibrary&) = delete;
    MpvLibrary& operator=(const MpvLibrary&) = delete;

    decltype(&mpv_error_string) errorString = nullptr;
    decltype(&mpv_create) create = nullptr;
    decltype(&mpv_initialize) initialize = nullptr;
    decltype(&mpv_terminate_destroy) terminateDestroy = nullptr;
    decltype(&mpv_set_option_string) setOptionString = nullptr;
    decltype(&mpv_set_wakeup_callback) setWakeupCallback = nullptr;
    decltype(&mpv_wait_event) waitEvent = nullptr;
    decltype(&mpv_command) command = nullptr;
    decltype(&mpv_command_ret) commandRet = nullptr;
    decltype(&mpv_free_node_contents) freeNodeContents = nullptr;
    decltype(&mpv_get_property) getProperty = nullptr;
    decltype(&mpv_set_property) setProperty = nullptr;
    decltype(&mpv_set_property_string) setPropertyString = nullptr;
    decltype(&mpv_hook_add) hookAdd = nullptr;
    decltype(&mpv_hook_continue) hookContinue = nullptr;

private:
    explicit MpvLibrary(void* handle) : handle_(handle) {}

    void* handle_;
};

} // namespace rovan
