/*
 * Builds exchange records from two reply shapes. fromListElement reads the lighter list entry, and
 * fromDetail reads the full detail reply with its voucher, card, contact and receiver fields. Both
 * read each text field through score_reading::text, so a missing key, JSON null, array or
 * dictionary leaves the field empty and a number is kept in its printed form. Both use
 * readUseStatus for the single integer field.
 */
#include "app/records/orders/KDScoreExchangeRecordVo.h"

#include "app/records/orders/ScoreReading.h"

namespace app {

using score_reading::text;

namespace {

// Leaves use_status at its default 0 for a missing or JSON null value. Otherwise it takes the
// value's integer reading, narrowed to 32 bits.
void readUseStatus(base::Value const& value, KDScoreExchangeRecordVo& record)
{
    if (!value.isNilOrNull())
        record.use_status = static_cast<std::int32_t>(value.toInt());
}

} // namespace

std::shared_ptr<KDScoreExchangeRecordVo> KDScoreExchangeRecordVo::fromListElement(base::Value const& element)
{
    auto record = std::make_shared<KDScoreExchangeRecordVo>();
    // A numeric id such as 57 is stored as the text "57".
    record->recordId = text(element["id"]);
    record->name = text(element["name"]);
    record->smalllistimage = text(element["smalllistimage"]);
    record->exchange_time = text(element["exchange_time"]);
    record->send_type = text(element["send_type"]);
    record->source = text(element["source"]);
    record->draw_time = text(element["draw_time"]);
    record->resource_uri = text(element["resource_uri"]);
    record->consumer_points = text(element["consumer_points"]);
    readUseStatus(element["use_status"], *record);
    record->createTime = text(element["create_time"]);
    return record;
}

std::shared_ptr<KDScoreExchangeRecordVo> KDScoreExchangeRecordVo::fromDetail(base::Value const& detail)
{
    auto record = std::make_shared<KDScoreExchangeRecordVo>();
    record->recordId = text(detail["id"]);
    record->name = text(detail["name"]);
    record->smalllistimage = text(detail["smalllistimage"]);
    record->exchange_time = text(detail["exchange_time"]);
    record->send_type = text(detail["send_type"]);
    record->draw_time = text(detail["draw_time"]);
    record->card_number = text(detail["card_number"]);
    record->consumer_points = text(detail["consumer_points"]);
    record->description = text(detail["description"]);
    record->instructions = text(detail["instructions"]);
    record->mobile = text(detail["mobile"]);
    record->voucher_code = text(detail["voucher_code"]);
    record->voucher_expiration_time = text(detail["voucher_expiration_time"]);
    readUseStatus(detail["use_status"], *record);
    // receiver_info keeps the dictionary even when it is empty, while a missing or non-dictionary
    // value leaves it nil. The five receiver fields are read only when it has at least one entry.
    // The receiver's mobile comes from the inner "mobile" key, apart from the top-level mobile
    // field.
    auto const& receiver = detail["receiver_info"];
    if (receiver.isDictionary()) {
        record->receiver_info = receiver;
        if (!receiver.dictionary().empty()) {
            record->receiver_name = text(receiver["receiver_name"]);
            record->receiver_address = text(receiver["receiver_address"]);
            record->receiver_postcode = text(receiver["receiver_postcode"]);
            record->delivery_notes = text(receiver["delivery_notes"]);
            record->receiver_mobile = text(receiver["mobile"]);
        }
    }
    return record;
}

} // namespace app
