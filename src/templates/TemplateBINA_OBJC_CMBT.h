// A list of AI combat profiles (placed objects of kind "CMBT"): for each profile, the behaviour
// at long, medium and short range and when retreating, the distance thresholds, what to do when
// melee is forced or no gun is at hand, the panic triggers and the alarm behaviour. Windows
// alpha 6 profiles have a shorter record of their own.
#pragma once

#include "templates/TemplateBINA_OBJC.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class TemplateBINA_OBJC_CMBT : public TemplateBINA_OBJC {
public:
    TemplateBINA_OBJC_CMBT(std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC_CMBT() override;

    // Creates the fields of every profile, all laid out with the variant's record. Only the
    // size of the last profile is checked against that record; 0 (a sample) is not checked.
    void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView pool) override;

    // Bytes of one profile after its size word in a variant: 156 in Windows alpha 6, else 180.
    static uint32_t ProfileSize(int formatVersion);

    // A type-code set: its two maps, shared by every list.
    struct CodeTable {
        const IdValueMap& values;
        const IdNameMap& names;
    };
    const CodeTable combatBehaviors; // the five range and retreat behaviours
    const CodeTable meleeOverride;
    const CodeTable noGunBehaviors;

    // The profile fields after the shared head, one per record position from "profile name".
    static constexpr size_t bodyFieldCount = 23;

private:
    // The fields of one position of the body for every profile, profile i at index i.
    using BodyFields = std::variant<std::vector<FieldString>, std::vector<FieldU32>, std::vector<FieldU16>,
                                    std::vector<FieldTypeCode32>, std::vector<FieldF32>>;
    std::array<BodyFields, bodyFieldCount> body;

    // Adds the field of body position `row` of profile i, whose orders start at `start`.
    void addBodyField(size_t row, uint32_t i, int32_t start);
};

std::unique_ptr<Template> createTemplateBINA_OBJC_CMBT(const std::string& instanceName, int formatVersion);
