#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

#include <string>

namespace app {

// A page with a share action of its own, which "openShareDialog" without data runs.
class QNH5ShareTarget {
public:
    virtual ~QNH5ShareTarget() = default;
    virtual void handleShare() = 0;
};

// "openShareDialog": with {"out_url", "content", "title", "pic_url"} it fills a share record and
// opens the share picker over the top page through the router's share forwarder; with empty data
// the page's own share action runs (a page without one does nothing). Replies the fixed text
// whatever happened.
class QNH5ShareCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5ShareCommand)
public:
    static constexpr char const* fixedReply = "{\"code\":1, \"message\":\"message\"}";
    static constexpr char const* appTitle = "Karvo";

    void registerHandler() override;
    void handle(base::Value const& data);
    static void openSharePage(std::string const& text);

    std::shared_ptr<ui::ViewController> controller() const { return m_controller.lock(); }
    void setController(std::weak_ptr<ui::ViewController> page) { m_controller = std::move(page); }

private:
    std::weak_ptr<ui::ViewController> m_controller;
};

} // namespace app
