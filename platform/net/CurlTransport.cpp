/*
 * Runs HTTP requests on one worker thread through libcurl's multi interface. start() wraps a
 * request in a Job, queues it under the worker mutex and wakes the worker. The worker loop turns
 * queued jobs into easy handles with beginHop, drives them with multi_perform and multi_poll, and
 * hands each finished handle to finishHop. finishHop either starts the next redirect hop on the
 * same Job or posts a TransportReply to the main run loop. A shared set of pending ids, checked on
 * the main thread, decides whether a completion still runs, so cancel() and delivery agree.
 * Without libcurl, every request fails with the load error.
 */
#include "platform/net/CurlTransport.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Certificate.h"
#include "platform/net/CookieStore.h"
#include "platform/net/Identity.h"
#include "platform/net/TransportRequest.h"
#include "platform/net/Url.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <condition_variable>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace net {

namespace {

// Redirects are counted per Job; the eleventh redirect status ends the request with
// TooManyRedirects.
constexpr int kMaxRedirects = 10;

// libcurl, loaded when the first transport's worker starts rather than with the program: with
// its dependencies it is the costliest library to load, and this way that happens on the
// worker thread while the program goes on starting.
struct Curl {
    decltype(&curl_global_init) global_init;
    decltype(&curl_version_info) version_info;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_poll) multi_poll;
    decltype(&curl_multi_wakeup) multi_wakeup;
    decltype(&curl_multi_info_read) multi_info_read;
};

// Why the library couldn't be loaded.
std::string& curlFailure()
{
    static std::string failure;
    return failure;
}

// Loaded and initialised once, on whichever thread asks first; null (and why, above) when it can't be.
Curl const* loadCurl()
{
    auto& failure = curlFailure();
    // The lambda runs once, and C++ makes that initialisation thread-safe; the failure string is
    // written only inside it.
    static Curl const* const loaded = [&failure]() -> Curl const* {
        // Functions bound at their first call: binding all of libcurl's and its two dozen
        // libraries' at once is most of the load, and holds the loader meanwhile.
        void* library = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
        if (!library) {
            char const* reason = dlerror();
            failure = std::string("can't load libcurl: ") + (reason ? reason : "not found");
            return nullptr;
        }
        // Static, so the returned pointer stays valid for the whole process; the library handle is
        // never closed.
        static Curl curl;
        bool complete = true;
        auto bind = [&](auto& function, char const* name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
            // complete stays true only if every symbol was found.
            complete = complete && function;
        };
        bind(curl.global_init, "curl_global_init");
        bind(curl.version_info, "curl_version_info");
        bind(curl.easy_init, "curl_easy_init");
        bind(curl.easy_cleanup, "curl_easy_cleanup");
        bind(curl.easy_setopt, "curl_easy_setopt");
        bind(curl.easy_getinfo, "curl_easy_getinfo");
        bind(curl.easy_strerror, "curl_easy_strerror");
        bind(curl.slist_append, "curl_slist_append");
        bind(curl.slist_free_all, "curl_slist_free_all");
        bind(curl.multi_init, "curl_multi_init");
        bind(curl.multi_cleanup, "curl_multi_cleanup");
        bind(curl.multi_add_handle, "curl_multi_add_handle");
        bind(curl.multi_remove_handle, "curl_multi_remove_handle");
        bind(curl.multi_perform, "curl_multi_perform");
        bind(curl.multi_poll, "curl_multi_poll");
        bind(curl.multi_wakeup, "curl_multi_wakeup");
        bind(curl.multi_info_read, "curl_multi_info_read");
        // Because of the one-time lambda, curl_global_init is called at most once per process.
        if (!complete || curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = "can't use libcurl: it lacks a function or doesn't initialise";
            return nullptr;
        }
        return &curl;
    }();
    return loaded;
}

// The library, where it is known to be loaded.
Curl const& lib()
{
    // Called only once a handle or multi exists, which means the library has already loaded.
    return *loadCurl();
}

