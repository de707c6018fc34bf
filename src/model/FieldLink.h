// A link to another instance of the same file. As read, the value is the link word: bit 0 set
// when the link is in use, the target's instance index in bits 8 to 31. Resolving keeps the
// index alone as the value and looks up the target's name.
#pragma once

#include "model/FieldT.h"

class FieldLink : public FieldT<uint32_t> {
public:
    FieldLink(FieldName name, int32_t order, Visibility visibility, Export exported, uint32_t value,
              uint32_t defaultValue, uint32_t exportValue);
    FieldLink(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, uint32_t value,
              uint32_t defaultValue, uint32_t exportValue);

    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Link; }
    bool matchesFilter(std::string_view filter) const override;
    bool isLinkSet() const override { return isSet_; }
    // Call once, after the record is read: a second call would shift the index again.
    void resolveLink(const InstanceNameLookup& lookup) override;

    const std::string& targetName() const { return targetName_; }
    void setTargetName(std::string name) { targetName_ = std::move(name); }
    // The word the export writes for a link in use, in place of the value.
    uint32_t& exportValue() { return exportValue_; }
    FieldValueRef exportVariant() { return &exportValue_; }

private:
    uint32_t exportValue_;
    bool isSet_ = false;
    std::string targetName_;
};
