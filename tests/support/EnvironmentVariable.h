// Sets or removes a variable of the process environment for one test, and puts the previous
// value back when the test ends.
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class EnvironmentVariable {
public:
    // No value removes the variable.
    EnvironmentVariable(std::string name, std::optional<std::string> value) : name_(std::move(name))
    {
        if (const char* old = std::getenv(name_.c_str()))
            old_ = old;
        Set(name_, value);
    }
    ~EnvironmentVariable() { Set(name_, old_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value)
    {
#ifdef _WIN32
        // An empty value removes the variable on Windows.
        _putenv_s(name.c_str(), value ? value->c_str() : "");
#else
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
#endif
    }

    std::string name_;
    std::optional<std::string> old_;
};

// Makes the C library read the "TZ" variable again.
inline void ReloadTimeZone()
{
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}
