/*
 * Answers the page's favourite requests through the controller; both handlers store their reply in
 * m_handleFavoriteCallbadk before acting.
 */
#include "app/web/commands/QNH5FavoriteCommand.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Value.h"

namespace app {

void QNH5FavoriteCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    auto self = std::static_pointer_cast<QNH5FavoriteCommand>(shared_from_this());
    bridge->registerHandler("favorite", base::bindWeak(std::weak_ptr(self), [](auto const& command, base::Value const& data, ui::JsBridge::Reply const& reply) {
        command->favorite(data, reply);
    }));
    bridge->registerHandler("getfav_status", base::bindWeak(std::weak_ptr(self), [](auto const& command, base::Value const&, ui::JsBridge::Reply const& reply) {
        command->favoriteStatus(reply);
    }));
}

void QNH5FavoriteCommand::favorite(base::Value const& data, ui::JsBridge::Reply const& reply)
{
    m_handleFavoriteCallbadk = reply;
    auto const cmd = dataDictionary(data)["cmd"];
    // A missing, non-text or empty "cmd" drops the stored reply; without a controller, the reply
    // stays stored and nothing changes.
    if (!cmd.isText() || cmd.text().empty()) {
        m_handleFavoriteCallbadk = nullptr;
        return;
    }
    auto target = controller();
    if (!target)
        return;
    // Only the exact text "to_favorite" adds; any other non-empty text, such as "cancel", removes.
    if (cmd.text() == "to_favorite")
        target->addFavorite();
    else
        target->deleteFavorite();
}

void QNH5FavoriteCommand::favoriteStatus(ui::JsBridge::Reply const& reply)
{
    m_handleFavoriteCallbadk = reply;
    auto target = controller();
    // The reply is "1" only with both a live controller and a favourite deal; otherwise it is "0".
    reply(target && target->isAddedToFavorite() ? "1" : "0");
}

} // namespace app
