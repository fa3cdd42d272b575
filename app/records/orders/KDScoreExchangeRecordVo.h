#pragma once

#include "platform/base/Object.h"
#include "platform/base/PropertyTable.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace app {

// One points-mall exchange or one lottery win of the user, from a list or a detail reply.
struct KDScoreExchangeRecordVo : base::Object {
    BASE_CLASS(KDScoreExchangeRecordVo)
public:
    std::optional<std::string> recordId;
    std::optional<std::string> name;
    std::optional<std::string> exchange_time;
    std::optional<std::string> send_type;
    std::optional<std::string> smalllistimage;
    std::int32_t use_status = 0;
    std::optional<std::string> resource_uri;
    std::optional<std::string> source;
    std::optional<std::string> draw_time;
    std::optional<std::string> consumer_points;
    std::optional<std::string> description;
    std::optional<std::string> instructions;
    std::optional<std::string> receiver_mobile;
    // The reply's receiver dictionary as it came (nil when absent).
    base::Value receiver_info;
    std::optional<std::string> receiver_name;
    std::optional<std::string> receiver_address;
    std::optional<std::string> receiver_postcode;
    std::optional<std::string> delivery_notes;
    std::optional<std::string> mobile;
    std::optional<std::string> voucher_code;
    std::optional<std::string> voucher_expiration_time;
    std::optional<std::string> card_number;
    std::optional<std::string> createTime;

    // An element of a record list: "id" (as text), "name", "smalllistimage", "exchange_time",
    // "send_type", "source", "draw_time", "resource_uri", "consumer_points" (as text),
    // "use_status" (kept at 0 when absent) and "create_time".
    static std::shared_ptr<KDScoreExchangeRecordVo> fromListElement(base::Value const& element);
    // A detail reply: the list fields but source, resource_uri and create_time, plus the
    // voucher, card and contact fields, and the receiver's fields from "receiver_info" when it
    // has any entry.
    static std::shared_ptr<KDScoreExchangeRecordVo> fromDetail(base::Value const& detail);
};
BASE_PROPERTIES(KDScoreExchangeRecordVo, base::Object, recordId, name, exchange_time, send_type, smalllistimage,
    use_status, resource_uri, source, draw_time, consumer_points, description, instructions, receiver_mobile,
    receiver_info, receiver_name, receiver_address, receiver_postcode, delivery_notes, mobile, voucher_code,
    voucher_expiration_time, card_number, createTime);

} // namespace app
