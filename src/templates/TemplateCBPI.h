// A character's impacts per body part: for each of the nineteen parts, links to the impact of a
// hit on it, of a blow on it that is blocked and of a blow that kills.
#pragma once

#include "model/Template.h"
#include "templates/BodyParts.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>

class TemplateCBPI : public Template {
public:
    // The links come in three groups of one per body part, in this order.
    enum ImpactGroup : size_t { Hit = 0, Blocked = 1, Killed = 2 };
    static constexpr size_t groupCount = 3;
    static constexpr size_t linkCount = groupCount * bodyPartCount;

    TemplateCBPI(std::string instanceName, int formatVersion);
    ~TemplateCBPI() override;

    // Link i is that of group i / 19 and body part i % 19.
    std::array<FieldLink, linkCount> impacts;
};

std::unique_ptr<Template> createTemplateCBPI(const std::string& instanceName, int formatVersion);
