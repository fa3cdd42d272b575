/*
 * Decides which host roles can share one server by checking, with a bias toward yes, whether
 * routes of different groups could match the same request. Each route pattern is read into pieces,
 * from which a literal prefix, a literal suffix and whether the whole pattern is literal are
 * taken; shapesMayOverlap compares these. planServers then places roles in their given order, each
 * on the first server of its origin where its groups fit. It caches route shapes and group-pair
 * answers along the way.
 */
#include "tools/standin/ServerPlan.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string_view>
#include <utility>

namespace standin {

namespace {

// A pattern read as a run of pieces: a character it matches as such, or nothing known (a group,
// a class, a character some quantifier repeats). A lone "." is read as the dot a path pattern
// means by it ("/update/latest.json").
std::vector<int> piecesOf(std::string_view pattern)
{
    constexpr int unknown = -1;
    constexpr std::string_view special = "^$|()[]{}";
    constexpr std::string_view quantifier = "*+?{";
    std::vector<int> pieces;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        // A quantifier makes the piece before it unknown as well as itself: "ab+" gives 'a', -1,
        // -1.
        if (quantifier.find(c) != std::string_view::npos) {
            if (!pieces.empty())
                pieces.back() = unknown;
            pieces.push_back(unknown);
        } else if (c == '\\' && i + 1 < pattern.size()) {
            char escaped = pattern[++i];
            // An escaped letter or digit ("\d", "\w") is a class, so it is unknown. Escaped
            // punctuation ("\.", "\/") stands for that character.
            bool literal = !std::isalnum(static_cast<unsigned char>(escaped));
            pieces.push_back(literal ? static_cast<unsigned char>(escaped) : unknown);
        } else {
            // An unescaped '.' is not in special, so it counts as a literal dot.
            pieces.push_back(special.find(c) == std::string_view::npos ? static_cast<unsigned char>(c) : unknown);
        }
    }
    return pieces;
}

// The text every path matching the pieces starts (or ends) with.
std::string literalPrefix(std::vector<int> const& pieces)
{
    std::string text;
    // The scan stops at the first unknown piece: "/api/(\d+)/x" has prefix "/api/" and suffix
    // "/x".
    for (auto piece = pieces.begin(); piece != pieces.end() && *piece >= 0; ++piece)
        text += static_cast<char>(*piece);
    return text;
}

std::string literalSuffix(std::vector<int> const& pieces)
{
    std::string text;
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && *piece >= 0; ++piece)
        text.insert(text.begin(), static_cast<char>(*piece));
    return text;
}

bool isLiteral(std::vector<int> const& pieces)
{
    return std::find(pieces.begin(), pieces.end(), -1) == pieces.end();
}

bool onePrefixesOther(std::string_view a, std::string_view b)
{
    // The shorter prefix must start the longer one: "/a/" and "/a/b" may meet, but "/a/" and "/b/"
    // cannot.
    return a.size() <= b.size() ? b.starts_with(a) : a.starts_with(b);
}

bool oneEndsOther(std::string_view a, std::string_view b)
{
    return a.size() <= b.size() ? b.ends_with(a) : a.ends_with(b);
}

// What the overlap test needs of a route, worked out once per route.
struct Shape {
    // These point into the route, so a Shape is valid only while its route table lives.
    std::string const* method;
    std::string const* pattern;
    std::string prefix;
    std::string suffix;
    bool literal;
};

Shape shapeOf(RouteTable::Route const& route)
{
    auto pieces = piecesOf(route.pattern);
    return { &route.method, &route.pattern, literalPrefix(pieces), literalSuffix(pieces), isLiteral(pieces) };
}

bool shapesMayOverlap(Shape const& a, Shape const& b)
{
    if (*a.method != *b.method)
        return false;
    // Known starts or ends that differ rule out a shared path. Otherwise the answer stays yes,
    // unless one side is a single path and can be matched exactly.
    if (!onePrefixesOther(a.prefix, b.prefix) || !oneEndsOther(a.suffix, b.suffix))
        return false;
    // One path only: ask the other pattern.
    if (a.literal)
        return std::regex_match(a.prefix, std::regex(*b.pattern));
    if (b.literal)
        return std::regex_match(b.prefix, std::regex(*a.pattern));
    // Two patterns with unknown parts that agree so far are taken as overlapping.
    return true;
}

} // namespace

bool routesMayOverlap(RouteTable::Route const& first, RouteTable::Route const& second)
{
    return shapesMayOverlap(shapeOf(first), shapeOf(second));
}

std::vector<std::size_t> planServers(std::vector<PlannedRole> const& roles, std::vector<RouteTable> const& groups)
{
    // Groups one role has together already answer on one server.
    std::set<std::pair<std::size_t, std::size_t>> together;
    // Every pair within one role is recorded, in both orders and with itself, so fits can look up
    // (a, b) as given.
    for (auto const& role : roles) {
        for (auto a : role.groups) {
            for (auto b : role.groups)
                together.emplace(a, b);
        }
    }
    // Shapes are built for a group only when a comparison first needs them, then reused.
    std::vector<std::optional<std::vector<Shape>>> shapes(groups.size());
    auto shapesOf = [&](std::size_t group) -> std::vector<Shape> const& {
        if (!shapes[group]) {
            shapes[group].emplace();
            for (auto const& route : groups[group].routes())
                shapes[group]->push_back(shapeOf(route));
        }
        return *shapes[group];
    };
    auto groupsOverlap = [&](std::size_t first, std::size_t second) {
        for (auto const& a : shapesOf(first)) {
            for (auto const& b : shapesOf(second)) {
                if (shapesMayOverlap(a, b))
                    return true;
            }
        }
        return false;
    };
    // Answers are cached per unordered pair through std::minmax, so (2, 5) and (5, 2) cost one
    // comparison.
    std::map<std::pair<std::size_t, std::size_t>, bool> known;
    auto fits = [&](std::size_t a, std::size_t b) {
        if (a == b || together.contains({ a, b }))
            return true;
        auto [found, added] = known.try_emplace(std::minmax(a, b), false);
        if (added)
            found->second = !groupsOverlap(a, b);
        return found->second;
    };

    struct Server {
        std::string origin;
        std::vector<std::size_t> groups;
    };
    std::vector<Server> servers;
    std::vector<std::size_t> plan;
    for (auto const& role : roles) {
        // A role fits a server only when it has the same origin and each of its groups fits each
        // group already there. Because roles are taken in order, earlier roles decide which server
        // a later one joins.
        auto chosen = std::find_if(servers.begin(), servers.end(), [&](Server const& server) {
            if (server.origin != role.origin)
                return false;
            for (auto a : role.groups) {
                for (auto b : server.groups) {
                    if (!fits(a, b))
                        return false;
                }
            }
            return true;
        });
        if (chosen == servers.end())
            chosen = servers.insert(servers.end(), Server { role.origin, {} });
        for (auto group : role.groups) {
            // A group already on the server is not added again.
            if (std::find(chosen->groups.begin(), chosen->groups.end(), group) == chosen->groups.end())
                chosen->groups.push_back(group);
        }
        // Server indices follow creation order, which is the order of each server's first role.
        plan.push_back(static_cast<std::size_t>(chosen - servers.begin()));
    }
    return plan;
}

} // namespace standin
