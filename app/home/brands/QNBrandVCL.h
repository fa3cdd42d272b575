#pragma once

#include "app/deallists/VelmoDealListVCL.h"
#include "framework/KDUI/KDSlidePage.h"

#include <string>

namespace app {

class QNBrandModel;
class VelmoTabButton;

// The brand list of one category: a column of brand cards with pull-to-refresh and the deal
// list's prefetch of the next page. The brand sale page's pager makes it in code and hands it
// its category keyword (setObject); the category's model comes from the app state's cache, made
// and stored there on first use, so a page made again for a category shows its rows at once,
// where the user left them, without a request. The page shows the rows when its model posts
// QNBrandListDidChangeNotification (any other model's notice is ignored); a failure goes to the
// list's error handling. A tapped card (or its red button) pushes the brand's deal list from
// storyboard "QNBrand". When recycled (prepareForReuse) the page saves the table's position in
// the model and lets go of it. Main thread only.
class QNBrandVCL : public VelmoDealListVCL
    , public kd::KDSlidePage
    , public kd::KDSlidePageParentHook {
    BASE_CLASS(QNBrandVCL)
public:
    static constexpr double bottomBarHeight = 44;
    static constexpr double footerHeight = 60;
    static constexpr double openHeaderInset = 60;
    // The pager whose page ends an open pull-to-refresh itself.
    static constexpr char const* containerClass = "QNBrandMainVCL";

    ~QNBrandVCL() override;
    void initWithParams(base::Value const& params) override;
    void viewDidLoad() override;

    int index() const override { return m_index; }
    void setIndex(int index) override { m_index = index; }
    // Takes the category of `object` (its keyword) and its model.
    void setObject(base::Value const& object) override;
    void loadData() override { }
    void prepareForReuse() override;
    void setHParentController(std::weak_ptr<ui::ViewController>) override { }

    // "cat" followed by the keyword.
    std::string cacheKey() const;
    void loadItems() override;
    void reloadTableData() override { reloadsTableData(); }
    void reloadsTableData();
    void resetLoadState() override;
    // The load state's reset without the end-of-list footer.
    void resetLoadStateSupper();
    ui::Rect getLoadingRect() override;
    void brandListDidChange(base::Value const& userInfo);

    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& table, ui::TableCell& cell, ui::IndexPath path) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Opens the deal list of the brand the button carries.
    void forwardToQNBrandDealListVCL(VelmoTabButton& sender);

    std::shared_ptr<QNBrandModel> brandModel() const;
    std::string const& keyWord() const { return m_keyWord; }
    void setKeyWord(std::string keyWord) { m_keyWord = std::move(keyWord); }

private:
    void wireCardButton(std::shared_ptr<VelmoTabButton> const& button);

    int m_index = 0;
    std::string m_keyWord;
};

} // namespace app
