#pragma once

#include <functional>
#include <string>
#include <vector>

namespace httplib {
struct Request;
struct Response;
} // namespace httplib

namespace standin {

// The routes a route group adds for its host role. They are kept here first, so the servers can
// see which roles' routes can share one server, and then handed to the server that answers them.
// The methods are named as the HTTP library's server names them, so a group's code reads the same.
class RouteTable {
public:
    using Handler = std::function<void(httplib::Request const&, httplib::Response&)>;

    struct Route {
        std::string method;
        // A regular expression the whole path must match.
        std::string pattern;
        Handler handler;
    };

    RouteTable& Get(std::string pattern, Handler handler) { return add("GET", std::move(pattern), std::move(handler)); }
    RouteTable& Post(std::string pattern, Handler handler) { return add("POST", std::move(pattern), std::move(handler)); }
    RouteTable& Put(std::string pattern, Handler handler) { return add("PUT", std::move(pattern), std::move(handler)); }
    RouteTable& Delete(std::string pattern, Handler handler) { return add("DELETE", std::move(pattern), std::move(handler)); }

    std::vector<Route> const& routes() const { return m_routes; }

private:
    RouteTable& add(std::string method, std::string pattern, Handler handler)
    {
        m_routes.push_back({ std::move(method), std::move(pattern), std::move(handler) });
        return *this;
    }

    std::vector<Route> m_routes;
};

} // namespace standin
