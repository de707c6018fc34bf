// A list of AI melee profiles (objects of sub-type "MELE"). A profile has a fixed part, then
// its attack, evade and maneuver techniques, then its moves; the numbers of techniques and
// moves are read from each profile before its fields can be made.
#pragma once

#include "templates/TemplateBINA_OBJC.h"

#include <cstdint>
#include <memory>
#include <string>

class TemplateBINA_OBJC_MELE : public TemplateBINA_OBJC {
public:
    // Totals over all profiles above these are not believed.
    static constexpr uint64_t techniqueLimit = 10000;
    static constexpr uint64_t moveLimit = 30000;

    TemplateBINA_OBJC_MELE(std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC_MELE() override;

    // Reads the counts of every profile, then makes the fields of all profiles, their
    // techniques and their moves; with an empty pool (a sample) each profile has one technique
    // and one move.
    void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView pool) override;
};
