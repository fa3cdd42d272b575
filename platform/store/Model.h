#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace store {

enum class AttributeType { Text,
    Date,
    Binary };

// One stored property of an entity. Every attribute is optional (nil until set).
struct Attribute {
    std::string name;
    AttributeType type = AttributeType::Text;
};

// A to-one link to another entity. Declared so the model says what exists; the store keeps no
// column for it and objects cannot set it.
struct Relationship {
    std::string name;
    std::string destination;
};

// A kind of stored object; the store keeps one table per entity, named like it.
struct Entity {
    std::string name;
    std::vector<Attribute> attributes;
    std::vector<Relationship> relationships;

    // The position of an attribute in `attributes`, -1 when the entity has none of that name.
    int attributeIndex(std::string_view attribute) const;
};

// The entities a store holds. Plain data, made by whoever declares a store's contents.
struct Model {
    std::vector<Entity> entities;

    Entity const* entity(std::string_view name) const;
    int entityIndex(std::string_view name) const;
    // Names must be plain identifiers (letters, digits, '_', not starting with '_' or a digit)
    // and unique; they become table and column names. Reports the first problem to the log.
    bool isValid() const;
};

} // namespace store
