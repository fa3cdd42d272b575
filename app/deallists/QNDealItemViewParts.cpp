/*
 * Draws one deal into any item view that offers the QNDealItemViewParts outlets, through small
 * helpers that skip missing outlets. Text and prices come first, then the shop badge, then the
 * state pictures. The state pictures are all hidden and cleared before one is chosen, so a reused
 * view shows no state from its last deal. The look changes only a few details: the brand look
 * greys the sold count, pads the discount with a space and leaves the mobile-only text unwritten.
 */
#include "app/deallists/QNDealItemViewParts.h"

#include "app/catalogue/services/VelmoJsonReaders.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/core/VelmoFunctions.h"
#include "app/core/VelmoUtil.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/records/catalogue/VelmoDealVo.h"
#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/KDImageView.h"
#include "platform/base/Format.h"
#include "platform/ui/Label.h"

namespace app {

namespace {

constexpr char const* ownShopBadge = "bundle://common_ourshop@2x.png";
constexpr char const* mallBadge = "bundle://common_tiaomao_bg@2x.png";
constexpr char const* notBegunPicture = "bundle://common_list_no_start@2x.png";
constexpr char const* privilegePicture = "bundle://common_mobile_privilege@2x.png";
constexpr char const* todayPicture = "bundle://common_new_state_bg@2x.png";
constexpr char const* soldOutPicture = "bundle://common_list_sold_out@2x.png";

void setText(std::shared_ptr<ui::Label> const& label, std::string text)
{
    if (label)
        label->setText(std::move(text));
}

void setHidden(std::shared_ptr<ui::View> const& view, bool hidden)
{
    if (view)
        view->setHidden(hidden);
}

void showPicture(std::shared_ptr<kd::KDImageView> const& view, char const* url)
{
    if (!view)
        return;
    view->setHidden(false);
    view->setDefaultImage(kd::KDURLCache::sharedCache()->imageForURL(url));
}

std::string textOf(std::shared_ptr<ui::Label> const& label)
{
    return label ? label->text() : std::string();
}

// "+%@积分" with the points the deal's table gives the signed-in user's grade, written as the
// table holds them (text as it stands, a number in decimal); none when the table has no entry
// for the grade, JSON null counting as none.
std::optional<std::string> gradePointsText(VelmoDealVo const& deal)
{
    // Scores that are not a dictionary, or are an empty one, give none before the grade is looked
    // at; a user without a grade gives none too.
    if (!deal.scores.isDictionary() || deal.scores.dictionary().empty())
        return std::nullopt;
    auto const& grade = VelmoDataModelSingleton::sharedInstance()->session().myGradeVo;
    if (!grade)
        return std::nullopt;
    auto const& points = deal.scores.get(grade->getGradeKey());
    if (points.isNilOrNull())
        return std::nullopt;
    return base::format("+%@积分", points);
}

} // namespace

void resetDealItemView(QNDealItemViewParts& view, std::shared_ptr<VelmoDealVo> const& deal, QNDealItemLook look)
{
    // A null deal leaves the view exactly as it was, userData included.
    if (!deal)
        return;
    bool const brandLook = look == QNDealItemLook::Brand;
    auto title = view.titleLabel();
    setText(title, deal->shortTitle.value_or(""));
    // An unknown price shows no price line, never "¥0".
    setText(view.priceLabel(), deal->price >= 0 ? "¥" + centsToPriceText(deal->price) : "");
    if (auto market = view.marketPriceLabel()) {
        market->setText(deal->listPrice >= 0 ? "¥" + centsToPriceText(deal->listPrice) : "");
        market->setTextColor(ui::Color::lightGray());
    }
    if (brandLook) {
        if (auto sold = view.soldCountLabel())
            sold->setTextColor(ui::Color::lightGray());
    }
    view.setUserData(deal);
    // Reading the label back means a missing or empty short title falls back to the full title.
    if (textOf(title).empty())
        setText(title, deal->title.value_or(""));
    setText(view.postLabel(), deal->isBaoyou ? "包邮" : "");

    std::string points;
    if (deal->isFanjifen) {
        points = "返积分";
        // Without a points entry for the grade, the generic tag stays.
        if (auto graded = gradePointsText(*deal))
            points = *graded;
    }
    setText(view.pointLabel(), points);

    // The discount needs both prices known; either one negative clears it.
    if (deal->price >= 0 && deal->listPrice >= 0) {
        auto const discount = discountText(static_cast<float>(deal->listPrice), static_cast<float>(deal->price));
        setText(view.discountLabel(), (brandLook ? " " : "") + discount + "折");
    } else {
        setText(view.discountLabel(), "");
    }

    if (auto badge = view.tianMaoImageView()) {
        if (deal->sourceType == 1) {
            showPicture(badge, ownShopBadge);
            // The own-shop badge is wider than the mall badge, which uses the 10 by 10 frame set
            // below.
            badge->setFrame({ 0, 0, 37, 16 });
        } else {
            badge->setFrame({ 0, 0, 10, 10 });
            // Any other shop type leaves the badge as it was.
            if (deal->shopType == 0)
                badge->setHidden(true);
            else if (deal->shopType == 1)
                showPicture(badge, mallBadge);
        }
    }

    auto soldOut = view.soldOutImageView();
    auto today = view.todayImageView();
    auto privilege = view.privilegeImageView();
    auto privilegeLabel = view.tipPrivilegeLabel();
    auto tip = view.tipLabel();
    // The shop badge is not in this list; its visibility is decided above.
    for (auto const& picture : { soldOut, today, privilege }) {
        if (picture)
            picture->setHidden(true);
    }
    for (auto const& picture : { soldOut, today, privilege, view.tianMaoImageView() }) {
        if (picture)
            picture->setBackgroundColor(ui::Color::clear());
    }
    setHidden(privilegeLabel, true);
    setText(tip, "");

    bool const hasBegin = deal->beginTime && !deal->beginTime->empty();
    // States are chosen in the order not begun, mobile-only, today's; only the first that holds is
    // shown.
    if (hasBegin && VelmoUtil::isBeginStarted(deal)) {
        showPicture(soldOut, notBegunPicture);
        setText(tip, "未开始");
    } else if (deal->isZhuanxiang) {
        showPicture(privilege, privilegePicture);
        setHidden(privilegeLabel, false);
        if (!brandLook)
            setText(privilegeLabel, "手机专享");
        setText(tip, "");
    } else if (deal->today) {
        showPicture(today, todayPicture);
        setText(tip, "");
    }

    // Sold out comes after that choice and overrides it, hiding the today and mobile-only pictures
    // and replacing a not-begun text.
    if (deal->oos == 1) {
        setHidden(today, true);
        setHidden(privilege, true);
        showPicture(soldOut, soldOutPicture);
        setText(tip, "已抢光");
    }
    // The tip is still empty after a mobile-only or today's state, so an expired deal in those
    // states is marked ended over them; a not-begun or sold-out text keeps ended out.
    if (textOf(tip).empty() && VelmoUtil::isDealExpired(deal)) {
        setHidden(today, true);
        setHidden(privilege, true);
        showPicture(soldOut, soldOutPicture);
        setText(tip, "已结束");
    }

    if (auto sold = view.soldCountLabel()) {
        // A negative count means unknown and hides the label, which keeps its old text.
        sold->setHidden(deal->soldCount < 0);
        if (deal->soldCount >= 0)
            sold->setText(base::format("已售%d件", deal->soldCount));
    }
}

} // namespace app