// One request across all its redirect hops: the request as given, its completion, and the per-hop
// state that beginHop resets. The easy handle's private pointer and its write, header and TLS
// callbacks all point at the Job, so it must keep one address; it lives behind a unique_ptr and
// only the pointer moves between containers.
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
    // The body passed the request's limit: the exchange was broken off there.
    bool tooLarge = false;
    // curl writes its error text here; beginHop clears it for each hop.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Job() { releaseHandle(); }
    // After this call both pointers are null, so a second call, such as from the destructor, does
    // nothing.
    void releaseHandle()
    {
        if (easy)
            lib().easy_cleanup(easy);
        easy = nullptr;
        if (headerList)
            lib().slist_free_all(headerList);
        headerList = nullptr;
    }
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* job = static_cast<Job*>(context);
    auto bytes = size * count;
    // With a limit of 1000, 900 bytes held and 200 arriving, the total of 1100 stops the exchange.
    if (job->replyBody.size() + bytes > job->request.maxReplyBytes) {
        // Anything but the count given breaks the exchange off; what came is let go at once.
        job->tooLarge = true;
        base::Data().swap(job->replyBody);
        // A zero-byte chunk would otherwise return its own count, 0, so 1 is returned to still
        // differ from it.
        return bytes == 0 ? 1 : 0;
    }
    job->replyBody.insert(job->replyBody.end(), data, data + bytes);
    return bytes;
}

std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* job = static_cast<Job*>(context);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    // Each status line restarts collection, so the headers kept are those of the hop's last reply.
    if (line.starts_with("HTTP/")) {
        // A new reply begins (an interim 100 Continue came before it).
        job->replyHeaders.clear();
        return size * count;
    }
    if (line.empty())
        return size * count;
    // A folded continuation line is joined to the previous value with one space: "X: a" followed
    // by "  b" gives "X: a b".
    if ((line.front() == ' ' || line.front() == '\t') && !job->replyHeaders.empty()) {
        job->replyHeaders.back().second += " ";
        job->replyHeaders.back().second += line.substr(line.find_first_not_of(" \t"));
        return size * count;
    }
    auto colon = line.find(':');
    // Lines without a colon are dropped.
    if (colon == std::string_view::npos)
        return size * count;
    auto value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.remove_prefix(1);
    // Names are kept as the server sent them; only leading whitespace is trimmed from values.
    job->replyHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    return size * count;
}

// curl calls this with the SSL_CTX of each new connection. It adds the transport's CA file and the
// request's extra certificates to the verification store, and for a request with an identity it
// installs the client certificate, key and chain. A non-OK return aborts the connection with that
// code, which errorCodeFor then maps.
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

// Maps curl results onto the transport's error kinds; any code not listed becomes Other.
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
    // Only the first non-empty variable is used, with no_proxy checked before NO_PROXY.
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
    auto* info = lib().version_info(CURLVERSION_NOW);
    // True when curl was built with a default bundle path, the environment names no other, and
    // that file can't be read. beginHop then clears CAINFO and CAPATH, so trust rests only on what
    // prepareTls adds.
    return info->cainfo && std::getenv("CURL_CA_BUNDLE") == nullptr && access(info->cainfo, R_OK) != 0;
}

} // namespace

// Shared between the threads that call start or cancel and the worker thread. incoming, cancels,
// stop and multi are guarded by the mutex.
struct CurlTransport::Worker {
    std::mutex mutex;
    // Wakes a worker that has no library to wait in.
    std::condition_variable wake;
    std::vector<std::unique_ptr<Job>> incoming;
    std::vector<Id> cancels;
    bool stop = false;
    // Set by the worker once it has loaded the library (null when it couldn't), under the mutex.
    CURLM* multi = nullptr;
    std::thread thread;
    std::shared_ptr<Deliverable> deliverable;

    // Worker thread only.
    std::map<Id, std::unique_ptr<Job>> active;
    std::string noProxy = noProxyList();
    bool noSystemCa = false;
    std::string loadError;

