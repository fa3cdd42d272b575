#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

namespace kd {

struct KDShareVo;

// The base of every channel model: one social network behind one asynchronous interface (sign
// in, sign out, send, fetch the user's name, ask whether it is authorised).
//
// The caller's callbacks wait in a table keyed by operation. A result is a dictionary with
// "message" (a text for the user) or nil; a result that holds "hideLoading" is an interim
// notice that leaves the table as it is, any other result is final and empties the whole table
// after taking out its own callback, so the first final result also drops every other pending
// callback of the model. Owned by the screen's share model; main thread only.
class KDShareBaseModel : public base::Object {
    BASE_CLASS(KDShareBaseModel)
public:
    using Callback = std::function<void(base::Value const& result)>;

    static constexpr char const* loginCompletionKey = "login_completion";
    static constexpr char const* loginFailureKey = "login_failure";
    static constexpr char const* logoutCompletionKey = "logout_completion";
    static constexpr char const* logoutFailureKey = "logout_failure";
    static constexpr char const* sendCompletionKey = "send_completion";
    static constexpr char const* sendFailureKey = "send_failure";
    static constexpr char const* getUserInfoCompletionKey = "get_user_info_completion";
    static constexpr char const* getUserInfoFailureKey = "get_user_info_failure";
    static constexpr char const* hideLoadingKey = "hideLoading";
    static constexpr char const* messageKey = "message";
    // The picture shared when the record names none, on the image host.
    static constexpr char const* defaultIconPath = "/static_image/static_image/0003/0977/webp-4564716c-2f28-4014-954c-5439a5644bba.jpg";

    template<typename T = KDShareBaseModel>
    static std::shared_ptr<T> create(std::optional<std::string> appId = {}, std::optional<std::string> appKey = {},
        std::optional<std::string> appSecretKey = {}, std::optional<std::string> callBackUrl = {})
    {
        auto model = std::make_shared<T>();
        model->initWithAppId(std::move(appId), std::move(appKey), std::move(appSecretKey), std::move(callBackUrl));
        return model;
    }
    virtual void initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
        std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl);

    // Runs the callback stored under `key` with the result (see the class comment).
    void callback(std::string_view key, base::Value const& params);
    // Presents the controller over the topmost screen of the key window.
    void popViewCTL(std::shared_ptr<ui::ViewController> const& controller);

    void loginFailureCallBack(base::Value const& params) { callback(loginFailureKey, params); }
    void loginCompletionCallBack(base::Value const& params) { callback(loginCompletionKey, params); }
    void logoutFailureCallBack(base::Value const& params) { callback(logoutFailureKey, params); }
    void logoutCompletionCallBack(base::Value const& params) { callback(logoutCompletionKey, params); }
    void failureCallBack(base::Value const& params) { callback(sendFailureKey, params); }
    void completionCallBack(base::Value const& params) { callback(sendCompletionKey, params); }

    virtual void getUserInfo(base::Value const& params, Callback completion, Callback failure);
    virtual bool authorized() const { return false; }
    virtual void login(base::Value const& params, Callback completion, Callback failure);
    virtual void logout(base::Value const& params, Callback completion, Callback failure);
    virtual void sendContent(base::Value const& params, Callback completion, Callback failure);
    // Builds the network's message from shareVo and sendParams and hands it over.
    virtual void sendMessage() { }

    // The picture URL a channel shares: a ".webp" ending becomes an image extension the networks
    // accept; an empty URL gives the default picture when asked for.
    std::optional<std::string> convertImageUrl(std::optional<std::string> const& url, bool needDefaultImage) const;
    // A request service's transport failure: the send fails with "网络错误".
    void didNetworkError(base::Value const& error);

    std::shared_ptr<KDShareVo> const& shareVo() const { return m_shareVo; }
    void setShareVo(std::shared_ptr<KDShareVo> shareVo) { m_shareVo = std::move(shareVo); }
    base::Value const& sendParams() const { return m_sendParams; }
    void setSendParams(base::Value params) { m_sendParams = std::move(params); }
    std::optional<std::string> const& appKey() const { return m_appKey; }
    void setAppKey(std::optional<std::string> key) { m_appKey = std::move(key); }
    std::optional<std::string> const& appSecretKey() const { return m_appSecretKey; }
    void setAppSecretKey(std::optional<std::string> key) { m_appSecretKey = std::move(key); }
    std::optional<std::string> const& callBackUrl() const { return m_callBackUrl; }
    void setCallBackUrl(std::optional<std::string> url) { m_callBackUrl = std::move(url); }
    std::optional<std::string> const& appId() const { return m_appId; }
    void setAppId(std::optional<std::string> appId) { m_appId = std::move(appId); }
    std::optional<std::string> const& appIconUrl() const { return m_appIconUrl; }
    void setAppIconUrl(std::optional<std::string> url) { m_appIconUrl = std::move(url); }
    bool useToBind() const { return m_useToBind; }
    void setUseToBind(bool useToBind) { m_useToBind = useToBind; }
    bool hasCallback(std::string_view key) const { return m_methodHandlers.find(key) != m_methodHandlers.end(); }
    std::size_t callbackCount() const { return m_methodHandlers.size(); }

protected:
    void storeCallbacks(char const* completionKey, Callback completion, char const* failureKey, Callback failure);
    // The common start of a send: the callbacks, then the parameters and their "shareVo".
    void takeSendParams(base::Value const& params, Callback completion, Callback failure);

private:
    std::shared_ptr<KDShareVo> m_shareVo;
    base::Value m_sendParams;
    std::optional<std::string> m_appKey;
    std::optional<std::string> m_appSecretKey;
    std::optional<std::string> m_callBackUrl;
    std::optional<std::string> m_appId;
    std::optional<std::string> m_appIconUrl;
    bool m_useToBind = false;
    std::map<std::string, Callback, std::less<>> m_methodHandlers;
};

} // namespace kd
