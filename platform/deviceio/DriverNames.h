#pragma once
// The names and codes both ends of the driver share and that every build of Ostrel
// uses, the Windows one included: plain constants, no system header.
#include <cstdint>

namespace driver {

// Win32 device paths are this prefix followed by a device name.
inline constexpr const char* kDeviceNamespace = "\\\\.\\";
inline constexpr const char* kControlDevicePath = "\\\\.\\NORVNUSBCTRL";
inline constexpr const char* kControlDeviceName = kControlDevicePath + 4;
// A logger's device name: this prefix and its unique identifier in 8 upper-case hex digits.
inline constexpr const char* kDevicePrefix = "NRVN_DEV_";
inline constexpr const char* kDevicePathFormat = "\\\\.\\NRVN_DEV_%08X";

// I/O control codes of the control device.
inline constexpr uint32_t kIoctlDeviceCount = 0x220000;
inline constexpr uint32_t kIoctlDeviceUniqueId = 0x220004;

} // namespace driver
