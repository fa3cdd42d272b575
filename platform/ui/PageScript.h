#pragma once

#include "platform/ui/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class PageDocument;

// The script interpreter of one page (duktape): runs the page's scripts and the scripts the app
// evaluates in it, against the page's document. Scripts see `document` (title, getElementById,
// getElementsByTagName, body.scrollWidth/scrollHeight; elements with textContent, innerText,
// value, id, tagName, getAttribute and setAttribute), `window`, `location` (reading it answers
// the page's address; setting href, assign() or replace() asks the host to navigate), timers on
// the main run loop (setTimeout, clearTimeout) and a silent console.
//
// Every entry into the interpreter (a script, a timer) has a budget of instructions: a script
// that runs past it is stopped and logged, and so is a script error; neither reaches the app
// beyond an empty result. Each page gets its own interpreter; timers of a destroyed one never
// fire. Main thread only.
class PageScript {
public:
    struct Host {
        // The page's address, as `location.href` reads it.
        std::string location;
        // The size of the view the page is shown in, for the body's scroll size.
        std::function<Size()> viewport;
        // A script asks to go to `address` (as written; the host resolves and posts it).
        std::function<void(std::string const& address)> navigate;
    };

    PageScript(std::shared_ptr<PageDocument> document, Host host);
    ~PageScript();
    PageScript(PageScript const&) = delete;
    PageScript& operator=(PageScript const&) = delete;

    // Runs `source` and answers its completion value as text ("" for undefined, null, errors).
    // With `error`, the message of what stopped the script, if anything did, goes there too.
    std::string evaluate(std::string const& source, std::optional<std::string>* error = nullptr);

    // The budget of each entry, in units of the interpreter's interrupt period (about 256 000
    // instructions each); tests lower it.
    static constexpr std::int64_t kDefaultInstructionBudget = 200;
    static void setInstructionBudget(std::int64_t periods);
    static std::int64_t instructionBudget();

    // The interpreter's state; opaque outside the source.
    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace ui
