#pragma once

#include "platform/base/Object.h"
#include "platform/base/Value.h"
#include "platform/net/Http.h"
#include "platform/net/Transport.h"
#include "platform/net/TransportRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {

class Certificate;
class DownloadCache;
class FormRequest;
class Identity;
class Url;

// What a form request tells its delegate, on the main thread: started, then finished or failed.
class FormRequestDelegate {
public:
    virtual ~FormRequestDelegate() = default;
    virtual void requestStarted(std::shared_ptr<FormRequest> const&) { }
    virtual void requestFinished(std::shared_ptr<FormRequest> const&) { }
    virtual void requestFailed(std::shared_ptr<FormRequest> const&) { }
};

// The HTTP request the app is written against: a URL, a method, form fields or files or a raw
// body, headers, and the switches below; it travels through Transport::current(). Made with
// create() (or make_shared of a subclass) and used on the main thread only.
//
// Its end comes through the main run loop: "finished" for any reply, whatever its status;
// "failed" when no reply came (time-out, no connection, bad URL) or the request was cancelled.
// Each end first calls the delegate (held weakly; the operation chosen with setFinishedOperation
// or setFailedOperation when set), then the completion or failure callback. A started request is
// kept alive until it has delivered its end; then it lets go of its callbacks.
//
// Without a method set it goes out as POST (with an empty body when there is nothing to send);
// GET, HEAD and DELETE with fields or a body go out as POST too. Fields are sent URL-encoded
// (UTF-8, RFC 3986 unreserved characters kept), or as multipart form data once a file is added.
// Compressed replies and cookies are on by default. With a download cache, GET replies with
// status 200 are stored and used again according to the cache policy. A reply larger than its
// kind allows (see setReplyKind) ends the request as failed with ReplyTooLarge.
class FormRequest : public base::Object {
    BASE_CLASS(FormRequest)
public:
    using Callback = std::function<void(std::shared_ptr<FormRequest> const&)>;
    using DelegateOperation = std::function<void(FormRequestDelegate&, std::shared_ptr<FormRequest> const&)>;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr double kDefaultTimeout = 10.0;

    explicit FormRequest(std::shared_ptr<Url> url);
    ~FormRequest() override;
    static std::shared_ptr<FormRequest> create(std::shared_ptr<Url> url);

    std::shared_ptr<Url> const& url() const { return m_url; }
    void setUrl(std::shared_ptr<Url> url) { m_url = std::move(url); }
    // The method set ("" when none); see sentMethod() for what goes out.
    std::string const& method() const { return m_method; }
    void setMethod(std::string method) { m_method = std::move(method); }
    std::string sentMethod() const;

    // Sets a field; a key set before keeps its first place and takes the new value. Text goes
    // as is, numbers in decimal, nil is ignored.
    void setField(std::string const& key, base::Value const& value);
    Fields const& fields() const { return m_fields; }
    void addData(base::Data bytes, std::string fileName, std::string contentType, std::string key);
    std::vector<FormPart> const& parts() const { return m_parts; }
    // A raw body (JSON, say), sent when there are no fields or files; set its Content-Type header.
    void setBody(base::Data body) { m_body = std::move(body); }
    base::Data const& body() const { return m_body; }
    void setHeader(std::string const& name, std::string const& value);
    Headers const& headers() const { return m_headers; }

    bool allowsCompressedResponse() const { return m_allowsCompressedResponse; }
    void setAllowsCompressedResponse(bool on) { m_allowsCompressedResponse = on; }
    // What the request fetches, which limits its reply (JSON and other data unless said).
    ReplyKind replyKind() const { return m_replyKind; }
    void setReplyKind(ReplyKind kind) { m_replyKind = kind; }
    bool usesCookiePersistence() const { return m_usesCookiePersistence; }
    void setUsesCookiePersistence(bool on) { m_usesCookiePersistence = on; }
    double timeout() const { return m_timeout; }
    void setTimeout(double seconds) { m_timeout = seconds; }
    int retriesOnTimeout() const { return m_retriesOnTimeout; }
    void setRetriesOnTimeout(int count) { m_retriesOnTimeout = count; }
    std::vector<std::shared_ptr<Certificate>> const& clientCertificates() const { return m_certificates; }
    void setClientCertificates(std::vector<std::shared_ptr<Certificate>> certificates) { m_certificates = std::move(certificates); }
    std::shared_ptr<Identity> const& clientIdentity() const { return m_identity; }
    void setClientIdentity(std::shared_ptr<Identity> identity) { m_identity = std::move(identity); }
    // Recorded only: server certificates are always verified.
    bool validatesSecureCertificate() const { return m_validatesSecureCertificate; }
    void setValidatesSecureCertificate(bool on) { m_validatesSecureCertificate = on; }
    base::Value const& userInfo() const { return m_userInfo; }
    void setUserInfo(base::Value info) { m_userInfo = std::move(info); }
    bool continuesInBackground() const { return m_continuesInBackground; }
    void setContinuesInBackground(bool on) { m_continuesInBackground = on; }

