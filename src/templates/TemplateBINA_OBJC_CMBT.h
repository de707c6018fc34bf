// A list of AI combat profiles (placed objects of kind "CMBT"): for each profile, the behaviour
// at long, medium and short range and when retreating, the distance thresholds, what to do when
// melee is forced or no gun is at hand, the panic triggers and the alarm behaviour. Windows
// alpha 6 profiles have a shorter record of their own.
#pragma once

#include "templates/TemplateBINA_OBJC.h"

#include <cstdint>
#include <memory>
#include <string>

class TemplateBINA_OBJC_CMBT : public TemplateBINA_OBJC {
public:
    // Orders a profile takes, from its size word (k = 0) to its last field; k = 28 and 29 are
    // never used.
    static constexpr int32_t ordersPerObject = 35;

    TemplateBINA_OBJC_CMBT(std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC_CMBT() override;

    // Creates the fields of every profile, all laid out with the variant's record. Only the
    // size of the last profile is checked against that record; 0 (a sample) is not checked.
    void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView pool) override;

    // Bytes of one profile after its size word in a variant: 156 in Windows alpha 6, else 180.
    static uint32_t ProfileSize(int formatVersion);
};
