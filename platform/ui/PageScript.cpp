/*
 * Runs a page's scripts in an embedded duktape heap against a PageDocument. The constructor
 * registers C natives under a global `__dom` object, then runs kPrelude, which captures them,
 * removes `__dom` and builds `document`, `location`, timers and console on top. Natives find their
 * State through the heap's udata, and elements cross into scripts as integer handles into
 * State::nodes. Each entry, whether evaluate() or a timer firing, goes through State::run, which
 * refills the instruction budget that the interrupt hook spends. Timers are run-loop tasks bound
 * weakly to the State and cancelled when it is destroyed.
 */
#include "platform/ui/PageScript.h"

#include "platform/base/BindWeak.h"
#include "platform/base/Log.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/PageDocument.h"

#include <duktape.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>
#include <vector>

namespace ui {

namespace {

// Shared by every interpreter in the process and read at the start of each entry, so a change
// applies from the next script or timer on, not to one already running.
std::atomic<std::int64_t> gBudget { PageScript::kDefaultInstructionBudget };

// What pages see, built on the natives of `__dom` (handles are numbers naming nodes).
constexpr char const* kPrelude = R"JS(
(function (g) {
    var D = g.__dom;
    delete g.__dom;
    var cache = {};
    function El(h) { this.__h = h; }
    function wrap(h) { return h < 0 ? null : (cache[h] || (cache[h] = new El(h))); }
    function prop(o, name, get, set) {
        Object.defineProperty(o, name, { get: get, set: set, enumerable: true, configurable: true });
    }
    function text() { return D.text(this.__h); }
    function setText(v) { D.setText(this.__h, String(v)); }
    prop(El.prototype, 'textContent', text, setText);
    prop(El.prototype, 'innerText', text, setText);
    prop(El.prototype, 'innerHTML', text, setText);
    prop(El.prototype, 'tagName', function () { return D.tag(this.__h); });
    prop(El.prototype, 'id', function () { return D.attr(this.__h, 'id') || ''; },
        function (v) { D.setAttr(this.__h, 'id', String(v)); });
    prop(El.prototype, 'value', function () { return D.attr(this.__h, 'value') || ''; },
        function (v) { D.setAttr(this.__h, 'value', String(v)); });
    prop(El.prototype, 'href', function () { return D.attr(this.__h, 'href') || ''; });
    prop(El.prototype, 'scrollWidth', function () { return D.scroll(this.__h, 0); });
    prop(El.prototype, 'scrollHeight', function () { return D.scroll(this.__h, 1); });
    El.prototype.getAttribute = function (n) { return D.attr(this.__h, String(n)); };
    El.prototype.setAttribute = function (n, v) { D.setAttr(this.__h, String(n), String(v)); };
    var document = {
        getElementById: function (id) { return wrap(D.byId(String(id))); },
        getElementsByTagName: function (t) { return D.byTag(String(t)).map(wrap); }
    };
    prop(document, 'title', function () { return D.title(); }, function (v) { D.setTitle(String(v)); });
    prop(document, 'body', function () { return wrap(D.body()); });
    prop(document, 'documentElement', function () { return wrap(D.root()); });
    function go(v) { D.navigate(String(v)); }
    var location = { assign: go, replace: go, toString: function () { return D.location(); } };
    prop(location, 'href', function () { return D.location(); }, go);
    prop(document, 'location', function () { return location; }, go);
    prop(g, 'location', function () { return location; }, go);
    var timers = {};
    g.setTimeout = function (f, ms) {
        var id = D.setTimer(Number(ms) || 0);
        timers[id] = f;
        return id;
    };
    g.clearTimeout = function (id) { delete timers[id]; D.clearTimer(Number(id) || 0); };
    g.__mirelleFireTimer = function (id) {
        var f = timers[id];
        delete timers[id];
        if (typeof f === 'function') f(); else if (typeof f === 'string') eval(f);
    };
    function quiet() { }
    g.console = { log: quiet, info: quiet, warn: quiet, error: quiet };
    g.alert = quiet;
    g.document = document;
    g.window = g;
})(this);
)JS";

} // namespace

