/*
 * Builds the binding page's two rows from the QQ and Sina channels and the OAuth token store. init
 * makes both channels, and loadItems turns their authorization state and the stored user record
 * into each row's right-hand text.
 */
#include "app/share/bind/VelmoShareBindModel.h"

#include "app/share/bind/VelmoShareBindItem.h"
#include "app/sharing/VelmoShareModel.h"
#include "framework/share/KDOAuth2Engine.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareSinaModel.h"

namespace app {

namespace {

// A token record's text, when it is one and not empty.
std::optional<std::string> recordText(base::Value const& record, char const* key)
{
    // A numeric field is converted to text, so a stored user id of 12345 gives "12345". An empty
    // text value gives nothing.
    auto const& value = record[key];
    if (value.isText() && !value.text().empty())
        return value.text();
    if (value.isNumber())
        return value.toText();
    return std::nullopt;
}

} // namespace

void VelmoShareBindModel::init()
{
    kd::KDModel::init();
    // Both channels are made in init, so a row built before init shows the unbound text.
    m_qqModel = kd::KDShareBaseModel::create<kd::KDShareQQModel>(VelmoShareModel::qqAppId());
    m_qqModel->setUseToBind(true);
    m_sinaModel = kd::KDShareBaseModel::create<kd::KDShareSinaModel>(std::nullopt, VelmoShareModel::sinaAppKey(),
        VelmoShareModel::sinaAppSecret(), VelmoShareModel::sinaCallBackUrl());
    m_sinaModel->setUseToBind(true);
}

void VelmoShareBindModel::loadItems()
{
    // The list is cleared first, so repeated loads still give exactly two rows.
    items().clear();
    items().push_back(base::Value(std::static_pointer_cast<base::Object>(getSinaItem())));
    items().push_back(base::Value(std::static_pointer_cast<base::Object>(getQQItem())));
}

std::shared_ptr<VelmoShareBindItem> VelmoShareBindModel::getSinaItem() const
{
    auto item = std::make_shared<VelmoShareBindItem>();
    item->tag = VelmoShareBindAccount::sina;
    item->setCanSelect(true);
    item->imageUrl = "bundle://v6_personal_bindshare_weibo.png";
    item->leftText = "新浪微博";
    item->rightText = unboundText;
    // When authorized, the state shows the stored name, or the user id if there is no name. If the
    // record has neither, the text is empty and the cell shows "".
    if (m_sinaModel && m_sinaModel->authorized()) {
        auto record = kd::KDOAuth2Engine::readAuthorizeData(VelmoShareBindAccount::sina);
        auto name = recordText(record, "name");
        item->rightText = name ? name : recordText(record, "userId");
    }
    return item;
}

std::shared_ptr<VelmoShareBindQQItem> VelmoShareBindModel::getQQItem() const
{
    auto item = std::make_shared<VelmoShareBindQQItem>();
    item->tag = VelmoShareBindAccount::qq;
    item->setCanSelect(true);
    item->images = { "bundle://v6_personal_bindshare_qqweibo.png", "bundle://v6_personal_bindshare_qq.png",
        "bundle://v6_personal_bindshare_qzone.png" };
    item->leftTextArray = { "腾讯微博", "QQ账号", "QQ空间" };
    item->rightText = unboundText;
    // An authorized QQ account with no stored name shows a fixed "verified" text instead.
    if (m_qqModel && m_qqModel->authorized()) {
        auto name = recordText(kd::KDOAuth2Engine::readAuthorizeData(VelmoShareBindAccount::qq), "name");
        item->rightText = name ? *name : std::string("认证通过");
    }
    return item;
}

} // namespace app
