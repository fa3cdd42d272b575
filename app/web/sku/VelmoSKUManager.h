#pragma once

#include "platform/base/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace base {
class Value;
}

namespace app {

struct VelmoSKUPropertyVo;
struct VelmoSKUCombinationVo;

// One in-stock combination: its stock and prices, the value ids it combines (the first
// dimension's, then the second's, each only when present) and those values themselves.
struct VelmoSKURelation {
    std::shared_ptr<VelmoSKUCombinationVo> property;
    std::vector<std::string> relation;
    std::vector<std::shared_ptr<VelmoSKUPropertyVo>> sigleProperty;
};

// One chosen value: the dimension's index and the value's id.
struct VelmoSKUChoice {
    std::int32_t dimension = 0;
    std::string vId;
};

// The variant chooser's state for one product with up to two dimensions (colour, size): the
// values of each dimension sorted by id, the combinations in stock, the user's choice, and after
// each tap which values can still be chosen. Main thread only.
//
// Variant information is a dictionary whose values each describe one first-dimension value:
// {"prop_1": {"vId", "pId", "pName", "vName"}, "prop_2": [{"vId", "pId", "pName", "vName",
// "property": {"activeProductCount", "curPrice", "orgPrice"}}, ...]}.
class VelmoSKUManager : public base::Object {
    BASE_CLASS(VelmoSKUManager)
public:
    using PropertyList = std::vector<std::shared_ptr<VelmoSKUPropertyVo>>;

    static std::shared_ptr<VelmoSKUManager> create();
    static std::shared_ptr<VelmoSKUManager> initWithSKUInfo(base::Value const& info);

    // Rebuilds the dimensions and the combinations; a missing or empty dictionary changes nothing.
    void updateSKUInfo(base::Value const& info);
    // A tap on value `propertyId` of `dimension`: a second tap on the chosen value clears the
    // choice of that dimension. Recomputes the matching and compatible combinations and every
    // value's state.
    void updatePropertySelectState(std::int32_t dimension, std::string const& propertyId);

    // The values of a dimension, or null when there is no such dimension.
    PropertyList const* queryPropertyList(std::int32_t dimension) const;
    std::int32_t queryDimensionCount() const { return static_cast<std::int32_t>(m_dimesionList.size()); }
    std::vector<VelmoSKUChoice> const& querySelectedPropertyList() const { return m_selectedPropertyList; }
    // The combinations that match every chosen value (every one while nothing is chosen).
    std::vector<VelmoSKURelation> const& querySKUCombinationList() const { return m_selectedRelationList; }

    std::vector<PropertyList> const& dimesionList() const { return m_dimesionList; }
    std::vector<VelmoSKURelation> const& relationList() const { return m_relationList; }
    std::vector<VelmoSKURelation> const& availableRelationList() const { return m_availableRelationList; }

private:
    void updateSelectedRelations();
    void updateAvailableRelations();
    void updateStates();
    std::int32_t stateByAvailability(std::size_t dimension, std::string const& vId) const;

    std::vector<PropertyList> m_dimesionList;
    std::vector<VelmoSKURelation> m_relationList;
    std::vector<VelmoSKURelation> m_availableRelationList;
    std::vector<VelmoSKURelation> m_selectedRelationList;
    std::vector<VelmoSKUChoice> m_selectedPropertyList;
};

} // namespace app
