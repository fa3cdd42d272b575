/*
 * Keeps a local usage log in the app's SQLite database and uploads it and the device information
 * as signed form posts. addUserAction() stores one escaped record line per event. startSend()
 * reads the oldest records, joins their lines with ";" and signs the joined text with getKey(). It
 * carries the records on the request so that requestFinished() can delete them once the post
 * succeeds. initData() fills the device header once, and both getActionHeader() and
 * commitBaseInfoLog() read it, so create() must have run before either.
 */
#include "app/startup/services/KDUserLogApi.h"

#include "app/core/AppSecrets.h"
#include "app/records/startup/KDLogVo.h"
#include "app/startup/usagelog/KDLogDao.h"
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/KDLogAnalysisBaseHeader.h"
#include "framework/Core/Utilities/KDFileUtil.h"
#include "framework/Core/Utilities/KDUIFunctions.h"
#include "framework/Network/HostTable.h"
#include "framework/Network/KDASIFormDataRequest.h"
#include "platform/base/DateFormatter.h"
#include "platform/base/DeviceProfile.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/net/DownloadCache.h"
#include "platform/net/Url.h"
#include "platform/ui/Screen.h"

namespace app {

namespace {

// File name handed to KDFileUtil to locate the database that holds the "ulog" table.
constexpr char const* databaseName = "kd.sqlite";

// Turns a missing header value into "", so the field still takes its place between the "|"
// separators.
std::string headerText(std::optional<std::string> const& value)
{
    return value.value_or(std::string());
}

std::string valueText(base::Dictionary const& values, std::string_view key)
{
    return values.get(key).toText();
}

// Opens a new DAO on each call. It returns null when the database path cannot be found, and every
// caller then skips its read, write or delete.
std::shared_ptr<KDLogDao> openLog()
{
    auto path = kd::KDFileUtil::getDbFilePath(databaseName);
    if (!path)
        return nullptr;
    return std::make_shared<KDLogDao>(*path);
}

// The records a batch request carries, oldest first.
std::vector<std::shared_ptr<KDLogVo>> batchRecords(base::Value const& serviceData)
{
    // A reply without an array yields no records, and the caller then deletes nothing.
    std::vector<std::shared_ptr<KDLogVo>> records;
    if (!serviceData.isArray())
        return records;
    for (auto const& item : serviceData.array()) {
        // Items that are not log records are skipped rather than failing the whole batch.
        if (auto record = item.objectAs<KDLogVo>())
            records.push_back(record);
    }
    return records;
}

} // namespace

std::shared_ptr<KDUserLogApi> KDUserLogApi::create()
{
    // Built with new because the constructor is private, which make_shared could not reach.
    std::shared_ptr<KDUserLogApi> api(new KDUserLogApi);
    auto const base = kd::HostTable::shared().baseUrl("companyApi");
    // The URLs are set before initData(), which resets only the header and the sendImmediately
    // flag.
    api->setMobileLogUrl(base + logPath);
    api->setMobileInfoUrl(base + infoPath);
    api->initData();
    return api;
}

void KDUserLogApi::initData()
{
    auto const device = base::DeviceProfile::current();
    auto const machine = kd::hardwareMachineName();
    auto const screen = ui::Screen::main().bounds().size;
    auto header = std::make_shared<kd::KDLogAnalysisBaseHeader>();
    header->systemName = device->systemName;
    // Any machine name starting with "iPod" is reported as plain "iPod"; every other name goes
    // through unchanged.
    header->phoneModel = base::hasPrefix(machine, "iPod") ? std::string("iPod") : machine;
    header->phoneVersion = device->systemVersion;
    // The screen size is truncated to whole numbers, so a 375.0 by 667.0 screen gives "375*667".
    header->resolution = base::format("%d*%d", static_cast<int>(screen.width), static_cast<int>(screen.height));
    // Only machines whose name starts with "iPhone" get a carrier. Without one, getActionHeader()
    // and commitBaseInfoLog() write empty carrier fields.
    if (base::hasPrefix(machine, "iPhone"))
        header->carrier = device->carrier;
    m_baseHeader = std::move(header);
    m_sendImmediately = false;
}

std::string KDUserLogApi::escapeField(std::string_view field)
{
    std::string escaped;
    escaped.reserve(field.size());
    // Each reserved character becomes its percent code, and "%" itself is escaped as well, so the
    // escaping can be undone without ambiguity. For example, "a|b:50%" becomes "a%7Cb%3A50%25".
    for (char c : field) {
        switch (c) {
        case '%':
            escaped += "%25";
            break;
        case '|':
            escaped += "%7C";
            break;
        case ',':
            escaped += "%2C";
            break;
        case ':':
            escaped += "%3A";
            break;
        case ';':
            escaped += "%3B";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string KDUserLogApi::getShortDateString()
{
    // The first 12 characters of local time: what "yyMMddHHmmss zzz" leaves once cut, without
    // the zone's name, which only the full date formatter writes.
    return base::DateFormatter("yyMMddHHmmss").format(base::Date::now()).substr(0, 12);
}

std::optional<std::string> KDUserLogApi::getKey(std::string_view signedText)
{
    // Without the salt setting there is no key, and both upload paths then send nothing.
    auto salt = AppSecrets::shared().value(saltSetting);
    if (!salt)
        return std::nullopt;
    return kd::md5Hash(*salt + std::string(signedText));
}

void KDUserLogApi::addUserAction(base::Dictionary const& action)
{
    auto const now = base::Date::now();
    auto const& params = action.get("param");
    std::vector<std::string> pieces;
    if (params.isDictionary()) {
        pieces.reserve(params.dictionary().size());
        for (auto const& [key, value] : params.dictionary())
            pieces.push_back(escapeField(key) + ":" + escapeField(value.description()));
    }
    KDLogVo record;
    record.logtime = now;
    // For event "open" with params {"tab": "home"}, this gives "open|" followed by the 12-digit
    // stamp and then "|tab:home". Without params, the line ends in "|" followed by nothing.
    record.content = escapeField(action.get("eventId").toText()) + "|" + getShortDateString() + "|" + base::join(pieces, ",");
    if (auto log = openLog())
        log->saveUlog(record);
}

std::string KDUserLogApi::getActionHeader(base::Dictionary const& values) const
{
    auto const device = base::DeviceProfile::current();
    auto const& header = *m_baseHeader;
    // The field order is positional. Both macAddress and the carrier code (country code followed
    // by network code) are read as shown, and a missing value leaves an empty field.
    std::vector<std::string> fields {
        valueText(values, "requestKey"),
        getShortDateString(),
        valueText(values, "macAddress"),
        valueText(values, "netType"),
        valueText(values, "verstion"),
        headerText(header.phoneVersion),
        valueText(values, "userid"),
        valueText(values, "latitude"),
        valueText(values, "longitude"),
        valueText(values, "appName"),
        valueText(values, "partner"),
        valueText(values, "cityId"),
        header.carrier ? header.carrier->mobileCountryCode + header.carrier->mobileNetworkCode : std::string(),
        valueText(values, "tel"),
        valueText(values, "macAddress"),
    };
    // The device fields are left out, separator and all, when the own header lacks them.
    if (device->isPad())
        fields.push_back("iPad");
    else if (header.systemName)
        fields.push_back(*header.systemName);
    if (header.phoneModel)
        fields.push_back(*header.phoneModel);
    if (header.resolution)
        fields.push_back(*header.resolution);
    fields.push_back(valueText(values, "ipAddress"));
    return base::join(fields, "|");
}

bool KDUserLogApi::startSend(std::string const& header)
{
    std::vector<std::shared_ptr<KDLogVo>> records;
    if (auto log = openLog())
        records = log->getUlogs(batchSize);
    // With 12 stored records and sendImmediately off, nothing is sent and false is returned. With
    // 20 records the batch goes out. With sendImmediately on, even 0 records are posted, and their
    // data is then "".
    if (static_cast<int>(records.size()) < batchSize && !m_sendImmediately)
        return false;

    std::vector<std::string> contents;
    base::Array batch;
    contents.reserve(records.size());
    batch.reserve(records.size());
    for (auto const& record : records) {
        contents.push_back(record->content);
        // The records ride along as service data so that requestFinished() knows which records the
        // server accepted.
        batch.push_back(base::Value(record));
    }
    auto data = base::join(contents, ";");
    auto key = getKey(data);
    // The key is computed over exactly the "data" field sent below, so the two must be built from
    // the same joined text.
    auto url = net::Url::parse(m_mobileLogUrl);
    if (!key || !url) {
        base::logLine("Usage log: no key or no upload URL, nothing sent");
        return false;
    }
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    request->setField("key", *key);
    request->setField("header", header);
    request->setField("data", data);
    request->setServiceMethodFlag(sendLogMethod);
    request->setServiceData(std::move(batch));
    // The delegate is held weakly, so a request that outlives the api finishes without reaching
    // it.
    request->setDelegate(base::weakFrom(this));
    send(request);
    return true;
}

bool KDUserLogApi::commitBaseInfoLog()
{
    auto const& header = *m_baseHeader;
    // Ten fixed positions, with missing values written as "". The key is computed over this same
    // text.
    auto data = base::join({ headerText(header.phoneModel), headerText(header.systemName), header.carrier ? header.carrier->carrierName : std::string(),
                               headerText(header.resolution), headerText(header.telNum), headerText(header.macAddress), headerText(header.partner),
                               headerText(header.appName), headerText(header.appVersion), headerText(header.macAddress) },
        "|");
    auto key = getKey(data);
    auto url = net::Url::parse(m_mobileInfoUrl);
    if (!key || !url) {
        base::logLine("Usage log: no key or no device information URL, nothing sent");
        return false;
    }
    auto request = kd::KDASIFormDataRequest::create(url);
    request->setMethod("POST");
    request->setField("key", *key);
    request->setField("data", data);
    request->setServiceMethodFlag(commitBaseInfoMethod);
    request->setDelegate(base::weakFrom(this));
    send(request);
    return true;
}

std::shared_ptr<KDUserLogApiDelegate> KDUserLogApi::logDelegate() const
{
    return std::dynamic_pointer_cast<KDUserLogApiDelegate>(delegate());
}

void KDUserLogApi::requestFinished(std::shared_ptr<net::FormRequest> const& request)
{
    // Keeps the api alive until the base class and the listener have run, even if one of them
    // releases its owner.
    auto protector = shared_from_this();
    auto formRequest = std::dynamic_pointer_cast<kd::KDASIFormDataRequest>(request);
    if (!formRequest)
        return KDBaseNetworkApi::requestFinished(request);
    // A refused upload keeps its records for the next batch.
    if (isResponseDidNetworkError(request)) {
        // Drops any cached reply for the failed URL. The records stay in the database because
        // nothing is deleted on this path.
        if (request->url())
            net::DownloadCache::shared()->removeStored(*request->url());
        return KDBaseNetworkApi::requestFinished(request);
    }
    // NOTE: the reply's body is not read: any 2xx reply means the server has the batch.
    switch (formRequest->serviceMethodFlag()) {
    case sendLogMethod: {
        auto records = batchRecords(formRequest->serviceData());
        if (!records.empty()) {
            if (auto log = openLog())
                log->deleteUlogsWhereTimeLessThan(*records.back());
        }
        // The base class finishes the request before the listener hears of it, for both upload
        // kinds.
        KDBaseNetworkApi::requestFinished(request);
        if (auto listener = logDelegate())
            listener->logSendFinish(request);
        return;
    }
    case commitBaseInfoMethod:
        KDBaseNetworkApi::requestFinished(request);
        if (auto listener = logDelegate())
            listener->didCommitBaseInfo(request);
        return;
    default:
        KDBaseNetworkApi::requestFinished(request);
    }
}

} // namespace app
