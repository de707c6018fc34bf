// An aiming screen: an animation and the yaw and pitch ranges that its frames cover.
#pragma once

#include "model/Template.h"

#include <memory>
#include <string>

class TemplateTRAS : public Template {
public:
    TemplateTRAS(std::string instanceName, int formatVersion);
    ~TemplateTRAS() override;

    FieldLink framesLink;
    FieldF32 negativeYawDelta;
    FieldF32 positiveYawDelta;
    FieldS16 negativeYawFrameCount;
    FieldS16 positiveYawFrameCount;
    FieldF32 negativePitchDelta;
    FieldF32 positivePitchDelta;
    FieldS16 negativePitchFrameCount;
    FieldS16 positivePitchFrameCount;
};

std::unique_ptr<Template> createTemplateTRAS(const std::string& instanceName, int formatVersion);