// Everything the natives and timers reach. It lives in a shared_ptr so timer tasks can hold it
// weakly and evaluate() can keep it alive across a script.
struct PageScript::State {
    duk_context* context = nullptr;
    std::shared_ptr<PageDocument> document;
    Host host;
    // Budget left for the entry in progress, in interrupt checks; refilled by run().
    std::int64_t checksLeft = 0;
    // Handle n names nodes[n]; nodes are only appended, so a handle stays valid and its node alive
    // for the life of the interpreter.
    std::vector<std::shared_ptr<PageNode>> nodes;
    // Reverse index of nodes, so one node always gets the same handle and the prelude's cache
    // answers the same wrapper object for it.
    std::unordered_map<PageNode const*, int> handles;
    // Pending timers by the id scripts see, with the run-loop token needed to cancel each.
    std::map<int, base::RunLoop::Token> timers;
    int nextTimer = 1;
    // Set by the constructor to the owning shared_ptr; timer tasks bind to it weakly.
    std::weak_ptr<State> self;

    ~State()
    {
        // Pending tasks are cancelled before the heap goes, so none is left to run against a
        // destroyed context.
        for (auto const& [id, token] : timers)
            base::RunLoop::main().cancel(token);
        if (context)
            duk_destroy_heap(context);
    }

    static State& of(duk_context* context)
    {
        // The constructor passes the State as the heap's udata, which duktape hands back with its
        // memory functions; this is how a native given only a context finds its page.
        duk_memory_functions functions;
        duk_get_memory_functions(context, &functions);
        return *static_cast<State*>(functions.udata);
    }

    int handle(std::shared_ptr<PageNode> const& node)
    {
        // Null maps to -1, which the prelude's wrap() turns into null.
        if (!node)
            return -1;
        // A new node takes the next index: the first node asked for gets 0, the next new one 1,
        // and asking again for the first answers 0 without growing nodes.
        auto [found, added] = handles.try_emplace(node.get(), static_cast<int>(nodes.size()));
        if (added)
            nodes.push_back(node);
        return found->second;
    }

    std::shared_ptr<PageNode> node(duk_context* context, duk_idx_t index)
    {
        // A negative or out-of-range handle answers null, and each native then acts as on a
        // missing element.
        auto number = duk_to_int(context, index);
        if (number < 0 || static_cast<std::size_t>(number) >= nodes.size())
            return nullptr;
        return nodes[static_cast<std::size_t>(number)];
    }

    std::string run(std::string const& source, std::optional<std::string>* error = nullptr)
    {
        // Each entry starts with the full budget, so a timer callback gets its own allowance
        // rather than what an earlier script left.
        checksLeft = gBudget.load();
        // Either the error or the completion value is left on the stack top; both branches pop it
        // so the value stack stays balanced across entries.
        if (duk_peval_lstring(context, source.data(), source.size()) != 0) {
            std::string message = duk_safe_to_string(context, -1);
            duk_pop(context);
            // Long messages are cut to 200 bytes before they are logged and reported.
            if (message.size() > 200)
                message.resize(200);
            base::logLine("Page script stopped: " + message);
            if (error)
                *error = std::move(message);
            return {};
        }
        std::string result;
        // undefined and null answer an empty string; any other value goes through
        // duk_safe_to_string, which does not throw if the conversion itself fails.
        if (!duk_is_undefined(context, -1) && !duk_is_null(context, -1))
            result = duk_safe_to_string(context, -1);
        duk_pop(context);
        return result;
    }

    void fire(int id)
    {
        // Erasing first means a timer already cleared or fired is skipped, and the callback may
        // set new timers without touching this entry.
        if (!timers.erase(id))
            return;
        // The prelude's helper looks the callback up by id and calls it, or evals it when it is a
        // string; an error only reaches the log.
        run("__mirelleFireTimer(" + std::to_string(id) + ")");
    }
};

