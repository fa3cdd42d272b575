#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"

#include <optional>
#include <string>

namespace app {

// One search suggestion: a word and how many deals it finds. Not archived.
struct VelmoSearchSuggestionVo : base::Object {
    BASE_CLASS(VelmoSearchSuggestionVo)
public:
    // The number as the server sent it.
    base::Value resultCount;
    std::optional<std::string> word;
};
BASE_PROPERTIES(VelmoSearchSuggestionVo, base::Object, resultCount, word);

} // namespace app
