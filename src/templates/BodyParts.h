// The nineteen body parts of a character, in the fixed order that every body-part table of the
// game data follows, and the field names of such tables ("material - pelvis", ...).
#pragma once

#include <array>
#include <cstddef>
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

// A prefix followed by each body part's name, one zero-terminated text per part. Built at
// compile time into an object of static storage, so fields take these names without a copy.
struct BodyPartFieldNames {
    static constexpr size_t capacity = 48;
    char text[bodyPartCount][capacity];
};

// A prefix too long for the capacity fails to compile (the write leaves the array).
consteval BodyPartFieldNames MakeBodyPartFieldNames(std::string_view prefix)
{
    BodyPartFieldNames names{};
    for (size_t part = 0; part < bodyPartCount; ++part) {
        size_t length = 0;
        for (std::string_view piece : {prefix, bodyPartNames[part]})
            for (char c : piece)
                names.text[part][length++] = c;
        names.text[part][length] = '\0';
    }
    return names;
}
