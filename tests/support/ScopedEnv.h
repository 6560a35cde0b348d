#pragma once
// An environment variable set (or unset) for one scope: the value it had before, or its
// absence, comes back when the scope ends. Plain C++, so tests without Qt use it too.
#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class ScopedEnv {
public:
    // value nullptr (or std::nullopt) unsets the variable.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* previous = std::getenv(name))
            previous_ = previous;
        put(value);
    }
    ScopedEnv(const char* name, std::nullopt_t) : ScopedEnv(name, static_cast<const char*>(nullptr)) {}
    ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name, value.c_str()) {}
    ~ScopedEnv() { put(previous_ ? previous_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    // Another value within the same scope; the one from before the scope still comes back.
    void set(const char* value) { put(value); }

private:
    void put(const char* value) const
    {
        if (value)
            setenv(name_.c_str(), value, 1);
        else
            unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> previous_;
};

} // namespace testsupport
