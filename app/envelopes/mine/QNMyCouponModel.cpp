/*
 * Loads the user's coupons and turns each record of the reply into a QNMyCouponItem. loadItems
 * asks QNFendraService for the coupons, passing the device query. On success, wrapperEachItems
 * replaces the model's rows with items built from "prizelist", and then the completion runs with
 * nil. The service is made in init, or in loadItems if it is missing. The reply callback reaches
 * the model only while the model still exists.
 */
#include "app/envelopes/mine/QNMyCouponModel.h"

#include "app/envelopes/mine/MyListsSupport.h"
#include "app/envelopes/mine/QNMyCouponItem.h"
#include "app/envelopes/services/QNFendraService.h"
#include "framework/Core/Additions/KDDictionaryAdditions.h"
#include "framework/Network/KDErrorDescription.h"
#include "platform/base/BindWeak.h"

namespace app {

namespace {

// The member as text; nil when it is absent or JSON null.
std::optional<std::string> textOf(base::Value const& record, char const* key)
{
    auto value = kd::objectForKey(record, key, true);
    // An absent or null member becomes nil rather than empty text, so the item's field stays unset
    // and a missing member can be told apart from an empty one.
    if (value.isNil())
        return std::nullopt;
    return value.toText();
}

} // namespace

void QNMyCouponModel::init()
{
    VelmoDealListModel::init();
    m_fendraService = QNFendraService::create();
}

std::string QNMyCouponModel::getFdidString()
{
    return mylists::fdidString();
}

std::optional<std::string> QNMyCouponModel::getEndTimeString(std::string const& time)
{
    auto day = mylists::reformatTime(time, "yyyy.MM.dd");
    // reformatTime gives empty text for a time it cannot read; that case becomes nil, so the item
    // gets no expiry day instead of an empty one.
    if (day.empty())
        return std::nullopt;
    return day;
}

void QNMyCouponModel::loadItems(base::Value const&, Completion completion, Failure failure)
{
    // A model that skipped init, or whose service was cleared through setFendraService, still gets
    // a service here.
    if (!m_fendraService)
        m_fendraService = QNFendraService::create();
    // Held weakly: the model owns the service, which holds the request and this callback.
    std::weak_ptr<QNMyCouponModel> weak = std::static_pointer_cast<QNMyCouponModel>(shared_from_this());
    m_fendraService->getUserCouponInformation(
        mylists::deviceQuery(),
        base::bindWeak(weak, [completion = std::move(completion)](auto const& self, base::Value const& reply) {
            // Runs only while the model is alive. The rows are rebuilt before the completion, so
            // the page sees the finished list when it reloads.
            self->wrapperEachItems(kd::objectForKey(reply, "prizelist", true));
            if (completion)
                completion({});
        }),
        [failure = std::move(failure)](kd::KDErrorDescription const& error) {
            if (failure)
                failure(error);
        });
}

void QNMyCouponModel::wrapperEachItems(base::Value const& records)
{
    // Clearing first means a reply without a "prizelist" array ends with no rows rather than the
    // old ones.
    items().clear();
    if (!records.isArray())
        return;
    for (auto const& record : records.array()) {
        auto item = std::make_shared<QNMyCouponItem>();
        item->nameOfBusinessString = textOf(record, "shop_name");
        item->codeOfCouponString = textOf(record, "ticket_name");
        if (auto end = textOf(record, "prize_end_time"))
            item->overdueDateString = getEndTimeString(*end);
        item->urlOfCouponString = textOf(record, "prize_descript_url");
        item->descriptionOfCoupon = textOf(record, "prize_rule");
        item->logoImageString = textOf(record, "shop_logo_image");
        item->urlOfCouponImageString = textOf(record, "prize_page_image");
        if (auto colour = textOf(record, "prize_bg_color"))
            item->contentBackGroundColorString = "0x" + *colour;
        items().push_back(item);
    }
}

} // namespace app
