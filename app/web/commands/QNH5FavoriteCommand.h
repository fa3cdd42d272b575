#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"
#include "platform/ui/JsBridge.h"

namespace app {

// A page whose deal can be made a favourite.
class QNH5FavoriteTarget {
public:
    virtual ~QNH5FavoriteTarget() = default;
    virtual void addFavorite() = 0;
    virtual void deleteFavorite() = 0;
    virtual bool isAddedToFavorite() const = 0;
};

// "favorite" ({"cmd": "to_favorite" adds, any other text removes; never replies) and
// "getfav_status" ("1" when the deal is a favourite, else "0"), through `controller`. The
// operational page gives it none, so there "favorite" changes nothing and the status is "0".
class QNH5FavoriteCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5FavoriteCommand)
public:
    void registerHandler() override;
    void favorite(base::Value const& data, ui::JsBridge::Reply const& reply);
    void favoriteStatus(ui::JsBridge::Reply const& reply);

    std::shared_ptr<QNH5FavoriteTarget> controller() const { return m_controller.lock(); }
    void setController(std::weak_ptr<QNH5FavoriteTarget> page) { m_controller = std::move(page); }
    ui::JsBridge::Reply const& handleFavoriteCallbadk() const { return m_handleFavoriteCallbadk; }

private:
    std::weak_ptr<QNH5FavoriteTarget> m_controller;
    ui::JsBridge::Reply m_handleFavoriteCallbadk;
};

} // namespace app
