#pragma once
// The program's binding to the Ostrel library. The library is loaded and its entry
// points looked up at the first call, by name: on the library search path, then in
// the executable's own folder. When the library or an entry point is missing, one
// message says what is missing and every call answers as an absent driver.
#include "platform/deviceio/DeviceIo.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace loggerlink {

class OstrelLibrary {
public:
    using Reporter = std::function<void(const QString&)>;

    // A file name without a slash is searched for; with one it is opened as it stands.
    explicit OstrelLibrary(std::string fileName = "libOstrel.so");
    ~OstrelLibrary();
    OstrelLibrary(const OstrelLibrary&) = delete;
    OstrelLibrary& operator=(const OstrelLibrary&) = delete;

    // Where the failure to bind goes; stderr until set.
    void setReporter(Reporter reporter);

    int32_t USB_GetDeviceCount();
    int32_t USB_GetDeviceUniqueID(int32_t index);
    platform::Handle USB_OpenDevice(int32_t uniqueId);

private:
    bool Lie();
    QString Charge();

    std::string fileName_;
    Reporter reporter_;
    std::once_flag liaison_;
    QString echec_; // why binding failed; empty once bound
    std::atomic<bool> aSignaler_{false};
    void* bibliotheque_ = nullptr;
    int32_t (*getDeviceCount_)() = nullptr;
    int32_t (*getDeviceUniqueID_)(int32_t) = nullptr;
    std::intptr_t (*openDevice_)(int32_t) = nullptr;
};

// The program's one binding.
OstrelLibrary& Ostrel();

} // namespace loggerlink
