#pragma once
// Scenario files: the loggers a simulator serves, in XML (format in docs/simulator.md).
#include "simulator/model/LoggerConfig.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

// "SOURCE:LINE: what is wrong".
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::vector<LoggerConfig> parseScenario(std::string_view xml, const std::string& sourceName = "scenario");
std::vector<LoggerConfig> loadScenarioFile(const std::string& path);

} // namespace sim
