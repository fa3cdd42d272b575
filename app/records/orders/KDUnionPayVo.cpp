/*
 * Turns the UnionPay payment the server prepared into a record, and the record back into a request
 * document. fromReply copies each field from "payment_info" by flat key. toXmlString either
 * returns the server's xmlData unchanged or rebuilds a cupMobile document from the fields with
 * payment_xml::Writer.
 */
#include "app/records/orders/KDUnionPayVo.h"

#include "app/records/orders/PaymentXml.h"
#include "app/records/orders/ScoreReading.h"

namespace app {

using score_reading::text;

std::shared_ptr<KDUnionPayVo> KDUnionPayVo::fromReply(base::Value const& reply)
{
    auto pay = std::make_shared<KDUnionPayVo>();
    auto const& info = reply["payment_info"];
    // Each key, dots and colons included, is looked up as one literal key, not as a nested path.
    pay->senderSignature = text(info["cupMobile.senderSignature"]);
    pay->merchantId = text(info["cupMobile.transaction.merchant:id"]);
    pay->order = text(info["cupMobile.transaction.order"]);
    pay->merchantCountry = text(info["cupMobile.transaction.merchant:country"]);
    pay->type = text(info["cupMobile.transaction:type"]);
    pay->merchantName = text(info["cupMobile.transaction.merchant:name"]);
    pay->resultURL = text(info["cupMobile.transaction.resultURL"]);
    pay->submitTime = text(info["cupMobile.transaction.submitTime"]);
    pay->transAmount = text(info["cupMobile.transaction.transAmount"]);
    pay->terminalId = text(info["cupMobile.transaction.terminal:id"]);
    pay->orderId = text(info["cupMobile.transaction.order:id"]);
    pay->version = text(info["cupMobile:version"]);
    pay->xmlData = text(info["xmlData"]);
    pay->spId = text(info["sp_id"]);
    pay->sysProvider = text(info["sys_provider"]);
    return pay;
}

std::string KDUnionPayVo::toXmlString() const
{
    // A present xmlData wins even when it is empty text; the other fields are then ignored.
    if (xmlData)
        return *xmlData;
    // An absent field becomes an empty view, so its attribute or element is still written, just
    // with no content. The view points into the member and is used only within this call.
    auto value = [](std::optional<std::string> const& field) -> std::string_view { return field ? std::string_view(*field) : std::string_view(); };
    payment_xml::Writer xml;
    xml.declaration();
    xml.open("cupMobile", { { "version", value(version) }, { "application", "All" } });
    xml.open("transaction", { { "type", value(type) } });
    xml.element("submitTime", value(submitTime));
    xml.element("order", value(order), { { "id", value(orderId) } });
    xml.element("transAmount", value(transAmount));
    xml.empty("terminal", { { "id", value(terminalId) } });
    xml.empty("merchant",
        { { "name", value(merchantName) }, { "country", value(merchantCountry) }, { "id", value(merchantId) } });
    xml.close("transaction");
    // senderSignature is written after transaction is closed. resultURL, spId and sysProvider
    // never enter the document.
    xml.element("senderSignature", value(senderSignature));
    xml.close("cupMobile");
    return xml.text();
}

} // namespace app
