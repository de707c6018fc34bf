// The layer between Field and the concrete field classes that fixes the value's type: it holds
// the value and the default as T, one of FieldValue's alternatives, and hands out references
// to them of that alternative.
#pragma once

#include "model/Field.h"

#include <type_traits>
#include <utility>

template <typename T>
class FieldT : public Field {
public:
    FieldT(FieldName name, int32_t order, Visibility visibility, Export exported, T value, T defaultValue)
        : Field(std::move(name), order, visibility, exported),
          value_(std::move(value)),
          default_(std::move(defaultValue))
    {
    }
    FieldT(FieldName name, const FieldOrders& orders, Visibility visibility, Export exported, T value, T defaultValue)
        : Field(std::move(name), orders, visibility, exported),
          value_(std::move(value)),
          default_(std::move(defaultValue))
    {
    }

    FieldValueRef valueVariant() override { return &value_; }
    FieldValueConstRef valueVariant() const override { return &value_; }
    FieldValueRef defaultVariant() override { return &default_; }
    FieldValueConstRef defaultVariant() const override { return &default_; }

    bool readNumberAt(ByteView bytes, uint64_t position) override
    {
        if constexpr (std::is_arithmetic_v<T>) {
            ReadNumberAt(value_, bytes, position);
            return true;
        } else {
            return false;
        }
    }

    uint32_t byteSize() const override
    {
        if constexpr (std::is_arithmetic_v<T>)
            return sizeof(T);
        else
            return 0;
    }

    T& value() { return value_; }
    const T& value() const { return value_; }
    T& defaultValue() { return default_; }
    const T& defaultValue() const { return default_; }

private:
    static_assert(std::is_constructible_v<FieldValueRef, T*>, "a field's value is one of FieldValue's alternatives");

    T value_;
    T default_;
};
