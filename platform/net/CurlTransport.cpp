#include "platform/net/CurlTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Identity.h"
#include "platform/net/Url.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace net {

namespace {

constexpr int kMaxRedirects = 10;

struct Job {
    Transport::Id id = 0;
    TransportRequest request;
    Transport::Completion completion;
    std::string caFile;

    // The hop in progress.
    std::shared_ptr<Url> url;
    std::string method;
    base::Data body;
    Headers headers;
    int redirects = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    int status = 0;
    Headers replyHeaders;
    base::Data replyBody;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Job() { releaseHandle(); }
    void releaseHandle()
    {
        if (easy)
            curl_easy_cleanup(easy);
        easy = nullptr;
        curl_slist_free_all(headerList);
        headerList = nullptr;
    }
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* job = static_cast<Job*>(context);
    job->replyBody.insert(job->replyBody.end(), data, data + size * count);
    return size * count;
}

std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* job = static_cast<Job*>(context);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new reply begins (an interim 100 Continue came before it).
        job->replyHeaders.clear();
        return size * count;
    }
    if (line.empty())
        return size * count;
    if ((line.front() == ' ' || line.front() == '\t') && !job->replyHeaders.empty()) {
        job->replyHeaders.back().second += " ";
        job->replyHeaders.back().second += line.substr(line.find_first_not_of(" \t"));
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string_view::npos)
        return size * count;
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    job->replyHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return size * count;
}

CURLcode prepareTls(CURL*, void* sslContext, void* context)
{
    auto* job = static_cast<Job*>(context);
    auto* ctx = static_cast<SSL_CTX*>(sslContext);
    X509_STORE* store = SSL_CTX_get_cert_store(ctx);
    if (!job->caFile.empty() && X509_STORE_load_file(store, job->caFile.c_str()) != 1)
        return CURLE_SSL_CACERT_BADFILE;
    for (auto const& certificate : job->request.certificates) {
        // Adding a certificate the store already holds is not an error worth failing for.
        if (certificate)
            X509_STORE_add_cert(store, certificate->x509());
    }
    if (auto const& identity = job->request.identity) {
        if (SSL_CTX_use_certificate(ctx, identity->certificate()->x509()) != 1 || SSL_CTX_use_PrivateKey(ctx, identity->privateKey()) != 1)
            return CURLE_SSL_CERTPROBLEM;
        for (auto const& member : identity->chain())
            SSL_CTX_add1_chain_cert(ctx, member->x509());
    }
    return CURLE_OK;
}

ErrorCode errorCodeFor(CURLcode code)
{
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return ErrorCode::TimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_WEIRD_SERVER_REPLY:
        return ErrorCode::ConnectionFailure;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED:
        return ErrorCode::SecureConnectionFailure;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return ErrorCode::BadUrl;
    default:
        return ErrorCode::Other;
    }
}

// Loopback never goes through a proxy, whatever the environment says about other hosts.
std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (char const* name : { "no_proxy", "NO_PROXY" }) {
        if (char const* value = std::getenv(name); value && *value) {
            list += ",";
            list += value;
            break;
        }
    }
    return list;
}

bool systemCaBundleMissing()
{
    auto* info = curl_version_info(CURLVERSION_NOW);
    return info->cainfo && std::getenv("CURL_CA_BUNDLE") == nullptr && access(info->cainfo, R_OK) != 0;
}

} // namespace

struct CurlTransport::Worker {
    std::mutex mutex;
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<Id> cancels;
    bool stop = false;
    CURLM* multi = nullptr;
    std::thread thread;
    std::shared_ptr<Deliverable> deliverable;

    // Worker thread only.
    std::map<Id, std::unique_ptr<Job>> active;
    std::string noProxy = noProxyList();
    bool noSystemCa = systemCaBundleMissing();

    Worker()
    {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }

    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        curl_multi_wakeup(multi);
        if (thread.joinable())
            thread.join();
        for (auto& [id, job] : active)
            curl_multi_remove_handle(multi, job->easy);
        active.clear();
        curl_multi_cleanup(multi);
    }

    void run();
    bool beginHop(Job& job);
    void finishHop(std::unique_ptr<Job> job, CURLcode result);
    void post(std::unique_ptr<Job> job, TransportReply reply);
};

