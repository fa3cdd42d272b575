/*
 * Turns the variant dictionary into per-dimension lists of values and a list of in-stock
 * combinations, then keeps each value's state in step with the user's taps. updateSKUInfo fills
 * the lists. Each tap goes through updatePropertySelectState, which edits the choice list and then
 * recomputes, in this order, the matching combinations, the still-compatible combinations, and
 * every value's state, which is read from the compatible ones. Value objects are shared pointers
 * held by the dimension lists, the combinations and any copies of those lists, so a state change
 * is seen by all of them.
 */
#include "app/web/sku/VelmoSKUManager.h"

#include "app/records/catalogue/VelmoSKURecords.h"
#include "platform/base/Value.h"

#include <algorithm>

namespace app {

namespace {

// Nil and null become nullopt, so callers can tell an absent field from an empty one.
std::optional<std::string> skuTextOf(base::Value const& value)
{
    if (value.isNilOrNull())
        return std::nullopt;
    return value.toText();
}

// The value described by `fields`, or null when its dimension id or value id is missing or empty.
std::shared_ptr<VelmoSKUPropertyVo> propertyFrom(base::Value const& fields)
{
    auto value = std::make_shared<VelmoSKUPropertyVo>();
    value->pId = skuTextOf(fields["pId"]);
    value->pName = skuTextOf(fields["pName"]);
    value->vId = skuTextOf(fields["vId"]);
    value->vName = skuTextOf(fields["vName"]);
    if (!value->pId || value->pId->empty() || !value->vId || value->vId->empty())
        return nullptr;
    return value;
}

// Inserts `value` into the list kept sorted by vId; a value of the same vId already there is kept
// instead. Returns the value the list holds.
std::shared_ptr<VelmoSKUPropertyVo> insertOrdered(VelmoSKUManager::PropertyList& list, std::shared_ptr<VelmoSKUPropertyVo> value)
{
    // A linear scan comparing vIds as strings, so the order is lexicographic: "10" sorts before
    // "9". A new value starts unavailable and becomes selectable only when an in-stock combination
    // uses it. Returning the value already held makes every combination naming one vId share a
    // single object.
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto const& present = **it;
        if (*present.vId > *value->vId) {
            value->selectState = VelmoSKUPropertyVo::unavailable;
            list.insert(it, value);
            return value;
        }
        if (*present.vId == *value->vId)
            return *it;
    }
    // Larger than every vId present, so it goes at the end.
    value->selectState = VelmoSKUPropertyVo::unavailable;
    list.push_back(value);
    return value;
}

bool holdsAt(std::vector<std::string> const& relation, std::size_t position, std::string const& vId)
{
    // An out-of-range position counts as not holding, so a combination with a single id never
    // holds a choice made in dimension 1.
    return position < relation.size() && relation[position] == vId;
}

// Whether `candidate` agrees with `chosen` at every position of `chosen` other than `dimension`.
bool agreesElsewhere(VelmoSKURelation const& candidate, VelmoSKURelation const& chosen, std::size_t dimension)
{
    for (std::size_t i = 0; i < chosen.relation.size(); ++i) {
        if (i == dimension)
            continue;
        if (!holdsAt(candidate.relation, i, chosen.relation[i]))
            return false;
    }
    return true;
}

} // namespace

std::shared_ptr<VelmoSKUManager> VelmoSKUManager::create()
{
    return std::make_shared<VelmoSKUManager>();
}

std::shared_ptr<VelmoSKUManager> VelmoSKUManager::initWithSKUInfo(base::Value const& info)
{
    auto manager = create();
    manager->updateSKUInfo(info);
    return manager;
}

