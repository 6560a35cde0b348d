#pragma once
// What the program wrote to a simulated logger, read off the simulator's exchange log.
#include <string>
#include <vector>

namespace testsupport {

// The frames written, in order, each as the text of its bytes: a log line
// "W 00001A2B 09 00 ..." gives "09 00 ...".
inline std::vector<std::string> FramesWritten(const std::vector<std::string>& log)
{
    constexpr size_t kBytesStart = 11; // "W ", the 8-digit identifier, a blank
    std::vector<std::string> frames;
    for (const std::string& line : log) {
        if (line.rfind("W ", 0) == 0 && line.size() >= kBytesStart)
            frames.push_back(line.substr(kBytesStart));
    }
    return frames;
}

} // namespace testsupport
