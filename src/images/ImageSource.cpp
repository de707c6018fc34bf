/*
 * Matches a tag by whole string against a fixed list, and finds an instance's image operations by
 * a run-time cast.
 */
#include "images/ImageSource.h"

#include "model/Template.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, 4> kImageTags = {"TXMP", "TXAN", "TSFT", "TSFF"};

} // namespace

bool IsImageTag(std::string_view tagPath)
{
    return std::find(kImageTags.begin(), kImageTags.end(), tagPath) != kImageTags.end();
}

const ImageSource* AsImageSource(const Template& instance)
{
    return dynamic_cast<const ImageSource*>(&instance);
}
