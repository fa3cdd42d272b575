#pragma once

#include "framework/KDUI/KDModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kd {
class KDShareBaseModel;
class KDShareWeixinModel;
class KDShareQQModel;
class KDShareQZoneModel;
class KDShareQQMicroBlogModel;
class KDShareSinaModel;
class KDShareSMSModel;
}

namespace app {

// The app's share channels: one channel model per network, made with the app's ids for it.
// Each share screen makes its own when it is set up and sends through the model of the channel
// the user picked (WeChat chat and moments share weixinModel, told apart by "WXScene"). The
// networks' sign-in state lives in the token store, so separate instances share it.
//
// renrenModel is never set: anything sent through it does nothing. Main thread only.
class VelmoShareModel : public kd::KDModel {
    BASE_CLASS(VelmoShareModel)
public:
    static std::shared_ptr<VelmoShareModel> create() { return make<VelmoShareModel>(); }
    void init() override;

    // The link tagged with the app's source word, the channel's "share_Type" and the signed-in
    // user's invite code ("mId"). The caller ends the link with "?" or "&" first: no separator
    // is added before "source".
    static std::string outUrlString(std::string_view urlString, std::int32_t shareType);
    // The "share_Type" number of a channel tag; none for RenRen and tags outside the channels.
    static std::optional<int> shareTypeForTag(std::int32_t tag);

    // The networks' ids, configuration values shared with the account binding and the launch.
    static std::optional<std::string> qqAppId();
    static std::optional<std::string> sinaAppKey();
    static std::optional<std::string> sinaAppSecret();
    static std::optional<std::string> sinaCallBackUrl();

    std::shared_ptr<kd::KDShareQQModel> const& qqModel() const { return m_qqModel; }
    void setQqModel(std::shared_ptr<kd::KDShareQQModel> model) { m_qqModel = std::move(model); }
    std::shared_ptr<kd::KDShareQZoneModel> const& qqZoneModel() const { return m_qqZoneModel; }
    void setQqZoneModel(std::shared_ptr<kd::KDShareQZoneModel> model) { m_qqZoneModel = std::move(model); }
    std::shared_ptr<kd::KDShareQQMicroBlogModel> const& qqMicroBlogModel() const { return m_qqMicroBlogModel; }
    void setQqMicroBlogModel(std::shared_ptr<kd::KDShareQQMicroBlogModel> model) { m_qqMicroBlogModel = std::move(model); }
    std::shared_ptr<kd::KDShareWeixinModel> const& weixinModel() const { return m_weixinModel; }
    void setWeixinModel(std::shared_ptr<kd::KDShareWeixinModel> model) { m_weixinModel = std::move(model); }
    std::shared_ptr<kd::KDShareSinaModel> const& sinaModel() const { return m_sinaModel; }
    void setSinaModel(std::shared_ptr<kd::KDShareSinaModel> model) { m_sinaModel = std::move(model); }
    std::shared_ptr<kd::KDShareBaseModel> const& renrenModel() const { return m_renrenModel; }
    void setRenrenModel(std::shared_ptr<kd::KDShareBaseModel> model) { m_renrenModel = std::move(model); }
    std::shared_ptr<kd::KDShareSMSModel> const& smsModel() const { return m_smsModel; }
    void setSmsModel(std::shared_ptr<kd::KDShareSMSModel> model) { m_smsModel = std::move(model); }

    // The channel model that sends a tag, with the "WXScene" WeChat needs for it; null for
    // RenRen, for channels the app lacks and for unknown tags.
    std::shared_ptr<kd::KDShareBaseModel> channelModelForTag(std::int32_t tag) const;
    static std::optional<int> weixinSceneForTag(std::int32_t tag);

private:
    std::shared_ptr<kd::KDShareQQModel> m_qqModel;
    std::shared_ptr<kd::KDShareQZoneModel> m_qqZoneModel;
    std::shared_ptr<kd::KDShareQQMicroBlogModel> m_qqMicroBlogModel;
    std::shared_ptr<kd::KDShareWeixinModel> m_weixinModel;
    std::shared_ptr<kd::KDShareSinaModel> m_sinaModel;
    std::shared_ptr<kd::KDShareBaseModel> m_renrenModel;
    std::shared_ptr<kd::KDShareSMSModel> m_smsModel;
};

} // namespace app
