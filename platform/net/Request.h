#pragma once

#include "platform/base/Forward.h"
#include "platform/base/Object.h"
#include "platform/net/Http.h"
#include "platform/net/Transport.h"

#include <memory>
#include <optional>

namespace net {

class Request;
class Url;

// What a plain request tells its delegate, on the main thread: started, then finished (any
// reply) or failed (no reply).
class RequestDelegate {
public:
    virtual ~RequestDelegate() = default;
    virtual void requestStarted(std::shared_ptr<Request> const&) { }
    virtual void requestFinished(std::shared_ptr<Request> const&) { }
    virtual void requestFailed(std::shared_ptr<Request> const&) { }
};

// A plain GET with the library's defaults (no headers of the app's own, default time-out,
// compressed replies, cookies), as pictures are fetched. Main thread only; keeps itself alive
// until it has told its delegate (held weakly) how it ended. cancel() ends it without a word.
class Request : public base::Object {
    BASE_CLASS(Request)
public:
    static constexpr double kDefaultTimeout = 10.0;

    explicit Request(std::shared_ptr<Url> url);
    ~Request() override;
    static std::shared_ptr<Request> create(std::shared_ptr<Url> url);

    std::shared_ptr<Url> const& url() const { return m_url; }
    std::shared_ptr<RequestDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<RequestDelegate> delegate) { m_delegate = std::move(delegate); }
    // nil until set.
    base::Value const& userInfo() const;
    void setUserInfo(base::Value info);

    // Starting twice does nothing.
    void startAsynchronous();
    void cancel();
    // Lets go of requests still in flight, without calling anything.
    static void resetForTesting();

    bool isFinished() const { return m_state == State::Ended; }
    bool isCancelled() const { return m_cancelled; }
    int statusCode() const { return m_status; }
    base::Data const& responseData() const { return m_responseData; }
    Headers const& responseHeaders() const { return m_responseHeaders; }
    std::optional<Error> const& error() const { return m_error; }

private:
    enum class State { Ready,
        Running,
        Ended };

    void onReply(TransportReply reply);

    std::shared_ptr<Url> m_url;
    std::weak_ptr<RequestDelegate> m_delegate;
    // Kept apart so that this header needs only Value's name; null is nil.
    std::unique_ptr<base::Value> m_userInfo;
    State m_state = State::Ready;
    bool m_cancelled = false;
    std::shared_ptr<Transport> m_transport;
    Transport::Id m_exchange = 0;
    int m_status = 0;
    base::Data m_responseData;
    Headers m_responseHeaders;
    std::optional<Error> m_error;
};

} // namespace net
