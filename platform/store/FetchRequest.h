#pragma once

#include "platform/base/Value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace store {

enum class Order { Ascending,
    Descending };

struct SortOrder {
    std::string attribute;
    Order order = Order::Ascending;
};

// What Context::fetch looks for: objects of one entity whose attributes equal every given value
// (nil matches an unset attribute), optionally sorted by one attribute, optionally at most
// `limit` of them (0: all). Sorting compares text bytewise, dates by time, data bytewise; unset
// values come first in ascending order. Ties keep the order the objects were stored in.
struct FetchRequest {
    std::string entity;
    std::vector<std::pair<std::string, base::Value>> matching;
    std::optional<SortOrder> sortBy = std::nullopt;
    std::size_t limit = 0;
};

} // namespace store
