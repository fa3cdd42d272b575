#pragma once

#include "app/deallists/VelmoMenuOverlayView.h"
#include "app/navigation/QNTableVCL.h"
#include "app/views/list/VelmoMenuCell.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
}

namespace app {

class VelmoDealListModel;
struct VelmoDealVo;

// The base page of every paged deal list. On top of the app's list screen it loads the next page
// before the user reaches the end (prefetch, when enableAutoLoadItems is on: within 726 points of
// the end on a grid, 495 on a list), keeps the table footer right at the end of the list, numbers
// an opened deal by its position (sortId), changes favourites (a change that needs a sign-in
// waits for it and asks the shared router's passport entry for one) and posts VelmoFavoriteDealDidChangeNotification, and has a list/grid switch, a
// one-time help mask and an overlay that closes an open swipe menu.
//
// A subclass gives it its model (a VelmoDealListModel), its request (loadItems), its rows
// (reloadTableData) and its way to open a deal (openDealPage); the base versions do nothing.
// Made from a storyboard (initWithCoder) it prefetches and follows sign-in and sign-out; made in
// code it does neither unless the subclass says so. Main thread only.
class VelmoDealListVCL : public QNTableVCL
    , public VelmoMenuCellDelegate
    , public VelmoMenuOverlayViewDelegate {
    BASE_CLASS(VelmoDealListVCL)
public:
    static constexpr double gridPrefetchDistance = 726;
    static constexpr double listPrefetchDistance = 495;
    static constexpr long backgroundHex = 0xF0F0F0;
    static constexpr char const* favoriteHelpKey = "DealListFavoriteHelpTip";
    static constexpr char const* cellClickedHelpKey = "DealListCellClickedHelpTip";
    static constexpr char const* signInNotification = "VelmoSettingLoginCTLDidCheckLoginNotifyCation";
    static constexpr char const* signOutNotification = "VelmoSettingsViewCTLLogoutSuccessNotifyCation";

    enum class FavoriteAction {
        None,
        Add,
        Delete,
    };

    static std::shared_ptr<VelmoDealListVCL> create(base::Value const& params = {}) { return makeWithParams<VelmoDealListVCL>(params); }
    ~VelmoDealListVCL() override;

    void initWithCoder(ui::SceneCoder const& coder) override;
    // Makes the table when the page has none yet, then the base, the hidden switch button, the
    // background and tableHeight.
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewDidAppear(bool animated) override;

    // Hooks of the subclasses.
    virtual void reloadTableData() { }
    virtual void openDealPage(std::shared_ptr<VelmoDealVo> const&, int /*sortId*/) { }
    virtual void resetSwitchButton(ui::ScrollView&) { }

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    // Only a tap on the load-more row reaches the base; the cells handle the others.
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    // Starts the next page once the end is near, unless a page is loading, there is none or
    // the next-page gate holds it (after pages that brought nothing).
    void scrollToLoadItems(ui::ScrollView& scrollView);
    // The rows and the deals the model lists: a page that only completes a grid pair adds a
    // deal but no row.
    std::size_t shownEntryCount(kd::KDModel const& model) const override;
    void hideAction(double current, double with) override;
    void hideSwitchButton(bool show);
    // The base's, then the footer goes unless the list has rows, no next page and does not end
    // with a load-more row.
    void resetLoadState() override;
    // The table's footer after a load: the all-loaded tip, `height` high, when `finished`; none
    // otherwise.
    void showAllLoadedTip(bool finished, double height);

    // A grid item's mask button: opens its deal, numbered from the page of the button's row
    // (sortIdOf).
    virtual void clickItem(ui::Button& sender);
    // Makes a tile's mask button (may be null) a tap target for clickItem, untitled, with this
    // page's earlier target dropped, for a row about to show.
    void attachTileTap(std::shared_ptr<ui::Button> const& mask);
    // The number of an opened deal: the tap target's tag (the deal's place in its page) +
    // pageSize x (page - 1) + 1, where page is the page the row came from; 0 (unknown) takes
    // the model's current page.
    int sortIdOf(ui::Button const& sender, int rowPage) const;
    void changeFavoriteState(ui::Button& sender);
    void saveFavoriteState(std::shared_ptr<VelmoDealVo> const& deal);
    void addFavorite();
    void deleteFavorite();
    void dealFavoriteError(kd::KDErrorDescription const& error);
    // The completion of adding or deleting: a failed change shows its text tip (the reply's
    // "message" first), a done one closes the swipe menus and posts the favourite change.
    void favoriteChanged(base::Value const& reply, bool adding);
    void loginNotify();
    void logout();

    void cellDidSelect(VelmoMenuCell& cell) override;
    void cellDidSelectFavorite(VelmoMenuCell& cell) override;
    void cellDidShowMenu(VelmoMenuCell& cell, bool shown) override;
    std::shared_ptr<VelmoDealVo> getUserDataFromMenuCell(VelmoMenuCell& cell);
    std::shared_ptr<ui::View> overlayViewDidReceiveTouch(VelmoMenuOverlayView& overlay, ui::Point point, ui::Event const* event) override;

    void handleSwitch();
    void tapMaskView();
    // Chooses the deal page for {"deal", "dealId", "_toTaoBao"} and forwards to it.
    void openDealDetailPage(base::Value const& params);
    void reloadTableFrame();

    std::shared_ptr<VelmoDealListModel> dealListModel() const;

    bool enableAutoLoadItems() const { return m_enableAutoLoadItems; }
    void setEnableAutoLoadItems(bool on) { m_enableAutoLoadItems = on; }
    bool isSwitching() const { return m_isSwitching; }
    void setIsSwitching(bool on) { m_isSwitching = on; }
    int dealDetailFrom() const { return m_dealDetailFrom; }
    void setDealDetailFrom(int from) { m_dealDetailFrom = from; }
    // The banner the list was opened from, for the subclasses; nothing sets it yet.
    std::shared_ptr<base::Object> const& bannerVo() const { return m_bannerVo; }
    void setBannerVo(std::shared_ptr<base::Object> banner) { m_bannerVo = std::move(banner); }
    std::shared_ptr<VelmoDealVo> const& selectedDeal() const { return m_selectedDeal; }
    void setSelectedDeal(std::shared_ptr<VelmoDealVo> deal) { m_selectedDeal = std::move(deal); }
    std::shared_ptr<ui::Button> switchButton() const { return m_switchButton.lock(); }
    double tableHeight() const { return m_tableHeight; }
    std::shared_ptr<VelmoMenuOverlayView> const& overlayView() const { return m_overlayView; }
    std::shared_ptr<ui::TableCell> cellDisplayingMenuOptions() const { return m_cellDisplayingMenuOptions.lock(); }
    FavoriteAction favoriteSelector5() const { return m_favoriteSelector5; }
    void setFavoriteSelector5(FavoriteAction action) { m_favoriteSelector5 = action; }
    std::shared_ptr<ui::View> maskView() const { return m_maskView.lock(); }

    // The help mask shows once per run of the app.
    static void resetHelpMaskForTesting();

private:
    void buildTable();
    void runFavoriteAction(FavoriteAction action);
    void postFavoriteChange();

    bool m_enableAutoLoadItems = false;
    bool m_isSwitching = false;
    int m_dealDetailFrom = 0;
    std::shared_ptr<base::Object> m_bannerVo;
    std::shared_ptr<VelmoDealVo> m_selectedDeal;
    std::weak_ptr<ui::Button> m_switchButton;
    double m_tableHeight = 0;
    std::shared_ptr<VelmoMenuOverlayView> m_overlayView;
    std::weak_ptr<ui::TableCell> m_cellDisplayingMenuOptions;
    FavoriteAction m_favoriteSelector5 = FavoriteAction::None;
    std::weak_ptr<ui::View> m_maskView;
};

} // namespace app
