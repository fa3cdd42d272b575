/*
 * Serves the user command's three requests. The rank is taken from the session's grade. The
 * address flow pushes either the address form or the installed address list, then reloads the
 * calling page. The location request answers with a province as JSON. The address and location
 * services are process-wide: setServices installs them and services() reads them. The reload URL
 * saved by "set_useraddress" is shared by the address-list callback and the address-form
 * notification, and both reload through reloadPage.
 */
#include "app/web/commands/QNH5UserCommand.h"

#include "app/core/VelmoDataModelSingleton.h"
#include "app/navigation/VelmoForwardSegue.h"
#include "app/records/account/VelmoMyGradeVo.h"
#include "app/web/pages/QNBaseWebVCL.h"
#include "framework/KDUI/Web/KDProgressBarWebView.h"
#include "platform/base/BindWeak.h"
#include "platform/base/Format.h"
#include "platform/base/Json.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Value.h"
#include "platform/net/Url.h"
#include "platform/net/UrlRequest.h"
#include "platform/ui/JsBridge.h"
#include "platform/ui/WebView.h"

namespace app {

namespace {

// A function-local static, built on first use, backs both setServices and services(). Until
// setServices runs, both of its functions are empty.
QNH5UserServices& installed()
{
    static QNH5UserServices services;
    return services;
}

} // namespace

void QNH5UserCommand::setServices(QNH5UserServices services)
{
    installed() = std::move(services);
}

QNH5UserServices const& QNH5UserCommand::services()
{
    return installed();
}

// Undoes observeAddressForm by removing this command from the default center.
QNH5UserCommand::~QNH5UserCommand()
{
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

void QNH5UserCommand::observeAddressForm()
{
    base::NotificationCenter::defaultCenter().addObserver(base::weakFrom(this), addressTipNotification, nullptr,
        base::bindWeak(this, [](auto const& self, base::Notification const& notification) {
            // Only the saved-address code triggers a reload. It uses the reload URL as it stands
            // at that moment, with no address id appended.
            if (notification.userInfo.toInt64() == addressSavedCode)
                self->reloadPage(self->m_reloadUrl);
        }));
}

void QNH5UserCommand::registerHandler()
{
    auto bridge = javascriptBridge();
    if (!bridge)
        return;
    bridge->registerHandler("user_rank", [](base::Value const&, ui::JsBridge::Reply const& reply) { reply(userRank()); });
    bridge->registerHandler("set_useraddress", [weak = base::weakFrom(this)](base::Value const& data, ui::JsBridge::Reply const& reply) {
        // The page gets its reply before the address flow starts, and it gets it even if the
        // command is already gone.
        reply("");
        if (auto self = weak.lock())
            self->setUserAddress(data);
    });
    bridge->registerHandler("get_location", base::bindWeak(this, [](auto const& self, base::Value const&, ui::JsBridge::Reply const& reply) {
        self->getLocation(reply);
    }));
}

std::string QNH5UserCommand::userRank()
{
    auto const& grade = VelmoDataModelSingleton::sharedInstance()->session().myGradeVo;
    // Grade 3 gives {"rank":2} and grade 1 gives 0. No grade record gives 0, and a grade of zero
    // or below is sent unchanged.
    int g = grade ? grade->grade : 0;
    return base::format("{\"rank\":%i}", g > 0 ? g - 1 : g);
}

void QNH5UserCommand::setUserAddress(base::Value const& data)
{
    auto fields = dataDictionary(data);
    // A missing or non-text "reload_url" clears the previously saved one.
    m_reloadUrl = fields["reload_url"].isText() ? fields["reload_url"].text() : std::string();
    userAddressRegister(fields);
}

void QNH5UserCommand::userAddressRegister(base::Value const& fields)
{
    // Without a source page, neither the form nor the list opens.
    auto source = sourceCtl();
    if (!source)
        return;
    auto const& id = fields["address_id"];
    // Only the texts "-1" and "0" ask for the form; a number, or no id at all, opens the list.
    if (id.isText() && (id.text() == "-1" || id.text() == "0")) {
        base::Dictionary params { { "addressStyle", 2 }, { "addressListVCL", base::Value(std::static_pointer_cast<base::Object>(source)) },
            { VelmoForwardSegue::routeKey, "VelmoAddress@VelmoAddressDetailCTL" } };
        VelmoForwardSegue::ForwardTo(base::Value(params), source);
        return;
    }
    auto const& open = services().openAddressList;
    if (!open)
        return;
    // A missing id reaches the list as empty text, and a numeric id as its text form.
    auto idStr = id.isNilOrNull() ? std::string() : id.toText();
    open(source, idStr, base::bindWeak(this, [](auto const& self, std::string const& chosen) {
        // The chosen id is appended with "&", which assumes the reload URL already carries a
        // query. For example, "p?a=1" with id "7" reloads "p?a=1&address_id=7".
        self->reloadPage(self->m_reloadUrl + "&address_id=" + chosen);
    }));
}

namespace {

// A numeric id goes out as a JSON number, any other as text.
base::Value provinceId(base::Value const& id)
{
    // Non-text values, empty text and text longer than 18 characters are returned unchanged. At
    // most 18 digits always fit in long long, so stoll cannot overflow. For example, "110105"
    // becomes a number, while "11a" stays text.
    if (!id.isText() || id.text().empty() || id.text().size() > 18)
        return id;
    for (char c : id.text()) {
        if (c < '0' || c > '9')
            return id;
    }
    return base::Value(std::stoll(id.text()));
}

} // namespace

void QNH5UserCommand::getLocation(std::function<void(std::string const&)> reply)
{
    auto answer = [reply](base::Value const& cityId, std::string const& name) {
        // A null id means no province was found. In that case the fallback id and name replace
        // both the id and whatever name came with it.
        bool found = !cityId.isNilOrNull();
        base::Dictionary province { { "pvcid", found ? provinceId(cityId) : base::Value(fallbackProvinceId) },
            { "pvcname", found ? name : std::string(fallbackProvinceName) } };
        // If writing the JSON fails, the page still gets "{}".
        reply(base::writeJson(base::Value(province)).value_or("{}"));
    };
    auto const& lookup = services().locationProvince;
    // Without an installed lookup, the answer runs at once with the fallback province.
    if (!lookup)
        return answer(base::Value::null(), "");
    lookup(answer);
}

void QNH5UserCommand::reloadPage(std::string const& text)
{
    // The source must be a QNBaseWebVCL, and the text must parse as an allow-listed URL. Otherwise
    // nothing reloads.
    auto page = std::dynamic_pointer_cast<QNBaseWebVCL>(sourceCtl());
    auto url = net::Url::parse(text);
    // The page names the address it reloads at: one off the app's own hosts is refused, as the
    // other commands that load a page's URL refuse it.
    if (!page || !url || !ui::JsBridge::isAllowedPage(*url))
        return;
    page->setOriginalURL(url);
    page->setUrl(url);
    if (auto view = page->webView())
        view->loadRequest(net::UrlRequest(url));
}

} // namespace app
