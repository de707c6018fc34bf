// A list of AI melee profiles (objects of sub-type "MELE"). A profile has a fixed part, then
// its attack, evade and maneuver techniques, then its moves; the numbers of techniques and
// moves are read from each profile before its fields can be made.
#pragma once

#include "templates/TemplateBINA_OBJC.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

    // Shared by every profile list and attached to each "technique flags [i][j]" and "move [i][j]".
    const IdValueMap& techniqueFlagValues;
    const IdNameMap& techniqueFlagNames;
    const IdValueMap& moveTypeValues;
    const IdNameMap& moveTypeNames;

    // One array of fields for one field position of a record: every profile's "melee ID [i]",
    // every technique's "technique weight [i][j]", and so on. It never grows past the room it
    // was given, so the pointers auxFields keeps stay valid.
    class FieldColumn {
    public:
        virtual ~FieldColumn() = default;
        virtual void reserve(uint64_t count) = 0;
        // The new field, or null when the column is full.
        virtual Field* add(FieldName name, const FieldOrders& orders) = 0;
    };

private:
    // Profile body (from "melee ID"), technique and move records, one column per row of each.
    std::vector<std::unique_ptr<FieldColumn>> profileColumns_;
    std::vector<std::unique_ptr<FieldColumn>> techniqueColumns_;
    std::vector<std::unique_ptr<FieldColumn>> moveColumns_;

    // The technique and move counts of the profile whose size word lies at that position of
    // the pool; false when its records would need more bytes than its size gives it.
    bool readProfileCounts(ByteView pool, uint64_t sizeWordPosition, uint32_t size, uint64_t& techniques,
                           uint64_t& moves) const;
    // Makes profile i's fields, from the order of its size word on; returns false when a column
    // had no room.
    bool addProfile(uint32_t i, int32_t start, uint64_t techniques, uint64_t moves);
};

std::unique_ptr<Template> createTemplateBINA_OBJC_MELE(const std::string& instanceName, int formatVersion);