void VelmoSKUManager::updateSKUInfo(base::Value const& info)
{
    // Returns before anything is cleared, so a missing or empty dictionary leaves the previous
    // lists and choice in place.
    if (!info.isDictionary() || info.dictionary().empty())
        return;
    // Lists are emptied in place here; the ones still empty after parsing are dropped at the end.
    for (auto& list : m_dimesionList)
        list.clear();
    m_relationList.clear();
    m_availableRelationList.clear();
    m_selectedPropertyList.clear();

    for (auto const& [key, entry] : info.dictionary()) {
        std::shared_ptr<VelmoSKUPropertyVo> first;
        // "prop_1" always feeds dimension 0.
        if (entry.contains("prop_1")) {
            if (m_dimesionList.empty())
                m_dimesionList.emplace_back();
            if (auto value = propertyFrom(entry["prop_1"]))
                first = insertOrdered(m_dimesionList[0], std::move(value));
        }
        auto const& seconds = entry["prop_2"];
        for (std::size_t i = 0; i < seconds.count(); ++i) {
            auto const& element = seconds.at(i);
            // While fewer than two lists exist one is added. If that leaves just one list, the
            // element goes into dimension 0.
            if (m_dimesionList.size() <= 1)
                m_dimesionList.emplace_back();
            auto& list = m_dimesionList.size() > 1 ? m_dimesionList[1] : m_dimesionList[0];
            std::shared_ptr<VelmoSKUPropertyVo> second;
            if (auto value = propertyFrom(element))
                second = insertOrdered(list, std::move(value));
            // With neither value parsed there is nothing to combine, so no combination is made.
            if (!first && !second)
                continue;
            auto const& stock = element["property"];
            auto combination = std::make_shared<VelmoSKUCombinationVo>();
            combination->availableCount = stock["activeProductCount"].toInt();
            combination->curPrice = skuTextOf(stock["curPrice"]);
            combination->orgPrice = skuTextOf(stock["orgPrice"]);
            // Values were inserted before this check, so a value found only in out-of-stock
            // combinations still has a chip but stays unavailable.
            if (combination->availableCount < 1)
                continue;
            VelmoSKURelation relation { combination, {}, {} };
            // Ids go in first-dimension then second-dimension order; a missing side is skipped, so
            // a combination may hold only one id.
            for (auto const& value : { first, second }) {
                if (!value)
                    continue;
                value->selectState = VelmoSKUPropertyVo::selectable;
                relation.relation.push_back(*value->vId);
                relation.sigleProperty.push_back(value);
            }
            m_relationList.push_back(std::move(relation));
        }
    }
    // Dropping empty lists shifts the later indices: if no first-dimension value parsed, the
    // second list becomes dimension 0.
    std::erase_if(m_dimesionList, [](PropertyList const& list) { return list.empty(); });
}

void VelmoSKUManager::updatePropertySelectState(std::int32_t dimension, std::string const& propertyId)
{
    // At most one choice per dimension. A tap in a new dimension appends a choice, a tap on the
    // chosen value removes it, and a tap on another value replaces it. The choice list therefore
    // keeps the order in which the dimensions were first chosen.
    auto chosen = std::find_if(m_selectedPropertyList.begin(), m_selectedPropertyList.end(),
        [dimension](VelmoSKUChoice const& choice) { return choice.dimension == dimension; });
    if (chosen == m_selectedPropertyList.end())
        m_selectedPropertyList.push_back({ dimension, propertyId });
    else if (chosen->vId == propertyId)
        m_selectedPropertyList.erase(chosen);
    else
        chosen->vId = propertyId;
    // The states read the compatible list, and that list is rebuilt only after the choice is
    // edited, so the three calls must run in this order.
    updateSelectedRelations();
    updateAvailableRelations();
    updateStates();
}

void VelmoSKUManager::updateSelectedRelations()
{
    m_selectedRelationList.clear();
    for (auto const& relation : m_relationList) {
        // all_of over an empty choice list is true, so with nothing chosen every combination
        // matches; a choice with a negative dimension matches none.
        bool const matches = std::all_of(m_selectedPropertyList.begin(), m_selectedPropertyList.end(), [&](VelmoSKUChoice const& choice) {
            return choice.dimension >= 0 && holdsAt(relation.relation, static_cast<std::size_t>(choice.dimension), choice.vId);
        });
        if (matches)
            m_selectedRelationList.push_back(relation);
    }
}