    std::shared_ptr<DownloadCache> const& downloadCache() const { return m_cache; }
    void setDownloadCache(std::shared_ptr<DownloadCache> cache) { m_cache = std::move(cache); }
    CachePolicy cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(CachePolicy policy) { m_cachePolicy = policy; }
    // How long a stored reply stays fresh; 0 takes the reply's max-age (if any).
    double secondsToCache() const { return m_secondsToCache; }
    void setSecondsToCache(double seconds) { m_secondsToCache = seconds; }
    CacheStorage cacheStorage() const { return m_cacheStorage; }
    void setCacheStorage(CacheStorage storage) { m_cacheStorage = storage; }

    std::shared_ptr<FormRequestDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<FormRequestDelegate> delegate) { m_delegate = std::move(delegate); }
    // Calls these on the delegate instead of its requestStarted/Finished/Failed.
    void setStartedOperation(DelegateOperation operation) { m_startedOperation = std::move(operation); }
    void setFinishedOperation(DelegateOperation operation) { m_finishedOperation = std::move(operation); }
    void setFailedOperation(DelegateOperation operation) { m_failedOperation = std::move(operation); }
    void setCompletionCallback(Callback callback) { m_completion = std::move(callback); }
    void setFailureCallback(Callback callback) { m_failure = std::move(callback); }

    // Starting twice does nothing.
    void startAsynchronous();
    // Starts and serves the main run loop until the end has been delivered.
    void startSynchronous();
    // An unfinished request ends as failed and cancelled; a finished one is left as it is.
    void cancel();
    // Forgets delegate and callbacks, then cancels: nothing is called any more.
    void clearDelegatesAndCancel();

    bool isStarted() const { return m_state != State::Ready; }
    bool isFinished() const { return m_state == State::Ended; }
    bool isCancelled() const { return m_cancelled; }
    // 0 when no reply came.
    int statusCode() const { return m_status; }
    std::string responseText() const
    {
        return std::string(reinterpret_cast<char const*>(m_responseData.data()), m_responseData.size());
    }
    base::Data const& responseData() const { return m_responseData; }
    Headers const& responseHeaders() const { return m_responseHeaders; }
    std::optional<Error> const& error() const { return m_error; }
    bool didUseCachedResponse() const { return m_usedCache; }
    // The URL the request was started with (the reply may come from a redirect target).
    std::shared_ptr<Url> const& originalUrl() const { return m_originalUrl; }
    std::string const& finalUrlText() const { return m_finalUrlText; }

    // Deletes the cookies that replies to requests set since start.
    static void clearSessionCookies();
    // Lets go of requests still in flight, without calling anything.
    static void resetForTesting();

private:
    enum class State { Ready,
        Running,
        Ended };
    enum class Outcome { Finished,
        Failed };

    TransportRequest buildTransportRequest() const;
    void send();
    void onReply(TransportReply reply);
    void endWithReply(int status, Headers headers, base::Data body, bool fromCache);
    void endWithError(Error error);
    void deliver(Outcome outcome);
    void deliverStarted();
    bool completeFromCache();
    void storeInCache(TransportReply const& reply) const;
    bool usesCache() const;

    std::shared_ptr<Url> m_url;
    std::shared_ptr<Url> m_originalUrl;
    std::string m_method;
    Fields m_fields;
    std::vector<FormPart> m_parts;
    base::Data m_body;
    Headers m_headers;
    bool m_allowsCompressedResponse = true;
    bool m_usesCookiePersistence = true;
    ReplyKind m_replyKind = ReplyKind::Data;
    double m_timeout = kDefaultTimeout;
    int m_retriesOnTimeout = 0;
    std::vector<std::shared_ptr<Certificate>> m_certificates;
    std::shared_ptr<Identity> m_identity;
    bool m_validatesSecureCertificate = true;
    base::Value m_userInfo;
    bool m_continuesInBackground = false;
    std::shared_ptr<DownloadCache> m_cache;
    CachePolicy m_cachePolicy = CachePolicy::UseStoredWhileFresh;
    double m_secondsToCache = 0;
    CacheStorage m_cacheStorage = CacheStorage::ProcessOnly;

    std::weak_ptr<FormRequestDelegate> m_delegate;
    DelegateOperation m_startedOperation;
    DelegateOperation m_finishedOperation;
    DelegateOperation m_failedOperation;
    Callback m_completion;
    Callback m_failure;

    State m_state = State::Ready;
    bool m_delivered = false;
    bool m_cancelled = false;
    bool m_usedCache = false;
    int m_retriesLeft = 0;
    std::shared_ptr<Transport> m_transport;
    Transport::Id m_exchange = 0;
    TransportRequest m_sent;
    int m_status = 0;
    base::Data m_responseData;
    Headers m_responseHeaders;
    std::optional<Error> m_error;
    std::string m_finalUrlText;
};

} // namespace net
