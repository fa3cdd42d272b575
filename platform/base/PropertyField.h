#pragma once

#include "platform/base/Value.h"

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace base {

// How a record's field reads as a Value and is set from one, by the rules of key-value
// setting: numbers and texts convert as Value's conversions do (a text into a number field by
// the leading-number rule, into a bool by the truth rule, a number into a text field as its
// printed form); JSON null and nil give nil, "" or zero; a value of the wrong kind gives the
// empty value of the field. A field type without a PropertyField can't be declared.
template<typename F>
struct PropertyField;

template<typename F>
inline constexpr bool isSharedPointer = false;
template<typename U>
inline constexpr bool isSharedPointer<std::shared_ptr<U>> = true;

template<>
struct PropertyField<Value> {
    static Value sample() { return "样例"; }
    static Value get(Value const& field) { return field; }
    static void set(Value& field, Value const& value) { field = value.isNull() ? Value() : value; }
};

template<>
struct PropertyField<bool> {
    static Value sample() { return true; }
    static Value get(bool field) { return field; }
    static void set(bool& field, Value const& value) { field = value.toBool(); }
};

template<typename F>
concept IntegralField = std::integral<F> && !std::same_as<F, bool>;

template<IntegralField F>
struct PropertyField<F> {
    static Value sample() { return 7; }
    static Value get(F field) { return field; }
    static void set(F& field, Value const& value) { field = static_cast<F>(value.toInt64()); }
};

template<typename F>
requires std::is_enum_v<F>
struct PropertyField<F> {
    static Value sample() { return 1; }
    static Value get(F field) { return static_cast<std::int64_t>(field); }
    static void set(F& field, Value const& value) { field = static_cast<F>(value.toInt64()); }
};

template<std::floating_point F>
struct PropertyField<F> {
    static Value sample() { return 2.5; }
    static Value get(F field) { return static_cast<double>(field); }
    static void set(F& field, Value const& value) { field = static_cast<F>(value.toDouble()); }
};

template<>
struct PropertyField<std::string> {
    static Value sample() { return "样例"; }
    static Value get(std::string const& field) { return field; }
    static void set(std::string& field, Value const& value) { field = value.toText(); }
};

// A text that may be absent (nil), distinct from "".
template<>
struct PropertyField<std::optional<std::string>> {
    static Value sample() { return "样例"; }
    static Value get(std::optional<std::string> const& field) { return field ? Value(*field) : Value(); }
    static void set(std::optional<std::string>& field, Value const& value)
    {
        if (value.isText() || value.isNumber())
            field = value.toText();
        else
            field.reset();
    }
};

template<>
struct PropertyField<Data> {
    static Value sample() { return Data { 1, 2, 3 }; }
    static Value get(Data const& field) { return field; }
    static void set(Data& field, Value const& value) { field = value.data(); }
};

template<>
struct PropertyField<Date> {
    static Value sample() { return Date { 1700000000.5 }; }
    static Value get(Date field) { return field; }
    static void set(Date& field, Value const& value) { field = value.date(); }
};

template<>
struct PropertyField<std::optional<Date>> {
    static Value sample() { return Date { 1700000000.5 }; }
    static Value get(std::optional<Date> const& field) { return field ? Value(*field) : Value(); }
    static void set(std::optional<Date>& field, Value const& value)
    {
        if (value.isDate())
            field = value.date();
        else
            field.reset();
    }
};

template<>
struct PropertyField<Array> {
    static Value sample() { return Array { "a", 1 }; }
    static Value get(Array const& field) { return field; }
    static void set(Array& field, Value const& value) { field = value.array(); }
};

template<>
struct PropertyField<Dictionary> {
    static Value sample() { return Dictionary { { "k", "v" } }; }
    static Value get(Dictionary const& field) { return field; }
    static void set(Dictionary& field, Value const& value) { field = value.dictionary(); }
};

// A nested record: set only from an object of that class.
template<typename U>
requires std::derived_from<U, Object>
struct PropertyField<std::shared_ptr<U>> {
    static Value sample()
    {
        if constexpr (std::is_default_constructible_v<U> && !std::is_abstract_v<U>)
            return Value(std::static_pointer_cast<Object>(std::make_shared<U>()));
        else
            return {};
    }
    static Value get(std::shared_ptr<U> const& field) { return Value(field); }
    static void set(std::shared_ptr<U>& field, Value const& value) { field = value.objectAs<U>(); }
};

// A list: each element converts on its own; records of another class are left out.
template<typename E>
struct PropertyField<std::vector<E>> {
    static Value sample() { return Array { PropertyField<E>::sample() }; }
    static Value get(std::vector<E> const& field)
    {
        Array items;
        items.reserve(field.size());
        for (auto const& element : field)
            items.push_back(PropertyField<E>::get(element));
        return items;
    }
    static void set(std::vector<E>& field, Value const& value)
    {
        field.clear();
        for (auto const& item : value.array()) {
            E element {};
            PropertyField<E>::set(element, item);
            if constexpr (isSharedPointer<E>) {
                if (!element)
                    continue;
            }
            field.push_back(std::move(element));
        }
    }
};

} // namespace base
