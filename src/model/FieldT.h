// The layer between Field and the concrete field classes that fixes the value's type: it holds
// the value and the default, each a FieldValue that always holds the alternative T.
#pragma once

#include "model/Field.h"

#include <type_traits>
#include <utility>

template <typename T>
class FieldT : public Field {
public:
    FieldT(FieldName name, int32_t order, bool visible, bool exported, T value, T defaultValue)
        : Field(std::move(name), order, visible, exported),
          value_(std::in_place_type<T>, std::move(value)),
          default_(std::in_place_type<T>, std::move(defaultValue))
    {
    }
    FieldT(FieldName name, const FieldOrders& orders, bool visible, bool exported, T value,
           T defaultValue)
        : Field(std::move(name), orders, visible, exported),
          value_(std::in_place_type<T>, std::move(value)),
          default_(std::in_place_type<T>, std::move(defaultValue))
    {
    }

    FieldValue* valueVariant() override { return &value_; }
    const FieldValue* valueVariant() const override { return &value_; }
    FieldValue* defaultVariant() override { return &default_; }
    const FieldValue* defaultVariant() const override { return &default_; }

    uint32_t byteSize() const override
    {
        if constexpr (std::is_arithmetic_v<T>)
            return sizeof(T);
        else
            return 0;
    }

    T& value() { return std::get<T>(value_); }
    const T& value() const { return std::get<T>(value_); }
    T& defaultValue() { return std::get<T>(default_); }
    const T& defaultValue() const { return std::get<T>(default_); }

private:
    FieldValue value_;
    FieldValue default_;
};
