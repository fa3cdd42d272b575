/*
 * Looks up entities and attributes by exact name and checks that a model's names can serve as
 * table and column names. Lookups are linear scans giving the first match's position, or -1.
 * isValid makes two passes: the first checks each name's form and uniqueness after ASCII case
 * folding (entity names across the model, attribute and relationship names together within one
 * entity); the second runs once every entity is known, so a relationship may point at an entity
 * declared later.
 */
#include "platform/store/Model.h"

#include "platform/base/Log.h"

#include <set>

namespace store {

namespace {

// Only an ASCII letter may start a name; later characters may also be digits or '_'. For example
// "note_2" passes, while "2note", "_note" and any name with non-ASCII bytes fail.
bool isPlainIdentifier(std::string_view name)
{
    if (name.empty())
        return false;
    auto first = static_cast<unsigned char>(name.front());
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        return false;
    for (unsigned char c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// SQLite compares table and column names without regard to ASCII case.
std::string folded(std::string_view name)
{
    // Only A to Z are lowered, other bytes kept: "Note" and "NOTE" both become "note", so
    // declaring both is reported as a duplicate.
    std::string result(name);
    for (auto& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return result;
}

// Logs and returns false, so isValid can report and stop in a single return.
bool reportInvalid(std::string const& what)
{
    base::logLine("store: invalid model: " + what);
    return false;
}

} // namespace

// An exact, case-sensitive match, unlike the folded check in isValid: "Title" does not find
// "title".
int Entity::attributeIndex(std::string_view attribute) const
{
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (attributes[i].name == attribute)
            return static_cast<int>(i);
    }
    return -1;
}

Entity const* Model::entity(std::string_view name) const
{
    int index = entityIndex(name);
    return index < 0 ? nullptr : &entities[static_cast<std::size_t>(index)];
}

int Model::entityIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < entities.size(); ++i) {
        if (entities[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool Model::isValid() const
{
    std::set<std::string> entityNames;
    for (auto const& entity : entities) {
        if (!isPlainIdentifier(entity.name))
            return reportInvalid("entity name \"" + entity.name + "\"");
        if (!entityNames.insert(folded(entity.name)).second)
            return reportInvalid("entity \"" + entity.name + "\" declared twice");
        // Attributes and relationships share this set, so an attribute and a relationship of one
        // entity may not share a name either.
        std::set<std::string> propertyNames;
        for (auto const& attribute : entity.attributes) {
            if (!isPlainIdentifier(attribute.name))
                return reportInvalid(entity.name + " attribute name \"" + attribute.name + "\"");
            if (!propertyNames.insert(folded(attribute.name)).second)
                return reportInvalid(entity.name + " declares \"" + attribute.name + "\" twice");
        }
        for (auto const& relationship : entity.relationships) {
            if (!isPlainIdentifier(relationship.name))
                return reportInvalid(entity.name + " relationship name \"" + relationship.name + "\"");
            if (!propertyNames.insert(folded(relationship.name)).second)
                return reportInvalid(entity.name + " declares \"" + relationship.name + "\" twice");
        }
    }
    for (auto const& entity : entities) {
        for (auto const& relationship : entity.relationships) {
            // The destination is looked up by exact name, so one differing only in case from a
            // declared entity is reported.
            if (!this->entity(relationship.destination))
                return reportInvalid(entity.name + "." + relationship.name + " leads to no entity");
        }
    }
    return true;
}

} // namespace store
