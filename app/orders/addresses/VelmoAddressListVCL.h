#pragma once

#include "app/navigation/QNTableVCL.h"

#include <functional>
#include <memory>

namespace base {
struct Notification;
}

namespace ui {
class Button;
class Label;
}

namespace app {

class VelmoAddressListModel;
class VelmoAddressManageService;
struct VelmoAddressListVo;

// The signed-in user's delivery addresses, reloaded each time the screen appears. Two modes:
// - manage (no address handed over; the initial scene of the storyboard "VelmoAddress"): a tap
//   opens the address in the address form; "添加新地址" opens the form for a new address, up
//   to 20 addresses; after the form changed something the list shows a success tip once it has
//   reloaded;
// - choose (opened with "addressVo" and a callback, by a web page with "isH5Page" or by the
//   order screen): the handed address is ticked and, unless a web page opened the list, handed
//   back as soon as it is found; a tap hands the tapped address to the callback and closes the
//   list; "管理地址" opens a second list in manage mode.
// Main thread only.
class VelmoAddressListVCL : public QNTableVCL {
    BASE_CLASS(VelmoAddressListVCL)
public:
    using AddressListCallBack = std::function<void(std::shared_ptr<VelmoAddressListVo> const& address)>;

    static constexpr int blankTipTag = 1600;
    static constexpr int addButtonTag = 11;
    static constexpr int manageButtonTag = 12;
    static constexpr int maxAddressCount = 20;
    static constexpr long backgroundHex = 0xF2F2F2;
    static constexpr double bottomBarHeight = 42;
    static constexpr int defaultStatusBarStyle = 0;
    static constexpr char const* titleText = "收货地址";
    static constexpr char const* chooseTitleText = "选择收货地址";
    static constexpr char const* addButtonTitle = "添加新地址";
    static constexpr char const* manageButtonTitle = "管理地址";
    static constexpr char const* requestingText = "请求中...";
    static constexpr char const* tooManyText = "最多只能设置20个地址哦";
    static constexpr char const* addedText = "新建用户地址成功";
    static constexpr char const* doneText = "操作成功";
    static constexpr char const* updatedText = "更新地址成功";
    static constexpr char const* formRoute = "VelmoAddress@VelmoAddressDetailCTL";
    static constexpr char const* listRoute = "VelmoAddress";

    static std::shared_ptr<VelmoAddressListVCL> create(base::Value const& params = {}) { return makeWithParams<VelmoAddressListVCL>(params); }

    // Made in code (not from its scene), the list also holds an address service of its own,
    // which it does not use.
    void initWithNibName(std::optional<std::string> nibName) override;
    void initWithParams(base::Value const& params) override;
    // "addressVo" (VelmoAddressListVo) and, only with it, "isH5Page".
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ui::Rect getLoadingRect() override;

    void loadItems() override;
    void loadMobileAddressListItemsFinish(base::Value const& result);
    void delayShowListSuccessTip();
    void receiveAddressListTip(base::Notification const& notification);
    void loadAddressEditPage();
    void manageAddressList();
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void goBackFromNavigator() override;
    void qnGoBackFromNavigator();
    void reloadBottomBar();
    // The empty-list view with the tag `tipType`: a white view over the table's frame with the
    // no-address picture; the title and detail are not shown.
    void showblankAddressPageTip(std::optional<std::string> const& title, std::optional<std::string> const& detail, int tipType);

    std::shared_ptr<VelmoAddressListModel> addressModel() const;
    std::shared_ptr<VelmoAddressListVo> const& addressVo() const { return m_addressVo; }
    void setAddressVo(std::shared_ptr<VelmoAddressListVo> address) { m_addressVo = std::move(address); }
    bool isH5Page() const { return m_isH5Page; }
    void setIsH5Page(bool on) { m_isH5Page = on; }
    AddressListCallBack const& addressListCallBack() const { return m_addressListCallBack; }
    void setAddressListCallBack(AddressListCallBack callback) { m_addressListCallBack = std::move(callback); }
    int tipStringStyle() const { return m_tipStringStyle; }
    void setTipStringStyle(int code) { m_tipStringStyle = code; }
    std::shared_ptr<ui::Button> const& button() const { return m_button; }
    std::shared_ptr<ui::Label> titleLabel() const { return m_titleLabel.lock(); }
    std::shared_ptr<ui::View> bottomBar() const { return m_bottomBar.lock(); }
    std::shared_ptr<VelmoAddressManageService> const& addressService() const { return m_addressService; }
    // Whether the rows are those of a load that succeeded (none has yet, or only failed ones).
    bool hasLoadedList() const { return m_hasLoadedList; }
    // The loaded address with this id, if the rows hold one.
    std::shared_ptr<VelmoAddressListVo> listedAddress(std::string const& id) const;

private:
    void buildSceneViews();

    std::shared_ptr<VelmoAddressListVo> m_addressVo;
    bool m_isH5Page = false;
    AddressListCallBack m_addressListCallBack;
    int m_tipStringStyle = 0;
    std::shared_ptr<ui::Button> m_button;
    std::weak_ptr<ui::Label> m_titleLabel;
    std::weak_ptr<ui::View> m_bottomBar;
    std::shared_ptr<VelmoAddressManageService> m_addressService;
    bool m_hasLoadedList = false;
};

} // namespace app
