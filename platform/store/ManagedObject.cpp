/*
 * Gives a ManagedObject its attribute storage and the checks that guard every change. Values sit
 * in a vector indexed like the entity's attributes in the shared model, so a name becomes a
 * position by a linear search and is then read or written there. setValue checks in a fixed order
 * (known attribute, fitting kind, not deleted, context still alive, called on the context's
 * thread) and only then stores; a stored object also flags itself changed and tells its context.
 */
#include "platform/store/ManagedObject.h"

#include "platform/base/Log.h"
#include "platform/store/Context.h"
#include "platform/store/Model.h"

namespace store {

namespace {

// One shared nil, so value() can hand back a reference even for an unknown attribute.
base::Value const& nilValue()
{
    static base::Value const nil;
    return nil;
}

// Words for the log line when a value of the wrong kind is set; Text is reached through the
// default.
char const* kindName(AttributeType type)
{
    switch (type) {
    case AttributeType::Date:
        return "a date";
    case AttributeType::Binary:
        return "data";
    default:
        return "text";
    }
}

} // namespace

// m_values is sized through entity(), which reads m_model and m_entity; their declaration before
// m_values makes them initialized first.
ManagedObject::ManagedObject(Private, std::shared_ptr<Model const> model, int entity, std::weak_ptr<Context> context)
    : m_model(std::move(model))
    , m_entity(entity)
    , m_context(std::move(context))
    , m_values(this->entity().attributes.size())
{
}

Entity const& ManagedObject::entity() const
{
    return m_model->entities[static_cast<std::size_t>(m_entity)];
}

std::string const& ManagedObject::entityName() const
{
    return entity().name;
}

bool ManagedObject::fits(Entity const& entity, int attribute, base::Value const& value)
{
    if (value.isNil())
        return true;
    switch (entity.attributes[static_cast<std::size_t>(attribute)].type) {
    case AttributeType::Text:
        return value.isText();
    case AttributeType::Date:
        return value.isDate();
    case AttributeType::Binary:
        return value.isData();
    }
    // Reached only when the type holds none of the three enumerators.
    return false;
}

base::Value const& ManagedObject::value(std::string_view attribute) const
{
    int index = entity().attributeIndex(attribute);
    if (index < 0) {
        base::logLine("store: " + entityName() + " has no attribute \"" + std::string(attribute) + "\"");
        return nilValue();
    }
    return m_values[static_cast<std::size_t>(index)];
}

bool ManagedObject::setValue(std::string_view attribute, base::Value value)
{
    int index = entity().attributeIndex(attribute);
    if (index < 0) {
        base::logLine("store: " + entityName() + " has no attribute \"" + std::string(attribute) + "\"");
        return false;
    }
    // JSON null is turned into nil, so both unset the attribute alike and dictionary() leaves it
    // out.
    if (value.isNull())
        value = base::Value();
    if (!fits(entity(), index, value)) {
        base::logLine("store: " + entityName() + "." + std::string(attribute) + " holds "
            + kindName(entity().attributes[static_cast<std::size_t>(index)].type));
        return false;
    }
    if (m_state == State::Deleted) {
        base::logLine("store: a deleted " + entityName() + " cannot be changed");
        return false;
    }
    auto context = m_context.lock();
    if (!context) {
        base::logLine("store: the context of this " + entityName() + " is gone; it cannot be changed");
        return false;
    }
    if (!context->isOnItsThread("setValue"))
        return false;
    m_values[static_cast<std::size_t>(index)] = std::move(value);
    // An inserted object already counts as changed through hasChanges(), so only a stored object
    // sets m_changed and notifies its context.
    if (m_state == State::Stored) {
        m_changed = true;
        context->objectDidChange(base::sharedFrom(this));
    }
    return true;
}

base::Dictionary ManagedObject::dictionary() const
{
    base::Dictionary result;
    auto const& attributes = entity().attributes;
    // Unset attributes are skipped, so an object with nothing set gives an empty dictionary.
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        if (!m_values[i].isNil())
            result.set(attributes[i].name, m_values[i]);
    }
    return result;
}

} // namespace store
