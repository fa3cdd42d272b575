#pragma once

#include "app/web/bridge/QNH5BaseCommand.h"

#include <functional>
#include <string>

namespace app {

// The address and location services the user command reaches in the features above this one;
// the app installs them at start-up. Unset, the address list and the location are not available.
struct QNH5UserServices {
    // Chosen address id: what the address list hands back.
    using AddressChosen = std::function<void(std::string const& idStr)>;
    // Pushes the address list, opened by a web page, marking the address `idStr`, onto the
    // navigation of `source`; the list answers with the chosen address (or the marked one when
    // the user leaves it with its back button).
    std::function<void(std::shared_ptr<ui::ViewController> const& source, std::string const& idStr, AddressChosen chosen)> openAddressList;
    // Looks up the province of the located city; the answer (on the main thread) carries its id
    // (an id of digits reaches the page as a number) and its name, or null and "" for none.
    using ProvinceFound = std::function<void(base::Value const& cityId, std::string const& name)>;
    std::function<void(ProvinceFound found)> locationProvince;
};

// "user_rank" ({"rank": the grade less one, 0 without a grade}), "set_useraddress" (opens the
// address list or, for the ids "-1" and "0", the address form; the page then reloads with the
// chosen address) and "get_location" ({"pvcid", "pvcname"} of the located province, Beijing when
// none is found). Observes the address form's notice for as long as it lives: a saved address
// reloads the page at its "reload_url".
class QNH5UserCommand : public QNH5BaseCommand {
    BASE_CLASS(QNH5UserCommand)
public:
    static constexpr char const* addressTipNotification = "VelmoPersonalAddressViewCTLWillListTipNotification";
    static constexpr int addressSavedCode = 2268;
    static constexpr long long fallbackProvinceId = 110000;
    static constexpr char const* fallbackProvinceName = "北京";

    static void setServices(QNH5UserServices services);
    static QNH5UserServices const& services();

    ~QNH5UserCommand() override;
    // Starts observing the address form's notice.
    void observeAddressForm();

    void registerHandler() override;
    static std::string userRank();
    void setUserAddress(base::Value const& data);
    void userAddressRegister(base::Value const& fields);
    void getLocation(std::function<void(std::string const&)> reply);

    std::string const& reloadUrl() const { return m_reloadUrl; }

private:
    // Points the page at `text` and loads it directly; text that is no allow-listed URL is refused.
    void reloadPage(std::string const& text);

    std::string m_reloadUrl;
};

} // namespace app
