#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

namespace app {

// The UnionPay mobile payment the server has prepared, and the request document the UnionPay
// client takes. Never archived.
struct KDUnionPayVo : base::Object {
    BASE_CLASS(KDUnionPayVo)
public:
    std::optional<std::string> submitTime;
    std::optional<std::string> senderSignature;
    std::optional<std::string> merchantId;
    std::optional<std::string> order;
    std::optional<std::string> merchantCountry;
    std::optional<std::string> type;
    std::optional<std::string> merchantName;
    std::optional<std::string> resultURL;
    std::optional<std::string> transAmount;
    std::optional<std::string> terminalId;
    std::optional<std::string> orderId;
    std::optional<std::string> version;
    // A whole document the server wrote; it takes the place of the built one.
    std::optional<std::string> xmlData;
    std::optional<std::string> sysProvider;
    std::optional<std::string> spId;

    // From the reply's "payment_info", whose keys are flat dotted names.
    static std::shared_ptr<KDUnionPayVo> fromReply(base::Value const& reply);

    // xmlData when the server sent one; else the cupMobile document built from the fields, every
    // value escaped, absent ones empty.
    std::string toXmlString() const;
};
BASE_PROPERTIES(KDUnionPayVo, base::Object, submitTime, senderSignature, merchantId, order, merchantCountry, type,
    merchantName, resultURL, transAmount, terminalId, orderId, version, xmlData, sysProvider, spId);
BASE_PROPERTY_RULES(KDUnionPayVo,
    { .notArchived = { "submitTime", "senderSignature", "merchantId", "order", "merchantCountry", "type", "merchantName",
          "resultURL", "transAmount", "terminalId", "orderId", "version", "xmlData", "sysProvider", "spId" } });

} // namespace app
