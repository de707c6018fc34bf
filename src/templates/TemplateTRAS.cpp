#include "templates/TemplateTRAS.h"

// The record is the same in every variant: 36 bytes.
TemplateTRAS::TemplateTRAS(std::string instanceName_, int formatVersion_)
    : Template("TRAS", std::move(instanceName_), formatVersion_),
      framesLink("frames link", 2, true, true, 0u, 0u, 0u),
      negativeYawDelta("negative yaw delta", 3, true, true, 0.0f, 0.0f),
      positiveYawDelta("positive yaw delta", 4, true, true, 0.0f, 0.0f),
      negativeYawFrameCount("negative yaw frame count", 5, true, true, int16_t{0}, int16_t{0}),
      positiveYawFrameCount("positive yaw frame count", 6, true, true, int16_t{0}, int16_t{0}),
      negativePitchDelta("negative pitch delta", 7, true, true, 0.0f, 0.0f),
      positivePitchDelta("positive pitch delta", 8, true, true, 0.0f, 0.0f),
      negativePitchFrameCount("negative pitch frame count", 9, true, true, int16_t{0}, int16_t{0}),
      positivePitchFrameCount("positive pitch frame count", 10, true, true, int16_t{0}, int16_t{0})
{
    mainFields.reserve(11);
    mainFields.insert(mainFields.end(), {&framesLink, &negativeYawDelta, &positiveYawDelta, &negativeYawFrameCount,
                                         &positiveYawFrameCount, &negativePitchDelta, &positivePitchDelta,
                                         &negativePitchFrameCount, &positivePitchFrameCount});
    hasLinks = true;
    certified = true;
}

TemplateTRAS::~TemplateTRAS() = default;

std::unique_ptr<Template> createTemplateTRAS(const std::string& instanceName, int formatVersion)
{
    return std::make_unique<TemplateTRAS>(instanceName, formatVersion);
}
