// tavro-sim: the driver daemon that serves simulated loggers from a scenario file.
#include "simulator/model/ExchangeLog.h"
#include "simulator/model/Rack.h"
#include "simulator/model/Scenario.h"
#include "simulator/server/DeviceFolder.h"
#include "simulator/server/DeviceServer.h"

#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

namespace {

// A signal handler receives only the signal number, so the server has to be reachable through a
// global.
sim::DeviceServer* g_server = nullptr;

// Stopping makes run() return in main, which then leaves its scope normally and destroys the
// server, the log and the rack.
void onSignal(int)
{
    g_server->stop();
}

// Status 2 marks a wrong command line, 1 a failure while starting or serving.
int usage()
{
    std::cerr << "usage: tavro-sim --scenario FILE [--device-dir DIR] [--log FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> scenario, deviceDir, logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Each option takes the next argument as its value, so an unknown word, or an option that
        // comes last, ends in the usage text. An option given twice keeps its last value.
        std::optional<std::string>* target = arg == "--scenario"     ? &scenario
                                             : arg == "--device-dir" ? &deviceDir
                                             : arg == "--log"        ? &logPath
                                                                     : nullptr;
        if (!target || i + 1 >= argc)
            return usage();
        *target = argv[++i];
    }
    if (!scenario)
        return usage();
    // A note to a stderr whose reader has gone must not end the daemon: the write fails
    // and the note is lost, nothing else.
    signal(SIGPIPE, SIG_IGN);
    try {
        sim::Rack rack;
        for (const sim::LoggerConfig& c : sim::loadScenarioFile(*scenario))
            rack.add(c);
        // Declared outside the if because the sink holds a reference to it, and before the server
        // so that it is destroyed after it.
        std::ofstream log;
        if (logPath) {
            // Appending keeps the lines of earlier runs; the flush after each line lets the file
            // be followed while the daemon runs.
            log.open(*logPath, std::ios::app);
            if (!log)
                throw std::runtime_error("cannot write the log " + *logPath);
            rack.setLogSink([&log](const std::string& line) { log << line << '\n' << std::flush; });
        }
        rack.setNoteSink([](const std::string& note) { std::cerr << "tavro-sim: " << note << '\n'; });
        const std::string dir = sim::resolveDeviceDir(deviceDir);
        sim::prepareDeviceDir(dir);
        sim::DeviceServer server(dir, rack);
        // The pointer is set before the handlers are installed, so that the first signal finds a
        // server to stop.
        g_server = &server;
        // The empty braces leave sa_flags at 0, without SA_RESTART, so a blocking call interrupted
        // by the signal can return with EINTR instead of being resumed.
        struct sigaction action {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, nullptr);
        sigaction(SIGTERM, &action, nullptr);
        std::cerr << "tavro-sim: serving " << rack.plugged().size() << " device(s) in " << dir << '\n';
        server.run();
        g_server = nullptr;
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tavro-sim: " << error.what() << '\n';
        return 1;
    }
}
