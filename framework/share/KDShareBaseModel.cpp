/*
 * Keeps what all channel models share: the app credentials, the send parameters, and a table of
 * pending callbacks. login, logout and sendContent only store the caller's callbacks; subclasses
 * do the real work and later report through callback(), which removes the table entries as the
 * class comment describes. It also offers helpers for presenting a controller and for adjusting
 * picture URLs.
 */
#include "framework/share/KDShareBaseModel.h"

#include "framework/Network/HostTable.h"
#include "framework/share/KDShareVo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <array>

namespace kd {

namespace {

std::string lowerAscii(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return lower;
}

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

void KDShareBaseModel::initWithAppId(std::optional<std::string> appId, std::optional<std::string> appKey,
    std::optional<std::string> appSecretKey, std::optional<std::string> callBackUrl)
{
    m_appId = std::move(appId);
    m_appKey = std::move(appKey);
    m_appSecretKey = std::move(appSecretKey);
    m_callBackUrl = std::move(callBackUrl);
    // A model that is set up again drops every callback still pending from its earlier use.
    m_methodHandlers.clear();
    // NOTE: the default picture goes over plain HTTP, as the image host serves it.
    m_appIconUrl = HostTable::shared().baseUrl("static") + defaultIconPath;
}

void KDShareBaseModel::callback(std::string_view key, base::Value const& params)
{
    auto found = m_methodHandlers.find(key);
    if (found == m_methodHandlers.end())
        return;
    // A handler may release the model's owner, so the model is held until the call returns.
    auto protector = shared_from_this();
    // The handler is copied out before the table is cleared, since clearing destroys the stored
    // function. Callbacks stored while it runs survive.
    auto handler = found->second;
    // A dictionary holding "hideLoading" is an interim notice and keeps the table; every other
    // result, nil included, empties it.
    if (!params.isDictionary() || !params.dictionary().contains(hideLoadingKey))
        m_methodHandlers.clear();
    if (handler)
        handler(params);
}

void KDShareBaseModel::popViewCTL(std::shared_ptr<ui::ViewController> const& controller)
{
    auto window = ui::Application::shared().keyWindow();
    if (!window || !controller)
        return;
    // The window is first returned to the normal level.
    window->setWindowLevel(ui::WindowLevel::Normal);
    auto presenter = window->rootViewController();
    // Follows the navigation stack's top screen, then at most one level of presented controller.
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(presenter); navigation && navigation->topViewController())
        presenter = navigation->topViewController();
    if (presenter && presenter->presentedViewController())
        presenter = presenter->presentedViewController();
    if (!presenter)
        return;
    presenter->presentViewController(controller, /*animated=*/true, [] {});
}

// The base model stores no callbacks here, so neither callback is ever run.
void KDShareBaseModel::getUserInfo(base::Value const&, Callback, Callback)
{
}

void KDShareBaseModel::storeCallbacks(char const* completionKey, Callback completion, char const* failureKey, Callback failure)
{
    // A second call under the same keys replaces the pair still pending.
    m_methodHandlers[completionKey] = std::move(completion);
    m_methodHandlers[failureKey] = std::move(failure);
}

void KDShareBaseModel::login(base::Value const&, Callback completion, Callback failure)
{
    storeCallbacks(loginCompletionKey, std::move(completion), loginFailureKey, std::move(failure));
}

void KDShareBaseModel::logout(base::Value const&, Callback completion, Callback failure)
{
    storeCallbacks(logoutCompletionKey, std::move(completion), logoutFailureKey, std::move(failure));
}

void KDShareBaseModel::sendContent(base::Value const&, Callback completion, Callback failure)
{
    storeCallbacks(sendCompletionKey, std::move(completion), sendFailureKey, std::move(failure));
}

void KDShareBaseModel::takeSendParams(base::Value const& params, Callback completion, Callback failure)
{
    // Calls the base sendContent by name, so a subclass override of sendContent is not entered
    // again.
    KDShareBaseModel::sendContent(params, std::move(completion), std::move(failure));
    // Nil parameters keep the earlier sendParams and shareVo.
    if (params.isNil())
        return;
    m_sendParams = params;
    auto record = params["shareVo"];
    // Null when "shareVo" is not an object or not a KDShareVo.
    m_shareVo = record.isObject() ? std::dynamic_pointer_cast<KDShareVo>(record.object()) : nullptr;
}

std::optional<std::string> KDShareBaseModel::convertImageUrl(std::optional<std::string> const& url, bool needDefaultImage) const
{
    if (!url || url->empty())
        return needDefaultImage ? m_appIconUrl : std::nullopt;
    // Only the ending is compared without regard to case; the returned text keeps its own case.
    if (!endsWith(lowerAscii(*url), ".webp"))
        return url;
    auto stripped = url->substr(0, url->size() - 5);
    auto lower = lowerAscii(stripped);
    static constexpr std::array<std::string_view, 4> imageEndings { ".jpg", ".png", ".gif", ".jpeg" };
    for (auto ending : imageEndings) {
        if (endsWith(lower, ending))
            return stripped;
    }
    // "pic.png.webp" becomes "pic.png", and "pic.webp" becomes "pic.jpg".
    return stripped + ".jpg";
}

void KDShareBaseModel::didNetworkError(base::Value const&)
{
    // Always goes to the send failure callback; when no send is pending, callback finds no entry
    // and nothing changes.
    failureCallBack(base::Dictionary { { messageKey, "网络错误" } });
}

} // namespace kd
