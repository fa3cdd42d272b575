#pragma once

#include "app/navigation/QNTableVCL.h"

#include <cstdint>
#include <memory>

namespace kd {
class KDShareBaseModel;
}

namespace app {

class VelmoShareBindModel;

// The account binding page: the Sina Weibo and QQ accounts the app keeps signed in for sharing,
// each bound (with the account's name) or not. Tapping an unbound account signs it in; tapping
// a bound one asks in a sheet (VelmoShareBindAlertVCL) whether to unbind it and signs it out on
// confirmation. Sign-in, sign-out and name failures change nothing. The rows are built from the
// token store each time. Main thread only.
class VelmoShareBindVCL : public QNTableVCL {
    BASE_CLASS(VelmoShareBindVCL)
public:
    static constexpr double headerHeight = 15;

    void viewDidLoad() override;
    // Rebuilds the rows from the token state and shows them.
    void loadItems() override;
    // The account's name when it is signed in.
    void reloadUserInfo(std::shared_ptr<kd::KDShareBaseModel> const& channel);
    void getUserInfo(std::shared_ptr<kd::KDShareBaseModel> const& channel);
    void verifySina();
    void verifyQQ();
    // Opens the sheet that asks whether to unbind the account.
    void alertAuthorize(std::int32_t tag);
    void logout(std::int32_t tag);

    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& table, int section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath path) override;

    std::shared_ptr<VelmoShareBindModel> bindModel() const;

private:
    // Makes the scene's table once.
    void buildSceneViews();
    void verify(std::shared_ptr<kd::KDShareBaseModel> const& channel, std::int32_t tag);
};

} // namespace app