    // Sets stop, wakes whichever wait the worker is in, and joins it. Only then, with no other
    // thread left, does it remove the remaining handles and free the multi handle. Jobs still
    // active are destroyed here and their completions never run.
    ~Worker()
    {
        {
            std::lock_guard lock(mutex);
            stop = true;
            if (multi)
                lib().multi_wakeup(multi);
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
        for (auto& [id, job] : active)
            lib().multi_remove_handle(multi, job->easy);
        active.clear();
        if (multi)
            lib().multi_cleanup(multi);
    }

    // Under the mutex: lets the worker see new work.
    void nudge()
    {
        if (multi)
            lib().multi_wakeup(multi);
        else
            wake.notify_all();
    }

    void run();
    // Without the library every request fails, with the reason it couldn't be loaded.
    void runWithoutLibrary();
    bool beginHop(Job& job);
    void finishHop(std::unique_ptr<Job> job, CURLcode result);
    void post(std::unique_ptr<Job> job, TransportReply reply);
};

void CurlTransport::Worker::run()
{
    // The library loads here on the worker, so constructing the first transport doesn't wait for
    // it.
    auto* curl = loadCurl();
    CURLM* made = curl ? curl->multi_init() : nullptr;
    if (made)
        noSystemCa = systemCaBundleMissing();
    else
        loadError = curl ? "can't start libcurl" : curlFailure();
    {
        std::lock_guard lock(mutex);
        // Published under the mutex so that nudge on other threads sees a consistent value.
        multi = made;
    }
    if (!made)
        return runWithoutLibrary();
    for (;;) {
        std::vector<std::unique_ptr<Job>> started;
        std::vector<Id> cancelled;
        {
            std::lock_guard lock(mutex);
            // Checked each round before taking queued work; jobs still queued at stop are simply
            // destroyed.
            if (stop)
                return;
            // Swapping takes the whole batch and leaves the queues empty, so the lock is held only
            // briefly.
            started.swap(incoming);
            cancelled.swap(cancels);
        }
        for (auto& job : started) {
            auto id = job->id;
            // A hop that can't start is reported as BadUrl with whatever curl wrote to the buffer,
            // possibly nothing.
            if (!beginHop(*job)) {
                TransportReply reply;
                reply.error = Error::make(ErrorCode::BadUrl, job->errorBuffer);
                post(std::move(job), std::move(reply));
                continue;
            }
            active.emplace(id, std::move(job));
        }
        // New jobs become active before cancels are applied, so a cancel that arrives in the same
        // batch still finds its job. Ids that are no longer active are ignored.
        for (auto id : cancelled) {
            auto found = active.find(id);
            if (found == active.end())
                continue;
            lib().multi_remove_handle(multi, found->second->easy);
            // The completion may hold main-thread objects: it is let go there.
            base::RunLoop::main().post([completion = std::move(found->second->completion)] {});
            active.erase(found);
        }
        int running = 0;
        // Advances every transfer as far as it can go without blocking; the running count is not
        // used.
        lib().multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = lib().multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            Job* raw = nullptr;
            // Recovers the Job pointer that beginHop stored with CURLOPT_PRIVATE.
            lib().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &raw);
            auto result = message->data.result;
            // The handle leaves the multi before finishHop, which may free it or start the next
            // hop in its place.
            lib().multi_remove_handle(multi, message->easy_handle);
            auto found = active.find(raw->id);
            auto job = std::move(found->second);
            active.erase(found);
            finishHop(std::move(job), result);
        }
        // Waits up to 1000 ms for socket activity or a multi_wakeup, then goes round again to pick
        // up new work and cancels.
        lib().multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

void CurlTransport::Worker::runWithoutLibrary()
{
    for (;;) {
        std::vector<std::unique_ptr<Job>> started;
        {
            std::unique_lock lock(mutex);
            // The predicate guards against spurious wake-ups.
            wake.wait(lock, [this] { return stop || !incoming.empty(); });
            if (stop)
                return;
            started.swap(incoming);
            // Cancels are dropped here because no job ever becomes active in this mode.
            cancels.clear();
        }
        for (auto& job : started) {
            TransportReply reply;
            reply.error = Error::make(ErrorCode::Other, loadError);
            post(std::move(job), std::move(reply));
        }
    }
}

bool CurlTransport::Worker::beginHop(Job& job)
{
    // A redirect reuses the Job, so everything the previous hop left behind is reset first.
    job.releaseHandle();
    job.status = 0;
    job.replyHeaders.clear();
    job.replyBody.clear();
    job.tooLarge = false;
    job.errorBuffer[0] = '\0';
    auto const& request = job.request;
    // A missing or non-HTTP URL gives false, and the caller reports it as BadUrl.
    if (!job.url || !job.url->isHttp())
        return false;
    CURL* easy = lib().easy_init();
    if (!easy)
        return false;
    job.easy = easy;
    lib().easy_setopt(easy, CURLOPT_PRIVATE, &job);
    lib().easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
    // curl copies string options, so the temporary returned by absoluteString may end with this
    // statement.
    lib().easy_setopt(easy, CURLOPT_URL, job.url->absoluteString().c_str());
    // Sends "." and ".." segments as given instead of letting curl resolve them.
    lib().easy_setopt(easy, CURLOPT_PATH_AS_IS, 1L);
    lib().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Stops curl from using signals for timeouts, which a worker thread can't rely on.
    lib().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    lib().easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());
    // Redirects are followed in finishHop instead, so that cookies, method changes and
    // Authorization removal apply at each hop.
    lib().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Seconds become milliseconds (30 becomes 30000), and 0 means no limit. Each hop gets its own
    // easy handle, so the limit applies per hop.
    lib().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout > 0 ? request.timeout * 1000 : 0));
    if (request.allowCompressedResponse)
        lib().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    // A declared length over the limit ends the exchange before any body is read; a body that
    // comes without one (or inflates past it) is stopped in writeBody.
    lib().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxReplyBytes));
    lib().easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    lib().easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    lib().easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    lib().easy_setopt(easy, CURLOPT_HEADERDATA, &job);

    // TLS: verification is never switched off.
    lib().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The CA store is changed per connection below, so it must not be a cached shared one.
    lib().easy_setopt(easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    if (noSystemCa) {
        // See systemCaBundleMissing.
        lib().easy_setopt(easy, CURLOPT_CAINFO, nullptr);
        lib().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    lib().easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, prepareTls);
    lib().easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &job);
    if (!request.certificates.empty() || request.identity) {
        // A connection made under other trust anchors or another identity must not be reused, and
        // a fresh one makes prepareTls run for this request.
        lib().easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
        lib().easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
        lib().easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }

    Headers headers = job.headers;
    if (request.useCookies) {
        // Jar cookies for this hop's URL follow the request's own Cookie header: an own "a=1" and
        // jar "b=2" give "a=1; b=2".
        auto cookies = CookieStore::headerFor(CookieStore::shared().cookiesFor(*job.url));
        if (!cookies.empty()) {
            auto const* own = findHeader(headers, "Cookie");
            setHeader(headers, "Cookie", own && !own->empty() ? *own + "; " + cookies : cookies);
        }
    }
    for (auto const& [name, value] : headers) {
        // "Name;" is curl's way to send a header with an empty value.
        auto line = value.empty() ? name + ";" : name + ": " + value;
        job.headerList = lib().slist_append(job.headerList, line.c_str());
    }
    // Send only what the request says: no 100-continue round trip, no default content type.
    job.headerList = lib().slist_append(job.headerList, "Expect:");
    if (!findHeader(headers, "Content-Type"))
        job.headerList = lib().slist_append(job.headerList, "Content-Type:");
    lib().easy_setopt(easy, CURLOPT_HTTPHEADER, job.headerList);

    auto const& method = job.method;
    if (method == "GET") {
        lib().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        lib().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // POST always sends a body, possibly empty. Other methods send one only when it isn't
        // empty.
        if (method != "POST")
            lib().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (method == "POST" || !job.body.empty()) {
            lib().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
            // POSTFIELDS keeps a pointer into job.body rather than a copy, so the body must stay
            // unchanged until the hop ends.
            lib().easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? "" : reinterpret_cast<char const*>(job.body.data()));
        }
    }
    // When the multi handle refuses, the easy handle stays on the Job and is freed by
    // releaseHandle.
    return lib().multi_add_handle(multi, easy) == CURLM_OK;
}

