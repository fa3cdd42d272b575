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
    // How a route refuses a request it doesn't take (a body past the servers' largest), in its
    // API's own error shape, saying `message`. The request carries no body or form fields then.
    using Refusal = std::function<void(httplib::Request const&, httplib::Response&, std::string const& message)>;

    struct Route {
        std::string method;
        // A regular expression the whole path must match.
        std::string pattern;
        Handler handler;
        // Empty: the servers' own refusal (HTTP 413, {"status": 413, "message"}).
        Refusal refusal;
    };

    RouteTable& Get(std::string pattern, Handler handler) { return add("GET", std::move(pattern), std::move(handler)); }
    RouteTable& Post(std::string pattern, Handler handler) { return add("POST", std::move(pattern), std::move(handler)); }
    RouteTable& Put(std::string pattern, Handler handler) { return add("PUT", std::move(pattern), std::move(handler)); }
    RouteTable& Delete(std::string pattern, Handler handler) { return add("DELETE", std::move(pattern), std::move(handler)); }

    // How the routes added from here on refuse (a group's API sets its shape before its routes,
    // and again before a route whose shape differs).
    RouteTable& refusing(Refusal refusal)
    {
        m_refusal = std::move(refusal);
        return *this;
    }

    std::vector<Route> const& routes() const { return m_routes; }

private:
    RouteTable& add(std::string method, std::string pattern, Handler handler)
    {
        m_routes.push_back({ std::move(method), std::move(pattern), std::move(handler), m_refusal });
        return *this;
    }

    std::vector<Route> m_routes;
    Refusal m_refusal;
};

} // namespace standin