// Interrupt hook, given the heap udata: each check spends one unit of checksLeft and answers 1 to
// stop the script once it drops below zero. With a budget of 200, checks 1 to 200 pass and the
// 201st stops it.
extern "C" duk_bool_t mirelleScriptInterrupt(void* udata)
{
    auto* state = static_cast<PageScript::State*>(udata);
    return state && --state->checksLeft < 0 ? 1 : 0;
}

namespace {

using State = PageScript::State;

void pushText(duk_context* context, std::string const& text)
{
    duk_push_lstring(context, text.data(), text.size());
}

// Coerces the argument to a string in place and copies it with its length, so embedded NUL
// characters survive.
std::string argText(duk_context* context, duk_idx_t index)
{
    duk_size_t length = 0;
    char const* text = duk_to_lstring(context, index, &length);
    return std::string(text, length);
}

// Each native answers one value on the stack (return 1) or none (return 0); element lookups answer
// a handle.
duk_ret_t byId(duk_context* c)
{
    auto& state = State::of(c);
    duk_push_int(c, state.handle(state.document->elementById(argText(c, 0))));
    return 1;
}

duk_ret_t byTag(duk_context* c)
{
    auto& state = State::of(c);
    auto found = state.document->elementsByTag(argText(c, 0));
    // The array holds handles; the prelude maps them through wrap().
    auto array = duk_push_array(c);
    for (std::size_t i = 0; i < found.size(); ++i) {
        duk_push_int(c, state.handle(found[i]));
        duk_put_prop_index(c, array, static_cast<duk_uarridx_t>(i));
    }
    return 1;
}

duk_ret_t body(duk_context* c)
{
    auto& state = State::of(c);
    duk_push_int(c, state.handle(state.document->body()));
    return 1;
}

duk_ret_t root(duk_context* c)
{
    auto& state = State::of(c);
    duk_push_int(c, state.handle(state.document->root()));
    return 1;
}

duk_ret_t text(duk_context* c)
{
    auto node = State::of(c).node(c, 0);
    pushText(c, node ? node->textContent() : std::string());
    return 1;
}

duk_ret_t setText(duk_context* c)
{
    if (auto node = State::of(c).node(c, 0))
        node->setTextContent(argText(c, 1));
    return 0;
}

duk_ret_t attr(duk_context* c)
{
    auto node = State::of(c).node(c, 0);
    // Attribute names are lower-cased before lookup, so getAttribute('ID') reads 'id'; a missing
    // node or attribute answers null, which the prelude's id, value and href getters turn into an
    // empty string.
    auto value = node ? node->attribute(base::asciiLower(argText(c, 1))) : std::nullopt;
    if (!value)
        duk_push_null(c);
    else
        pushText(c, *value);
    return 1;
}

duk_ret_t setAttr(duk_context* c)
{
    if (auto node = State::of(c).node(c, 0))
        node->setAttribute(argText(c, 1), argText(c, 2));
    return 0;
}

duk_ret_t tag(duk_context* c)
{
    auto node = State::of(c).node(c, 0);
    // A node tagged 'div' answers 'DIV'.
    pushText(c, node ? base::asciiUpper(node->tag) : std::string());
    return 1;
}

duk_ret_t title(duk_context* c)
{
    pushText(c, State::of(c).document->title());
    return 1;
}

duk_ret_t setTitle(duk_context* c)
{
    State::of(c).document->setTitle(argText(c, 0));
    return 0;
}

duk_ret_t scroll(duk_context* c)
{
    auto& state = State::of(c);
    auto node = state.node(c, 0);
    // Only the body has a scroll size; other elements and stale handles answer 0.
    if (!node || node != state.document->body()) {
        duk_push_int(c, 0);
        return 1;
    }
    // Layout width comes from the host's viewport, or 0 when the host gave no viewport function.
    double viewWidth = state.host.viewport ? state.host.viewport().width : 0;
    auto size = state.document->scrollSize(viewWidth);
    // Axis 0 answers the width and any other value the height, rounded to a whole number.
    duk_push_number(c, std::round(duk_to_int(c, 1) == 0 ? size.width : size.height));
    return 1;
}

duk_ret_t location(duk_context* c)
{
    pushText(c, State::of(c).host.location);
    return 1;
}

duk_ret_t navigate(duk_context* c)
{
    auto& state = State::of(c);
    // Without a navigate function, setting location does nothing.
    if (state.host.navigate)
        state.host.navigate(argText(c, 0));
    return 0;
}

duk_ret_t setTimer(duk_context* c)
{
    auto& state = State::of(c);
    double milliseconds = duk_to_number(c, 0);
    // Negative, zero, NaN and infinite delays become 0; written as !(ms > 0) so that NaN is caught
    // too.
    if (!(milliseconds > 0) || !std::isfinite(milliseconds))
        milliseconds = 0;
    int id = state.nextTimer++;
    // The delay is given in seconds: 250 ms posts after 0.25. The task holds the State only
    // weakly, and the destructor also cancels its token.
    state.timers[id] = base::RunLoop::main().postDelayed(milliseconds / 1000, base::bindWeak(state.self, [id](auto const& self) {
        self->fire(id);
    }));
    duk_push_int(c, id);
    return 1;
}

duk_ret_t clearTimer(duk_context* c)
{
    auto& state = State::of(c);
    // Unknown ids, including ones that already fired, are ignored.
    auto found = state.timers.find(duk_to_int(c, 0));
    if (found == state.timers.end())
        return 0;
    base::RunLoop::main().cancel(found->second);
    state.timers.erase(found);
    return 0;
}

// Installed as the heap's fatal handler: the interpreter cannot continue, so the process logs and
// aborts.
void fatal(void*, char const* message)
{
    base::logLine(std::string("Page script interpreter failed: ") + (message ? message : ""));
    std::abort();
}

} // namespace

