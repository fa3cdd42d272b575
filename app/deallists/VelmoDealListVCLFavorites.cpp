/*
 * Carries out a favourite change for the deal-list page. A tap yields a deal, stored as
 * m_selectedDeal, and saveFavoriteState deletes it when it is already a favourite and adds it
 * otherwise. Signed out, addFavorite and deleteFavorite record the pending action in
 * m_favoriteSelector5 and ask for a sign-in; loginNotify reloads the table and replays that
 * action. Signed in, they hand the deal to the list model, whose replies reach favoriteChanged or
 * dealFavoriteError.
 */
#include "app/deallists/VelmoDealListVCL.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/deallists/QNDealListBaseCell.h"
#include "app/deallists/VelmoDealListModel.h"
#include "app/navigation/KarvoForwardInterfaces.h"
#include "app/navigation/VelmoNavigationVCL.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/KDUI/KDButton.h"
#include "framework/KDUI/UIViewControllerTip.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/TableView.h"

// The deal-list page's favourites: a change for the signed-in user, or one that waits for a
// sign-in, and what its answer shows.
namespace app {

namespace {

// Signed in means the session has a user whose userId is present and not empty; a user with an
// empty id counts as signed out.
bool signedIn()
{
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    return user && user->userId && !user->userId->empty();
}

// The sign-in page, from the shared router's passport entry; this app fills no entry, so
// nothing opens.
void askForSignIn()
{
    if (auto passport = VelmoForwardSingleton::sharedInstance()->passport())
        passport->openLoginPage({}, [] {});
}

} // namespace

void VelmoDealListVCL::changeFavoriteState(ui::Button& sender)
{
    // A sender that is not a KDButton carries no deal, so the tap does nothing.
    auto* button = dynamic_cast<kd::KDButton*>(&sender);
    if (!button)
        return;
    // A userData that is not a VelmoDealVo casts to null, which saveFavoriteState treats as not a
    // favourite and so sends to addFavorite.
    saveFavoriteState(std::dynamic_pointer_cast<VelmoDealVo>(button->userData()));
}

void VelmoDealListVCL::saveFavoriteState(std::shared_ptr<VelmoDealVo> const& deal)
{
    m_selectedDeal = deal;
    // A null deal goes to addFavorite, which, when signed in, stops at its null check.
    if (deal && isFavoriteDeal(deal->dealId))
        deleteFavorite();
    else
        addFavorite();
}

void VelmoDealListVCL::runFavoriteAction(FavoriteAction action)
{
    // None, the value before any sign-in wait, runs nothing.
    if (action == FavoriteAction::Add)
        addFavorite();
    else if (action == FavoriteAction::Delete)
        deleteFavorite();
}

void VelmoDealListVCL::addFavorite()
{
    auto screenModel = dealListModel();
    if (!signedIn()) {
        // The change waits for a sign-in, asked of the shared router's passport entry.
        m_favoriteSelector5 = FavoriteAction::Add;
        askForSignIn();
        return;
    }
    // The sign-in check comes before this one, so a signed-out tap records its action even when
    // there is no model or deal yet.
    if (!screenModel || !m_selectedDeal)
        return;
    // The callbacks are bound through a weak pointer, so a pending reply does not keep the page
    // alive.
    std::weak_ptr<VelmoDealListVCL> weak = std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this));
    screenModel->addFavorite(
        base::Dictionary { { "deal", m_selectedDeal } },
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->favoriteChanged(reply, /*adding=*/true);
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealFavoriteError(error);
            // A sign-in refusal gets no failure tip, because dealFavoriteError has already asked
            // for a sign-in.
            if (error.errorCode != VelmoUserModel::errorSignInNeeded)
                kd::showTextTip(*self, VelmoUserModel::addFailedText);
        }));
}

void VelmoDealListVCL::deleteFavorite()
{
    auto screenModel = dealListModel();
    if (!signedIn()) {
        m_favoriteSelector5 = FavoriteAction::Delete;
        askForSignIn();
        return;
    }
    if (!screenModel || !m_selectedDeal)
        return;
    std::weak_ptr<VelmoDealListVCL> weak = std::static_pointer_cast<VelmoDealListVCL>(base::sharedFrom(this));
    screenModel->deleteFavorite(
        base::Dictionary { { "deal", m_selectedDeal } },
        base::bindWeak(weak, [](auto const& self, base::Value const& reply) {
            self->favoriteChanged(reply, /*adding=*/false);
        }),
        base::bindWeak(weak, [](auto const& self, kd::KDErrorDescription const& error) {
            self->dealFavoriteError(error);
            if (error.errorCode != VelmoUserModel::errorSignInNeeded)
                kd::showTextTip(*self, VelmoUserModel::deleteFailedText);
        }));
}

void VelmoDealListVCL::favoriteChanged(base::Value const& reply, bool adding)
{
    // The loading view goes before the reply is read, whatever the outcome.
    qnHideLoadingView();
    if (!VelmoUserModel::favoriteChangeDone(reply, adding)) {
        kd::showTextTip(*this, VelmoUserModel::favoriteFailureText(reply, adding));
        return;
    }
    postFavoriteChange();
}

void VelmoDealListVCL::postFavoriteChange()
{
    auto table = tableView();
    auto& center = base::NotificationCenter::defaultCenter();
    // Both posts name the table as sender, and the swipe menus are told to close before the change
    // itself is posted.
    center.post(VelmoMenuCellShouldHideMenuNotification, table);
    // The change carries only the deal, under "deal"; it does not say whether the deal was added
    // or removed.
    center.post(VelmoFavoriteDealDidChangeNotification, table, base::Dictionary { { "deal", m_selectedDeal } });
}

void VelmoDealListVCL::dealFavoriteError(kd::KDErrorDescription const& error)
{
    // Ends both the page-loading state and any loading view, since a failed request leaves nothing
    // else to end them.
    qnShowPageLoading(false);
    qnHideLoadingView();
    // A change the server refused for want of a sign-in asks for one, as a tap signed out does.
    if (error.errorCode == VelmoUserModel::errorSignInNeeded)
        askForSignIn();
}

void VelmoDealListVCL::loginNotify()
{
    // Holds the page strongly while the reload and a replayed action run.
    auto protector = base::sharedFrom(this);
    if (auto table = tableView())
        table->reloadData();
    // Replays the change that waited for the sign-in; None replays nothing.
    runFavoriteAction(m_favoriteSelector5);
}

void VelmoDealListVCL::logout()
{
    // Rows redraw for the signed-out state; no action is replayed here.
    if (auto table = tableView())
        table->reloadData();
}

} // namespace app
