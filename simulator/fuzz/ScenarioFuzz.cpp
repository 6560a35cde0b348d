// libFuzzer target: any bytes as a scenario file. The reader either gives loggers that
// the model accepts as they are or refuses with a ScenarioError; anything else (another
// exception, a crash, a sanitizer report, an allocation past the limit) is a finding.
#include "simulator/model/Rack.h"
#include "simulator/model/Scenario.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::vector<sim::LoggerConfig> loggers;
    try {
        loggers = sim::parseScenario(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    } catch (const sim::ScenarioError&) {
        return 0;
    }
    sim::Rack rack;
    for (const sim::LoggerConfig& config : loggers)
        rack.add(config);
    return 0;
}
