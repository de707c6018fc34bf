// A list of placed objects (BINA sub-tag "OBJC"): the 12-byte list header, the names of the
// object flags, and the scheme by which the class of each object kind names and orders the
// fields of its objects. Read as a plain list, only the header is shown.
#pragma once

#include "templates/TemplateBINA.h"

#include <array>
#include <string_view>
#include <vector>

class TemplateBINA_OBJC : public TemplateBINA {
public:
    TemplateBINA_OBJC(std::string tagPath, std::string instanceName, int formatVersion);
    ~TemplateBINA_OBJC() override;

    FieldTag subtypeTag;
    FieldSize32 listSize;
    FieldU32 version;
    // Shared by every list and attached to each "object flags [i]".
    const IdValueMap& objectFlagValues;
    const IdNameMap& objectFlagNames;

protected:
    // Object i takes the orders base + start(i) + k, k its field's position in the record:
    // k = 0 is the size word "next object size [i]", k = 1 to 9 the 36-byte head every object
    // shares, and the body of the object kind starts at k = objectHeadOrders.
    static constexpr int32_t objectHeadOrders = 10;

    // The fields of the heads and the size words, one array per position, object i at index i;
    // the size words end with "next object size [end]".
    struct ObjectHeads {
        std::vector<FieldU32> nextObjectSize;
        std::vector<FieldTag> subtype;
        std::vector<FieldU32> objectId;
        std::vector<FieldFlagSet32> objectFlags;
        std::array<std::vector<FieldF32>, 6> placement; // position X, Y, Z, rotation X, Y, Z
    };
    ObjectHeads heads;

    // base: one past the number of aux fields, taken before the first object is added.
    int32_t objectListBase() const;
    // A field name of object i: "name [i]".
    static std::string ObjectFieldName(std::string_view name, uint32_t i);

    // Makes room in every head array for count objects (the size words for one more), so that
    // the pointers auxFields keeps stay valid. Once only: false when heads exist already.
    bool reserveObjectHeads(uint32_t count);
    // Adds the size word and the head of the next object, i = the number of heads added so
    // far, at the orders first to first + 9, to auxFields. False, adding nothing, when no room
    // was reserved for it.
    bool addObjectHead(int32_t first);
    // Adds "next object size [end]" at the order. False, adding nothing, without room for it.
    bool addObjectListEnd(int32_t order);
};

std::unique_ptr<Template> createTemplateBINA_OBJC(const std::string& instanceName, int formatVersion);
