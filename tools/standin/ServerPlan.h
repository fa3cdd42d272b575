#pragma once

#include "tools/standin/RouteTable.h"

#include <cstddef>
#include <string>
#include <vector>

namespace standin {

// A host role as the plan sees it: where the host list puts it and which route groups it has
// (indices into the groups' route tables).
struct PlannedRole {
    std::string origin;
    std::vector<std::size_t> groups;
};

// Which server answers each role: roles on one origin (scheme, host and port) share a server, as
// they share the host they stand for, unless the routes of two of their groups could both match
// one request; such a role gets a server of its own on that origin (the first one where it fits).
// Groups that one role already has together count as fitting. Answers a server index per role,
// the servers numbered in the order of their first role.
std::vector<std::size_t> planServers(std::vector<PlannedRole> const& roles, std::vector<RouteTable> const& groups);

// Whether one request could match both routes: the same method and paths that may coincide, told
// by the text before and after the patterns' special characters (a "." taken as a dot), and by
// matching when one pattern is a plain path. It may say yes wrongly, so two roles keep apart
// needlessly; never the other way.
bool routesMayOverlap(RouteTable::Route const& first, RouteTable::Route const& second);

} // namespace standin