void CurlTransport::Worker::finishHop(std::unique_ptr<Job> job, CURLcode result)
{
    TransportReply reply;
    reply.finalUrl = job->url->absoluteString();
    // The reply is too large either by its declared length or because writeBody broke off the
    // transfer.
    if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && job->tooLarge)) {
        reply.error = Error::make(ErrorCode::ReplyTooLarge, job->errorBuffer);
        post(std::move(job), std::move(reply));
        return;
    }
    if (result != CURLE_OK) {
        // curl's detailed buffer text is preferred, and the generic message is used only when the
        // buffer is empty.
        reply.error = Error::make(errorCodeFor(result), job->errorBuffer[0] ? job->errorBuffer : lib().easy_strerror(result));
        post(std::move(job), std::move(reply));
        return;
    }
    long status = 0;
    lib().easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &status);
    job->status = static_cast<int>(status);
    // Cookies from each hop, redirects included, are stored before following, so the next hop
    // already sends them.
    if (job->request.useCookies)
        CookieStore::shared().setFromRequestReply(*job->url, job->replyHeaders);

    char* location = nullptr;
    lib().easy_getinfo(job->easy, CURLINFO_REDIRECT_URL, &location);
    // A redirect status without a Location, or with a Location that isn't HTTP, is delivered as
    // the reply itself.
    bool redirect = (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && location;
    auto next = redirect ? Url::parse(location) : nullptr;
    if (next && next->isHttp()) {
        if (++job->redirects > kMaxRedirects) {
            reply.error = Error::make(ErrorCode::TooManyRedirects);
            post(std::move(job), std::move(reply));
            return;
        }
        // A 303 turns any method but HEAD into GET, and a 301 or 302 turns only POST into GET; 307
        // and 308 keep the method and body. For example, a POST that gets a 302 continues as a GET
        // without a body.
        bool toGet = (status == 303 && job->method != "HEAD") || ((status == 301 || status == 302) && job->method == "POST");
        if (toGet) {
            job->method = "GET";
            job->body.clear();
            removeHeader(job->headers, "Content-Type");
            removeHeader(job->headers, "Content-Length");
        }
        // The credentials are not carried to another host; hosts are compared case-insensitively.
        if (!equalsIgnoringCase(next->host(), job->url->host()))
            removeHeader(job->headers, "Authorization");
        job->url = next;
        if (!beginHop(*job)) {
            reply.error = Error::make(ErrorCode::BadUrl);
            post(std::move(job), std::move(reply));
            return;
        }
        auto id = job->id;
        // The Job goes back under the same id, so a later cancel still finds it.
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
    // Captures the shared pending set, so the set outlives the transport. erase succeeds only
    // while the id is still pending, which makes each reply run at most once and never after a
    // cancel.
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
    // The worker starts now: it loads the library while the program goes on.
    m_worker = std::make_unique<Worker>();
    m_worker->deliverable = m_deliverable;
    // The thread receives a raw pointer; ~Worker joins it before the Worker is freed.
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
}

CurlTransport::~CurlTransport() = default;

void CurlTransport::setCaFile(std::filesystem::path path)
{
    // Each Job copies the path when it starts, so this affects only requests started afterwards.
    m_caFile = path.string();
}

Transport::Id CurlTransport::start(TransportRequest const& request, Completion completion)
{
    auto job = std::make_unique<Job>();
    // Ids start at 1.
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
    // The id is registered before the worker can see the job, so any reply finds it pending.
    m_deliverable->insert(id);
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->incoming.push_back(std::move(job));
        m_worker->nudge();
    }
    return id;
}

void CurlTransport::cancel(Id id)
{
    // Unknown ids (finished, already cancelled or never issued) return early. Erasing first makes
    // a reply that is already posted get dropped.
    if (m_deliverable->erase(id) == 0)
        return;
    {
        std::lock_guard lock(m_worker->mutex);
        // The worker then removes the handle and releases the completion on the main thread.
        m_worker->cancels.push_back(id);
        m_worker->nudge();
    }
}

} // namespace net
