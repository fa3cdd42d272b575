#pragma once

#include "framework/KDUI/KDModel.h"

#include <memory>

namespace app {

struct KDUserVo;
struct VelmoDealVo;
struct VelmoShopVo;
class VelmoBaseService;

// The base of the screen models that mark deals and shops as the signed-in user's favourites
// (the deal-list models and their kin, the address-list model). A favourite is written to the
// phone at once: the deal or shop record, the user's list of ids in the app state and in the
// settings, and the user's favourite link in the store. The change is then queued in the
// user's VelmoFavoriteModel, which brings the server up to date later; this model itself sends
// nothing.
//
// The four callback operations answer synchronously, before they return, as a server reply
// would: the completion gets {"status": 201} once the phone holds the change, and only then is
// the change queued. The failure callback gets errorSignInNeeded when nobody is signed in
// (nothing is written) and errorNotSaved when a store write failed (nothing is queued).
// Owned by its screen; main thread only.
class VelmoUserModel : public kd::KDModel {
    BASE_CLASS(VelmoUserModel)
public:
    // The reply of a favourite change the phone holds.
    static constexpr int statusSaved = 201;
    // Error codes of the failure callback: the app's "sign-in needed", and a local write that
    // failed.
    static constexpr int errorSignInNeeded = 401;
    static constexpr int errorNotSaved = 500;
    // The tips of a favourite change that failed, when its reply says nothing.
    static constexpr char const* addFailedText = "收藏失败";
    static constexpr char const* deleteFailedText = "取消收藏失败";

    // Whether a favourite change's reply says it went through: an add when the reply names the
    // deal or its status is statusSaved or 409 (already a favourite); a removal when its status
    // is statusSaved.
    static bool favoriteChangeDone(base::Value const& reply, bool adding);
    // The tip of one that didn't: the reply's "message" text, else addFailedText or
    // deleteFailedText.
    static std::string favoriteFailureText(base::Value const& reply, bool adding);

    // The base's, then the deal service.
    void init() override;

    // The deal service of the catalogue, made by its registered class name ("VelmoDealService")
    // when the app has it; the favourites never call it.
    std::shared_ptr<VelmoBaseService> const& velmoDealService() const { return m_velmoDealService; }
    void setVelmoDealService(std::shared_ptr<VelmoBaseService> service) { m_velmoDealService = std::move(service); }

    // The local writes, for the signed-in user; false (with nothing changed in the app state)
    // when nobody is signed in, there is no record or a store write failed. Adding a deal that
    // is already listed lists its id again; removing it takes out every entry. A removed
    // favourite's deal or shop record stays in its store.
    bool saveFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal);
    bool deleteFavoriteDeal(std::shared_ptr<VelmoDealVo> const& deal);
    bool deleteFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop);
    bool saveFavoriteShop(std::shared_ptr<VelmoShopVo> const& shop);

    // params {"deal": VelmoDealVo}.
    void addFavorite(base::Value const& params, Completion completion, Failure failure);
    void deleteFavorite(base::Value const& params, Completion completion, Failure failure);
    // params {"shop": VelmoShopVo}.
    void addShopConcern(base::Value const& params, Completion completion, Failure failure);
    void deleteShopConcern(base::Value const& params, Completion completion, Failure failure);

private:
    std::shared_ptr<VelmoBaseService> m_velmoDealService;
};

} // namespace app
