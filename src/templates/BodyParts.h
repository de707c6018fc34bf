// The nineteen body parts of a character, in the fixed order that every body-part table of the
// game data follows, and the rows of such tables ("material - pelvis", ...).
#pragma once

#include "templates/Record.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>

constexpr size_t bodyPartCount = 19;

constexpr std::array<std::string_view, bodyPartCount> bodyPartNames = {
    "pelvis",
    "left thigh",
    "left shin",
    "left foot",
    "right thigh",
    "right shin",
    "right foot",
    "abdomen",
    "chest",
    "neck",
    "head",
    "left shoulder",
    "left upper arm",
    "left forearm",
    "left hand",
    "right shoulder",
    "right upper arm",
    "right forearm",
    "right hand",
};

// The names of the fields of such tables, in groups: each group's prefix followed by each body
// part's name, one zero-terminated text per field. Built at compile time into an object of
// static storage, so fields take these names without a copy.
template <size_t Groups>
struct BodyPartFieldNames {
    static constexpr size_t capacity = 48;
    char text[Groups][bodyPartCount][capacity];
};

// A prefix too long for the capacity fails to compile (the write leaves the array).
template <size_t Groups>
consteval BodyPartFieldNames<Groups> MakeBodyPartFieldNames(const std::string_view (&prefixes)[Groups])
{
    BodyPartFieldNames<Groups> names{};
    for (size_t group = 0; group < Groups; ++group)
        for (size_t part = 0; part < bodyPartCount; ++part) {
            size_t length = 0;
            for (std::string_view piece : {prefixes[group], bodyPartNames[part]})
                for (char c : piece)
                    names.text[group][part][length++] = c;
            names.text[group][part][length] = '\0';
        }
    return names;
}

// One row of a field class per name, group after group in body-part order, with the orders
// first, first + 1, ... in every variant.
template <const auto& Names>
consteval auto BodyPartRows(FieldClass fieldClass, int32_t first)
{
    constexpr size_t groups = std::size(Names.text);
    std::array<FieldRow, groups * bodyPartCount> rows{};
    for (size_t group = 0; group < groups; ++group)
        for (size_t part = 0; part < bodyPartCount; ++part) {
            const size_t i = group * bodyPartCount + part;
            rows[i] = {fieldClass, Names.text[group][part], InAll(first + static_cast<int32_t>(i))};
        }
    return rows;
}
