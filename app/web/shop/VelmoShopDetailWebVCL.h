#pragma once

#include "app/web/deal/VelmoDealDetailWebVCL.h"

#include <memory>

namespace app {

class VelmoShopDetailWebModel;

// The marketplace page of a deal's shop (parameter "shop"), with the deal page's strategy,
// scripts and "more" menu; its favourites keep the shop among the user's favourite shops. When
// the page has a shop its web view reaches 46 pt higher, once, so that the shop site's own
// header lies under the page's bar. Main thread only.
class VelmoShopDetailWebVCL : public VelmoDealDetailWebVCL {
    BASE_CLASS(VelmoShopDetailWebVCL)
public:
    static constexpr char const* favoriteShopDidChangeNotification = "VelmoFavoriteShopDidChangeNotification";
    static constexpr double headerOverlap = 46;

    void initWithParams(base::Value const& params) override;
    void setParameters(base::Value const& params) override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    bool isAddedToFavorite() const override { return isFavoriteShop(); }
    void handleFavorite() override;
    void addFavorite() override;
    void deleteFavorite() override;

    std::shared_ptr<VelmoShopDetailWebModel> shopModel() const;

private:
    void takeShopParameters(base::Value const& params);
    bool signedIn() const;
    bool isFavoriteShop() const;
};

} // namespace app