PageScript::PageScript(std::shared_ptr<PageDocument> document, Host host)
    : m_state(std::make_shared<State>())
{
    // Must be set before the prelude or any script runs, because setTimer binds its tasks to it.
    m_state->self = m_state;
    m_state->document = std::move(document);
    m_state->host = std::move(host);
    // Default allocators, with the State as udata so State::of and the interrupt hook can find it.
    auto* context = duk_create_heap(nullptr, nullptr, nullptr, m_state.get(), fatal);
    m_state->context = context;
    // Name, C function and the argument count duktape passes; the null entry ends the list.
    static constexpr duk_function_list_entry natives[] = {
        { "byId", byId, 1 },
        { "byTag", byTag, 1 },
        { "body", body, 0 },
        { "root", root, 0 },
        { "text", text, 1 },
        { "setText", setText, 2 },
        { "attr", attr, 2 },
        { "setAttr", setAttr, 3 },
        { "tag", tag, 1 },
        { "title", title, 0 },
        { "setTitle", setTitle, 1 },
        { "scroll", scroll, 2 },
        { "location", location, 0 },
        { "navigate", navigate, 1 },
        { "setTimer", setTimer, 1 },
        { "clearTimer", clearTimer, 1 },
        { nullptr, nullptr, 0 },
    };
    // Installs the natives as the global `__dom`; the prelude then deletes that property, leaving
    // them reachable only through its closures.
    duk_push_global_object(context);
    duk_push_object(context);
    duk_put_function_list(context, -1, natives);
    duk_put_prop_string(context, -2, "__dom");
    duk_pop(context);
    // Runs under the same budget as any entry; an error here is only logged.
    m_state->run(kPrelude);
}

PageScript::~PageScript() = default;

std::string PageScript::evaluate(std::string const& source, std::optional<std::string>* error)
{
    // The state stays alive for the length of the call, should a script's host drop this page.
    auto protector = m_state;
    return protector->run(source, error);
}

void PageScript::setInstructionBudget(std::int64_t periods)
{
    // Applies to every interpreter from its next entry.
    gBudget = periods;
}

std::int64_t PageScript::instructionBudget()
{
    return gBudget.load();
}

} // namespace ui
