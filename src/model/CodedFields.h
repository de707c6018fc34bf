// Fields whose number is read through a pair of maps that the declaring template owns: flag
// sets, whose bits are named flags, and type codes, whose value names one entry.
#pragma once

#include "model/FieldT.h"

// Holds the two non-owning maps, which may be null, of a flag set or type code.
template <typename T>
class FieldMapped : public FieldT<T> {
public:
    FieldMapped(FieldName name, int32_t order, Visibility visibility, Export exported, T value, T defaultValue,
                const IdValueMap* values, const IdNameMap* names)
        : FieldT<T>(std::move(name), order, visibility, exported, value, defaultValue),
          values_(values),
          names_(names)
    {
    }
    FieldMapped(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, T value,
                T defaultValue, const IdValueMap* values, const IdNameMap* names)
        : FieldT<T>(std::move(name), orders, visibility, exported, value, defaultValue),
          values_(values),
          names_(names)
    {
    }

    void setValues(const IdValueMap* values) { values_ = values; }
    void setNames(const IdNameMap* names) { names_ = names; }
    const IdValueMap* valueMap() const { return values_; }
    const IdNameMap* nameMap() const { return names_; }

private:
    const IdValueMap* values_;
    const IdNameMap* names_;
};

template <typename T>
class FieldFlagSet : public FieldMapped<T> {
public:
    using FieldMapped<T>::FieldMapped;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::Flags; }
    // "has none", or terms "has:NAME" and "has no:NAME" that must all hold. A name the map
    // lacks is warned about once per class for the whole run.
    bool matchesFilter(std::string_view filter) const override;
    const IdNameMap* flagNames() const override { return this->nameMap(); }
    bool testFlag(int32_t id) const;
};

template <typename T>
class FieldTypeCode : public FieldMapped<T> {
public:
    using FieldMapped<T>::FieldMapped;
    std::string toString() const override;
    FieldKind kind() const override { return FieldKind::TypeCode; }
    bool matchesFilter(std::string_view filter) const override;
    const IdNameMap* typeNames() const override { return this->nameMap(); }
    // The id whose code is the value; 0 when no id has it.
    int32_t typeId() const;
};

extern template class FieldFlagSet<uint16_t>;
extern template class FieldFlagSet<uint32_t>;
extern template class FieldTypeCode<uint8_t>;
extern template class FieldTypeCode<uint16_t>;
extern template class FieldTypeCode<uint32_t>;

class FieldFlagSet16 : public FieldFlagSet<uint16_t> {
public:
    using FieldFlagSet::FieldFlagSet;
};

class FieldFlagSet32 : public FieldFlagSet<uint32_t> {
public:
    using FieldFlagSet::FieldFlagSet;
};

class FieldTypeCode8 : public FieldTypeCode<uint8_t> {
public:
    using FieldTypeCode::FieldTypeCode;
};

class FieldTypeCode16 : public FieldTypeCode<uint16_t> {
public:
    using FieldTypeCode::FieldTypeCode;
};

class FieldTypeCode32 : public FieldTypeCode<uint32_t> {
public:
    using FieldTypeCode::FieldTypeCode;
};