void CurlTransport::Worker::run()
{
    for (;;) {
        std::vector<std::unique_ptr<Job>> started;
        std::vector<Id> cancelled;
        {
            std::lock_guard lock(mutex);
            if (stop)
                return;
            started.swap(incoming);
            cancelled.swap(cancels);
        }
        for (auto& job : started) {
            auto id = job->id;
            if (!beginHop(*job)) {
                TransportReply reply;
                reply.error = Error::make(ErrorCode::BadUrl, job->errorBuffer);
                post(std::move(job), std::move(reply));
                continue;
            }
            active.emplace(id, std::move(job));
        }
        for (auto id : cancelled) {
            auto found = active.find(id);
            if (found == active.end())
                continue;
            curl_multi_remove_handle(multi, found->second->easy);
            // The completion may hold main-thread objects: it is let go there.
            base::RunLoop::main().post([completion = std::move(found->second->completion)] {});
            active.erase(found);
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Job* raw = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            auto result = message->data.result;
            curl_multi_remove_handle(multi, message->easy_handle);
            auto found = active.find(raw->id);
            auto job = std::move(found->second);
            active.erase(found);
            finishHop(std::move(job), result);
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

bool CurlTransport::Worker::beginHop(Job& job)
{
    job.releaseHandle();
    job.status = 0;
    job.replyHeaders.clear();
    job.replyBody.clear();
    job.errorBuffer[0] = '\0';
    auto const& request = job.request;
    if (!job.url || !job.url->isHttp())
        return false;
    CURL* easy = curl_easy_init();
    if (!easy)
        return false;
    job.easy = easy;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_URL, job.url->absoluteString().c_str());
    curl_easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout > 0 ? request.timeout * 1000 : 0));
    if (request.allowCompressedResponse)
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &job);

    // TLS: verification is never switched off.
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The CA store is changed per connection below, so it must not be a cached shared one.
    curl_easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    if (noSystemCa) {
        curl_easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, prepareTls);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &job);
    if (!request.certificates.empty() || request.identity) {
        curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }

    Headers headers = job.headers;
    if (request.useCookies) {
        auto cookies = CookieStore::headerFor(CookieStore::shared().cookiesFor(*job.url));
        if (!cookies.empty()) {
            auto const* own = findHeader(headers, "Cookie");
            setHeader(headers, "Cookie", own && !own->empty() ? *own + "; " + cookies : cookies);
        }
    }
    for (auto const& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value.
        auto line = value.empty() ? name + ";" : name + ": " + value;
        job.headerList = curl_slist_append(job.headerList, line.c_str());
    }
    // Send only what the request says: no 100-continue round trip, no default content type.
    job.headerList = curl_slist_append(job.headerList, "Expect:");
    if (!findHeader(headers, "Content-Type"))
        job.headerList = curl_slist_append(job.headerList, "Content-Type:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headerList);

    auto const& method = job.method;
    if (method == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        if (method != "POST")
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !job.body.empty()) {
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : reinterpret_cast<char const*>(job.body.data()));
        }
    }
    return curl_multi_add_handle(multi, easy) == CURLM_OK;
}

void CurlTransport::Worker::finishHop(std::unique_ptr<Job> job, CURLcode result)
{
    TransportReply reply;
    reply.finalUrl = job->url->absoluteString();
    if (result != CURLE_OK) {
        reply.error = Error::make(errorCodeFor(result), job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(result));
        post(std::move(job), std::move(reply));
        return;
    }
    long status = 0;
    curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    job->status = static_cast<int>(status);
    if (job->request.useCookies)
        CookieStore::shared().setFromRequestReply(*job->url, job->replyHeaders);

    char* location = nullptr;
    curl_easy_getinfo(job->easy, CURLINFO_REDIRECT_URL, &location);
    bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && location;
    auto next = redirect ? Url::parse(location) : nullptr;
    if (next && next->isHttp()) {
        if (++job->redirects > kMaxRedirects) {
            reply.error = Error::make(ErrorCode::TooManyRedirects);
            post(std::move(job), std::move(reply));
            return;
        }
        bool toGet = (status == 303 && job->method != "HEAD") || ((status == 301 || status == 302) && job->method == "POST");
        if (toGet) {
            job->method = "GET";
            job->body.clear();
            removeHeader(job->headers, "Content-Type");
            removeHeader(job->headers, "Content-Length");
        }
        if (!equalsIgnoringCase(next->host(), job->url->host()))
            removeHeader(job->headers, "Authorization");
        job->url = next;
        if (!beginHop(*job)) {
            reply.error = Error::make(ErrorCode::BadUrl);
            post(std::move(job), std::move(reply));
            return;
        }
        auto id = job->id;
        active.emplace(id, std::move(job));
        return;
    }
    reply.status = job->status;
    reply.headers = std::move(job->replyHeaders);
    reply.body = std::move(job->replyBody);
    post(std::move(job), std::move(reply));
}

void CurlTransport::Worker::post(std::unique_ptr<Job> job, TransportReply reply)
{
    if (reply.finalUrl.empty() && job->url)
        reply.finalUrl = job->url->absoluteString();
    base::RunLoop::main().post([deliverable = deliverable, id = job->id, completion = std::move(job->completion), reply = std::move(reply)]() mutable {
        // Gone when cancelled since.
        if (deliverable->erase(id) == 0)
            return;
        completion(std::move(reply));
    });
}

CurlTransport::CurlTransport()
    : m_deliverable(std::make_shared<Deliverable>())
{
}

CurlTransport::~CurlTransport() = default;

void CurlTransport::setCaFile(std::filesystem::path path)
{
    m_caFile = path.string();
}

Transport::Id CurlTransport::start(TransportRequest const& request, Completion completion)
{
    if (!m_worker) {
        m_worker = std::make_unique<Worker>();
        m_worker->deliverable = m_deliverable;
        m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
    }
    auto job = std::make_unique<Job>();
    job->id = ++m_nextId;
    job->request = request;
    // Never read here, and it may hold main-thread objects that must not be released on the worker.
    job->request.userInfo = base::Value();
    job->completion = std::move(completion);
    job->caFile = m_caFile;
    job->url = request.url;
    job->method = request.method;
    job->body = request.body;
    job->headers = request.headers;
    auto id = job->id;
    m_deliverable->insert(id);
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(m_worker->multi);
    return id;
}

void CurlTransport::cancel(Id id)
{
    if (m_deliverable->erase(id) == 0)
        return;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->cancels.push_back(id);
    }
    curl_multi_wakeup(m_worker->multi);
}

} // namespace net
