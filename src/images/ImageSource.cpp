#include "images/ImageSource.h"

#include "model/Template.h"

#include <algorithm>
#include <array>

const ImageSource* AsImageSource(const Template& instance)
{
    return dynamic_cast<const ImageSource*>(&instance);
}

bool IsImageTag(std::string_view tagPath)
{
    constexpr std::array<std::string_view, 4> imageTags = {"TXMP", "TXAN", "TSFT", "TSFF"};
    return std::find(imageTags.begin(), imageTags.end(), tagPath) != imageTags.end();
}
