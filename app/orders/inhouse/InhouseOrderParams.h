#pragma once

#include "platform/base/Value.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the in-house order clients build their requests from: the pay-method translation, the
// client information text and the checks of the URLs and tokens they send.
namespace app::inhouse_params {

// A pay method as the server takes it: the service code of the reply handling (0: none), the
// "pay_method" value to send and "client_pay_type" ("2" for the methods paid on the web).
struct PayMethod {
    int code = 0;
    base::Value payMethod;
    char const* clientPayType = "1";
};
// Of the caller's "pay_method": 1 Alipay, 3 UnionPay, 5 Alipay on the web (sent as 1), 7 TenPay,
// 1232331 TenPay on the web (sent as 7), and with `withPayMethodTen` 10 (paid by the server).
PayMethod translatePayMethod(base::Value const& given, bool withPayMethodTen);

// The value is there and not JSON null.
bool present(base::Dictionary const& params, std::string_view key);
// A parameter as "%@" prints it: nil "(null)", numbers in decimal. Queries encode it.
base::Value printed(base::Dictionary const& params, std::string_view key);
// The parameter's text, "" when it is absent.
std::string textOrEmpty(base::Dictionary const& params, std::string_view key);

// "partner|_|2|_|currVer|_|orderFrom|_|cityId|_||_||_||_|dealVoFrom|_|zeroPay": orderFrom "0"
// when absent, cityId and dealVoFrom "" when absent, zeroPay "1" when present else "0".
std::string clientInfo(base::Dictionary const& info);

// Whether a request to the URL would carry one of the user's tokens ("token", "access_token",
// "login_token") in its query in the clear: the query names one and the URL is not https.
bool exposesToken(std::string const& url, base::Dictionary const& query);
// `text` as the base of an order request: a path ("/...") joined to the origin of `companyBase`,
// a whole URL on that origin (same scheme, host and port), or an https URL on a host one of
// `configuredBases` names (the app's configured servers, whichever port). No value otherwise.
std::optional<std::string> orderBaseOf(std::string const& companyBase, std::string const& text,
    std::vector<std::string> const& configuredBases);

} // namespace app::inhouse_params
