#include "tools/standin/Context.h"
#include "tools/standin/Replies.h"
#include "tools/standin/routes/Routes.h"

#include <fstream>
#include <httplib.h>
#include <sstream>

namespace standin {

namespace {

// The same address on "localhost": another host as far as the app's bridge is concerned.
std::string foreignBase(std::string base)
{
    auto at = base.find("127.0.0.1");
    if (at != std::string::npos)
        base.replace(at, 9, "localhost");
    return base;
}

} // namespace

// The mobile site's H5 pages (data/h5/<name>.html), whose scripts call the app through the
// bridge: a toast, a dialog, the loading bar, a script that never ends, the member page that asks
// the app's commands (rank, location, address, share...), and a page that tries the
// bridge from another host. "/m/h5/" lists them, the last one linked on "localhost".
void addH5PageRoutes(Server& server, Context& context)
{
    server.Get(R"(/m/h5/([a-z]+)\.html)", [&context](httplib::Request const& request, httplib::Response& response) {
        std::ifstream file(context.dataFolder() / "h5" / (request.matches[1].str() + ".html"), std::ios::binary);
        if (!file)
            return replyPageMissing(response, "页面不存在");
        std::stringstream text;
        text << file.rdbuf();
        replyHtml(response, text.str());
    });
    server.Get("/m/h5/", [&context](httplib::Request const&, httplib::Response& response) {
        auto const base = context.baseUrl("mobileWeb") + "/h5/";
        std::string page = "<ul>";
        struct Link {
            char const* name;
            char const* text;
        } const links[] = { { "toast", "领红包" }, { "dialog", "确认订单" }, { "loading", "今日特卖" }, { "runaway", "抢购倒计时" }, { "commands", "会员中心" } };
        for (auto const& link : links)
            page += std::string("<li><a href=\"") + base + link.name + ".html\">" + link.text + "</a></li>";
        page += "<li><a href=\"" + foreignBase(base) + "foreign.html\">外部页面</a></li></ul>";
        replyHtml(response, htmlPage("活动页面", page));
    });
}

} // namespace standin
