// A list of character placements (objects of kind "CHAR"): for each character its class,
// weapon, event scripts, AI profiles, items carried and dropped, team, and alert and pursuit
// behaviour. Windows alpha 6 has two shorter records of its own.
#pragma once

#include "templates/TemplateBINA_OBJC.h"

#include <cstdint>
#include <memory>
#include <string>

class TemplateBINA_OBJC_CHAR : public TemplateBINA_OBJC {
public:
    // Bytes of one object, not counting its size word.
    static constexpr uint32_t retailRecordSize = 544;
    static constexpr uint32_t alpha6ShortRecordSize = 448; // no defeat, out of ammo, no path scripts
    static constexpr uint32_t alpha6LongRecordSize = 480;  // no out of ammo, no path scripts
    // Orders one object takes: its size word, its head and its 42 body fields.
    static constexpr int32_t ordersPerObject = 52;

    TemplateBINA_OBJC_CHAR(std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC_CHAR() override;

    // Creates the fields of count objects, every one laid out with the record that the last
    // object's size selects; a size that fits no record of the variant is refused and no
    // object field is created. A size of 0 (a sample) is not tested.
    void buildVariableWidthArray(uint32_t count, uint32_t lastSize, ByteView pool) override;
};
