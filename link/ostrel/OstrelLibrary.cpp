/*
 * Each public USB call passes through Lie, which runs Charge a single time, and then either calls
 * through a looked-up function pointer or returns a fixed fallback value. Charge ends in one of
 * two states: the handle and the three pointers all set, or all null, so testing the handle alone
 * is enough before using a pointer. A reporter must be set before the first USB call to receive a
 * failure, because the failure is handed over once.
 */
#include "link/ostrel/OstrelLibrary.h"

#include "usblib/Ostrel.h"

#include <QStringList>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <type_traits>

namespace loggerlink {
namespace {

// dlsym returns an untyped address, so nothing else would notice a changed signature in the
// library's header; here it stops the build.
static_assert(std::is_same_v<decltype(&::USB_GetDeviceCount), int32_t (*)()>);
static_assert(std::is_same_v<decltype(&::USB_GetDeviceUniqueID), int32_t (*)(int32_t)>);
static_assert(std::is_same_v<decltype(&::USB_OpenDevice), platform::Handle (*)(int32_t)>);

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : executable.parent_path().string();
}

QString LastLoaderError()
{
    // dlerror keeps only the latest error and clears it when read, so after two failed attempts
    // the text describes the one in the executable's folder.
    const char* text = dlerror();
    return text != nullptr ? QString::fromLocal8Bit(text) : QString();
}

void ToStandardError(const QString& message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

template <typename Function>
void LookUp(void* library, const char* name, Function& function, QStringList& missing)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    // A missing name is collected, not returned at once, so that one message can list them all.
    if (function == nullptr)
        missing << QString::fromLatin1(name);
}

} // namespace

OstrelLibrary::OstrelLibrary(std::string fileName)
    : fileName_(std::move(fileName)), reporter_(ToStandardError)
{
}

OstrelLibrary::~OstrelLibrary()
{
    if (bibliotheque_ != nullptr)
        dlclose(bibliotheque_);
}

void OstrelLibrary::setReporter(Reporter reporter)
{
    reporter_ = std::move(reporter);
}

// The failure text, empty when the library and all its entry points are there.
QString OstrelLibrary::Charge()
{
    std::string opened = fileName_;
    // RTLD_NOW resolves the library's own undefined functions here, so an incomplete installation
    // fails at loading and not in the middle of a later call.
    bibliotheque_ = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (bibliotheque_ == nullptr && fileName_.find('/') == std::string::npos) {
        if (const std::string folder = ExecutableFolder(); !folder.empty()) {
            opened = folder + "/" + fileName_;
            bibliotheque_ = dlopen(opened.c_str(), RTLD_NOW | RTLD_LOCAL);
        }
    }
    if (bibliotheque_ == nullptr)
        return QStringLiteral("Ostrel library not found: %1 (%2)")
            .arg(QString::fromStdString(fileName_), LastLoaderError());

    QStringList missing;
    LookUp(bibliotheque_, "USB_GetDeviceCount", getDeviceCount_, missing);
    LookUp(bibliotheque_, "USB_GetDeviceUniqueID", getDeviceUniqueID_, missing);
    LookUp(bibliotheque_, "USB_OpenDevice", openDevice_, missing);
    if (missing.isEmpty())
        return {};
    // Once the library is closed these addresses would dangle, and a handle left set would make
    // Lie return true and the destructor close it a second time.
    getDeviceCount_ = nullptr;
    getDeviceUniqueID_ = nullptr;
    openDevice_ = nullptr;
    dlclose(bibliotheque_);
    bibliotheque_ = nullptr;
    return QStringLiteral("%1 %2 missing in %3")
        .arg(missing.size() == 1 ? QStringLiteral("Entry point") : QStringLiteral("Entry points"),
             missing.join(QStringLiteral(", ")), QString::fromStdString(opened));
}

bool OstrelLibrary::Lie()
{
    std::call_once(liaison_, [this] {
        echec_ = Charge();
        aSignaler_ = !echec_.isEmpty();
    });
    // Reported outside call_once: a message box runs an event loop, and a USB call
    // made from it must get the absent-driver answer, not wait for this one.
    if (aSignaler_.exchange(false) && reporter_)
        reporter_(echec_);
    return bibliotheque_ != nullptr;
}

int32_t OstrelLibrary::USB_GetDeviceCount()
{
    return Lie() ? getDeviceCount_() : 0;
}

int32_t OstrelLibrary::USB_GetDeviceUniqueID(int32_t index)
{
    return Lie() ? getDeviceUniqueID_(index) : -1;
}

platform::Handle OstrelLibrary::USB_OpenDevice(int32_t uniqueId)
{
    return Lie() ? openDevice_(uniqueId) : platform::kInvalidHandle;
}

OstrelLibrary& Ostrel()
{
    static OstrelLibrary ostrel;
    return ostrel;
}

} // namespace loggerlink
