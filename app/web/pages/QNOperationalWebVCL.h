#pragma once

#include "app/views/alerts/EFAlertView.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "platform/ui/JsBridge.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace app {

class QNH5BaseCommand;
class QNOperationalWebVCL;

// One kind of H5 command an operational page makes: its name (the page's command field, e.g.
// "payCommand"), its place in the order the page makes its commands and in the order it has them
// register their handlers, and how to make one for a page and its bridge.
struct QNH5CommandKind {
    using Maker = std::function<std::shared_ptr<QNH5BaseCommand>(std::shared_ptr<ui::JsBridge> const&, QNOperationalWebVCL&)>;
    std::string name;
    int creationOrder = 0;
    int registrationOrder = 0;
    Maker make;
};

// A web page whose scripts talk to the app through the H5 bridge: the bridge takes the web view's
// delegate slot and hands the page every web-view event, so the base page's behaviour stays. The
// page answers four messages itself ("openWX", "toast", "dialog", "loadingbar"); the app's other
// handlers come from its commands, one of each registered kind (registerCommandKind). A message
// without a name gets a fixed acknowledgement. Bridge logging stays off.
//
// Made from a storyboard, the page opens loginToUrl in a new interaction page after the next
// sign-in. Each "dialog" keeps its own reply, which its alert's button answers once; a dialog
// that names no button gets "确定", so that no alert stays up without a way to close it. Owns
// its bridge and commands. Main thread only.
class QNOperationalWebVCL : public QNBaseWebVCL
    , public EFAlertViewDelegate {
    BASE_CLASS(QNOperationalWebVCL)
public:
    static constexpr char const* acknowledgement = "ok";
    static constexpr char const* weixinPrompt = "您还没有安装微信，是否立即下载？";
    // The button of a "dialog" whose page names none.
    static constexpr char const* dialogDefaultButton = "确定";

    // Adds a kind of command every operational page made from now on has (replacing one of the
    // same name).
    static void registerCommandKind(QNH5CommandKind kind);
    static std::vector<QNH5CommandKind> const& commandKinds();

    ~QNOperationalWebVCL() override;
    void initWithCoder(ui::SceneCoder const& coder) override;
    void viewDidLoad() override;

    // After a sign-in: opens loginToUrl, when set, in a new interaction page and forgets it.
    void openLoginToUrlPage();

    void registerWeiXinHandler();
    void registerToastHandler();
    void registerAlertHandler();
    void registerLoadingbarHandler();
    void registerLocalHandler();

    void EFAlertViewClickedButtonAtIndex(EFAlertView& alert, int index) override;

    std::shared_ptr<ui::JsBridge> const& javascriptBridge() const { return m_javascriptBridge; }
    // The command of a kind, by its name; null when the page has none.
    std::shared_ptr<QNH5BaseCommand> command(std::string const& name) const;
    std::shared_ptr<base::Object> const& shareVo() const { return m_shareVo; }
    std::string const& loginToUrl() const { return m_loginToUrl; }
    void setLoginToUrl(std::string url) { m_loginToUrl = std::move(url); }

private:
    void makeCommands();

    std::shared_ptr<ui::JsBridge> m_javascriptBridge;
    std::map<std::string, std::shared_ptr<QNH5BaseCommand>> m_commands;
    std::shared_ptr<base::Object> m_shareVo;
    std::string m_loginToUrl;
    // The reply of each "dialog" still on screen, by its alert.
    std::vector<std::pair<std::weak_ptr<EFAlertView>, ui::JsBridge::Reply>> m_alertCallbacks;
};

} // namespace app
