/*
 * Sets up the app's share channel models and maps channel tags to what the networks need. init
 * makes one channel model per network, using ids read from the app's secrets or the bundle config.
 * channelModelForTag then gives the send path the model for a picked tag, and weixinSceneForTag
 * tells WeChat's two tags apart. outUrlString builds the tracked share link from the source word,
 * the tag's share type number and the user's invite code.
 */
#include "app/sharing/VelmoShareModel.h"

#include "app/core/AppSecrets.h"
#include "app/core/VelmoDataModelSingleton.h"
#include "app/records/account/KDUserVo.h"
#include "app/records/share/VelmoShareVo.h"
#include "framework/share/KDShareComposerModels.h"
#include "framework/share/KDShareQQModels.h"
#include "framework/share/KDShareSinaModel.h"
#include "framework/share/KDShareWeixinModel.h"
#include "platform/base/Bundle.h"
#include "platform/base/PercentEncoding.h"

namespace app {

namespace {

constexpr char const* sourceWord = "fendra_app";

// Reads a text value from the main bundle's application config; a missing bundle, a non-text value
// and an empty text all give none, so callers see one absent case.
std::optional<std::string> configText(char const* key)
{
    auto bundle = base::Bundle::main();
    if (!bundle)
        return std::nullopt;
    auto const& value = bundle->applicationConfig()[key];
    if (!value.isText() || value.text().empty())
        return std::nullopt;
    return value.text();
}

} // namespace

void VelmoShareModel::init()
{
    // Runs the base model's setup before any channel model is made.
    kd::KDModel::init();
    m_qqModel = kd::KDShareBaseModel::create<kd::KDShareQQModel>(qqAppId());
    m_qqZoneModel = kd::KDShareBaseModel::create<kd::KDShareQZoneModel>(qqAppId());
    m_qqMicroBlogModel = kd::KDShareBaseModel::create<kd::KDShareQQMicroBlogModel>(qqAppId());
    // The Sina model gets none as its first argument, then the app key, secret and redirect URL;
    // any of the last three is none when it is not configured.
    m_sinaModel = kd::KDShareBaseModel::create<kd::KDShareSinaModel>(std::nullopt, sinaAppKey(), sinaAppSecret(), sinaCallBackUrl());
    // WeChat is registered with its app id at launch; its channel needs none of its own.
    m_weixinModel = kd::KDShareBaseModel::create<kd::KDShareWeixinModel>();
    m_smsModel = kd::KDShareBaseModel::create<kd::KDShareSMSModel>();
}

std::optional<int> VelmoShareModel::shareTypeForTag(std::int32_t tag)
{
    // Each tag maps to a fixed share_Type number; renren and unknown tags give none, so
    // outUrlString leaves share_Type out for them.
    switch (tag) {
    case VelmoShareChannel::qqFriend:
        return 4;
    case VelmoShareChannel::qZone:
        return 8;
    case VelmoShareChannel::qqMicroBlog:
        return 2;
    case VelmoShareChannel::sinaWeibo:
        return 1;
    case VelmoShareChannel::sms:
        return 5;
    case VelmoShareChannel::weixinChat:
        return 0;
    case VelmoShareChannel::weixinMoments:
        return 10;
    default:
        return std::nullopt;
    }
}

std::string VelmoShareModel::outUrlString(std::string_view urlString, std::int32_t shareType)
{
    std::string tagged(urlString);
    tagged += "source=";
    tagged += sourceWord;
    // For example, the weixinMoments tag appends "&share_Type=10", while an unknown tag appends
    // nothing.
    if (auto type = shareTypeForTag(shareType))
        tagged += "&share_Type=" + std::to_string(*type);
    auto const& user = VelmoDataModelSingleton::sharedInstance()->session().user;
    // Only a signed-in user with an invite code adds mId; otherwise the link ends after source or
    // share_Type.
    if (user && user->inviteCode) {
        // Encoded like any query value, so an odd code can't add parameters of its own.
        tagged += "&mId=" + base::percentEncode(*user->inviteCode, base::UrlKeepSet::unreserved());
    }
    return tagged;
}

std::optional<std::string> VelmoShareModel::qqAppId()
{
    return AppSecrets::shared().value("qqAppId");
}

std::optional<std::string> VelmoShareModel::sinaAppKey()
{
    return AppSecrets::shared().value("weiboAppKey");
}

std::optional<std::string> VelmoShareModel::sinaAppSecret()
{
    return AppSecrets::shared().value("weiboAppSecret");
}

std::optional<std::string> VelmoShareModel::sinaCallBackUrl()
{
    return configText("weiboRedirectUrl");
}

// init leaves m_renrenModel unset, so the renren tag yields null unless setRenrenModel was called.
std::shared_ptr<kd::KDShareBaseModel> VelmoShareModel::channelModelForTag(std::int32_t tag) const
{
    switch (tag) {
    case VelmoShareChannel::qqFriend:
        return m_qqModel;
    case VelmoShareChannel::qZone:
        return m_qqZoneModel;
    case VelmoShareChannel::qqMicroBlog:
        return m_qqMicroBlogModel;
    case VelmoShareChannel::sinaWeibo:
        return m_sinaModel;
    case VelmoShareChannel::renren:
        return m_renrenModel;
    case VelmoShareChannel::sms:
        return m_smsModel;
    case VelmoShareChannel::weixinChat:
    case VelmoShareChannel::weixinMoments:
        return m_weixinModel;
    default:
        return nullptr;
    }
}

// Chat maps to scene 0 and moments to scene 1; every other tag gives none.
std::optional<int> VelmoShareModel::weixinSceneForTag(std::int32_t tag)
{
    if (tag == VelmoShareChannel::weixinChat)
        return 0;
    if (tag == VelmoShareChannel::weixinMoments)
        return 1;
    return std::nullopt;
}

} // namespace app