void VelmoSKUManager::updateAvailableRelations()
{
    // Starts from every in-stock combination and narrows once per choice, in choice order. A
    // negative dimension empties the set.
    m_availableRelationList = m_relationList;
    for (auto const& choice : m_selectedPropertyList) {
        if (choice.dimension < 0) {
            m_availableRelationList.clear();
            continue;
        }
        auto const dimension = static_cast<std::size_t>(choice.dimension);
        std::vector<VelmoSKURelation> holding;
        for (auto const& relation : m_availableRelationList) {
            if (holdsAt(relation.relation, dimension, choice.vId))
                holding.push_back(relation);
        }
        // The combinations that differ from one holding the choice in this dimension only: the
        // alternatives to this choice given the others.
        std::vector<VelmoSKURelation> alternatives;
        // Example with combinations (R,S), (R,M), (B,S) and the choice R in dimension 0: holding
        // is (R,S), (R,M), and the alternatives, which agree in dimension 1 with a held one, are
        // (R,S), (R,M), (B,S). So B stays choosable, and only S and M remain for dimension 1. With
        // a single dimension every combination agrees, so every value stays choosable. Duplicates
        // are kept; readers only test whether one exists.
        for (auto const& relation : m_availableRelationList) {
            for (auto const& held : holding) {
                if (agreesElsewhere(relation, held, dimension))
                    alternatives.push_back(relation);
            }
        }
        holding.insert(holding.end(), alternatives.begin(), alternatives.end());
        m_availableRelationList = std::move(holding);
    }
}

// A value can be chosen when some compatible combination has its vId at that dimension's position.
std::int32_t VelmoSKUManager::stateByAvailability(std::size_t dimension, std::string const& vId) const
{
    bool const available = std::any_of(m_availableRelationList.begin(), m_availableRelationList.end(),
        [&](VelmoSKURelation const& relation) { return holdsAt(relation.relation, dimension, vId); });
    return available ? VelmoSKUPropertyVo::selectable : VelmoSKUPropertyVo::unavailable;
}

void VelmoSKUManager::updateStates()
{
    // First every value gets its state from the compatible combinations alone.
    for (std::size_t k = 0; k < m_dimesionList.size(); ++k) {
        for (auto const& value : m_dimesionList[k])
            value->selectState = stateByAvailability(k, *value->vId);
    }
    // Then each chosen value is marked selected. In the other dimensions values are reread, but a
    // mark made by an earlier choice is not undone; with no compatible combination left, every
    // value outside the chosen dimension becomes unavailable.
    for (auto const& choice : m_selectedPropertyList) {
        for (std::size_t k = 0; k < m_dimesionList.size(); ++k) {
            for (auto const& value : m_dimesionList[k]) {
                if (static_cast<std::int64_t>(k) == choice.dimension) {
                    if (*value->vId == choice.vId)
                        value->selectState = VelmoSKUPropertyVo::selected;
                } else if (m_availableRelationList.empty()) {
                    value->selectState = VelmoSKUPropertyVo::unavailable;
                } else if (value->selectState != VelmoSKUPropertyVo::selected) {
                    value->selectState = stateByAvailability(k, *value->vId);
                }
            }
        }
    }
}

VelmoSKUManager::PropertyList const* VelmoSKUManager::queryPropertyList(std::int32_t dimension) const
{
    // The pointer points into m_dimesionList and stays valid only until updateSKUInfo rebuilds it.
    if (dimension < 0 || dimension >= queryDimensionCount())
        return nullptr;
    return &m_dimesionList[static_cast<std::size_t>(dimension)];
}

} // namespace app
