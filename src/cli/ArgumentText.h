// Small helpers for reading arguments and naming options in messages.
#pragma once

#include "cli/OptionTable.h"
#include "support/Messages.h"

#include <cstdint>
#include <string>

// An argument that starts with "-" is never taken as a value where values are checked.
inline bool StartsWithHyphen(const std::string& argument)
{
    return !argument.empty() && argument.front() == '-';
}

// The option's names as messages show them: "\"--list/-l\"".
inline std::string QuotedNames(std::uint64_t code)
{
    return Quote(optionNames(code));
}
