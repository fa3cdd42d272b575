#include "app/views/alerts/EFAlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenText.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/Window.h"
#include "tools/mirelle/Commands.h"

// What keeps a finger from the app's screen: an alert up, a view or a window in front, the
// keyboard's keys; and where a touch that went down went.

namespace mirelle {

namespace {

// The app's own alert (EFAlertView, full-screen over a dimmed backdrop) as the screen shows it:
// its title, detail and buttons.
std::string appAlertText(app::EFAlertView& alert)
{
    std::string line = "alert";
    for (auto const& label : { alert.titleLabel(), alert.detailLabel() }) {
        if (label && !label->isHidden() && !label->text().empty())
            line += " " + ui::quotedText(label->text());
    }
    line += " buttons";
    if (auto const& buttons = alert.bottomContainer()) {
        for (auto const& view : buttons->subviews()) {
            if (auto const* button = dynamic_cast<ui::Button*>(view.get()); button && button->currentTitle())
                line += " " + ui::quotedText(*button->currentTitle());
        }
    }
    return line;
}

// The app's own alert `view` is, or lies in (null: none).
app::EFAlertView* appAlertAround(ui::View* view)
{
    for (; view; view = view->superview().get()) {
        if (auto* alert = dynamic_cast<app::EFAlertView*>(view))
            return alert;
    }
    return nullptr;
}

// The first text a person sees inside `view` (a tip's words), quoted; else the file of the first
// picture seen there (a guide's); "" when neither.
std::string shownIn(ui::View& view)
{
    std::string picture;
    auto const words = ui::findShownView([&](ui::View& candidate) {
        if ((&candidate != &view && !candidate.isDescendantOf(&view)) || !ui::visibilityOf(candidate).seen())
            return false;
        if (auto const text = candidate.displayedText(); text && !text->empty())
            return true;
        if (auto const image = candidate.displayedImage(); image && picture.empty())
            picture = image->resourceName();
        return false;
    });
    return words ? ui::quotedText(*words->displayedText()) : picture;
}

// A view in front as a refusal names it: describeTarget, and for one without a text of its own the
// words (else the picture) it shows.
std::string coverName(ui::View& view)
{
    auto name = describeTarget(view);
    if (auto const text = view.displayedText(); text && !text->empty())
        return name;
    if (auto const shown = shownIn(view); !shown.empty())
        name += " (showing " + shown + ")";
    return name;
}

// Where a finger meets a page: its largest scroller that lies on the screen (the list, the web
// page, the shake screen's panel), which a guide, a popup's dimmed ground or a sheet laid over
// it within the page takes the touch from; else the page's own view.
ui::View& pageContent(ui::View& page)
{
    ui::View* content = &page;
    double largest = 0;
    for (auto const& [view, sight] : ui::surveyScreen()) {
        if (!dynamic_cast<ui::ScrollView*>(view.get()) || !view->isDescendantOf(&page))
            continue;
        auto const& shows = sight.visibleRect;
        if (double const area = shows.width() * shows.height(); area > largest) {
            largest = area;
            content = view.get();
        }
    }
    return *content;
}

} // namespace

std::string alertOverTheApp()
{
    if (auto alert = alertInTheWay(); !alert.empty())
        return alert;
    // The app's own alerts stack, the later in front.
    app::EFAlertView* front = nullptr;
    for (auto const& [view, sight] : ui::surveyScreen()) {
        if (auto* alert = dynamic_cast<app::EFAlertView*>(view.get()); alert && sight.present())
            front = alert;
    }
    return front ? appAlertText(*front) : std::string();
}

std::string alertKeepsFrom(std::string const& alert, std::string const& what)
{
    return "an alert is up (" + alert + "): a finger can't reach " + what + " behind it";
}

std::string openingRefusal()
{
    if (auto const alert = alertOverTheApp(); !alert.empty())
        return alertKeepsFrom(alert, "the app");
    // A screen opens from the page the phone shows, as a tap on it would open it: what lies in front
    // of the page and takes the touch there (a tip, a guide, a popup over a dimmed screen) keeps the
    // finger from it. Where no page could open it, the command says so itself.
    auto const page = pageToOpenFrom();
    if (!page || !page->isViewLoaded())
        return {};
    return outOfReach(pageContent(*page->view()), "the page (" + page->className() + ")", "the app");
}

std::string outOfReach(ui::View& view, std::string const& name, std::string const& what)
{
    if (auto alert = alertInTheWay(); !alert.empty())
        return alertKeepsFrom(alert, what);
    auto const finger = fingerOn(view);
    auto const& sight = finger.sight;
    auto const cannot = ": a finger can't reach it";
    if (sight.unseen == ui::Unseen::Covered && sight.by) {
        if (auto* alert = appAlertAround(sight.by.get()))
            return alertKeepsFrom(appAlertText(*alert), what);
        return name + " is covered by " + coverName(*sight.by) + cannot;
    }
    if (sight.unseen == ui::Unseen::Covered && sight.part == ui::ScreenPart::Keyboard)
        return name + " " + underTheKeyboard();
    if (!sight.seen())
        return "a person can't see " + name + " (" + sight.reason() + ")" + cannot;
    if (finger.target.keyboard)
        return name + " " + underTheKeyboard();
    if (finger.reaches(view))
        return {};
    auto const& hit = finger.target.view;
    if (!hit)
        return "no view takes a touch where " + name + " shows" + cannot;
    if (auto* alert = appAlertAround(hit.get()))
        return alertKeepsFrom(appAlertText(*alert), what);
    // A view that takes no touch (a label, a field the screen won't let a finger edit) passes it
    // on to the view around it.
    if (view.isDescendantOf(hit.get()))
        return name + " takes no touch: a finger there touches " + describeTarget(*hit) + " around it" + cannot;
    return name + " is under " + coverName(*hit) + ", which takes the touch there" + cannot;
}

TouchReport::TouchReport(ui::View& view, Finger const& finger)
{
    if (!finger.sight.seen())
        m_unseen = " (a person can't see it: " + finger.sight.reason() + ")";
    auto const& hit = finger.target.view;
    m_lands = touchLandsOn(hit.get(), view);
    if (!hit || m_lands)
        return;
    // A view of a window in front (the keyboard's bar) is named with where that window lies.
    m_elsewhere = describeTarget(*hit);
    if (auto const window = hit->window(); window && window != view.window())
        m_elsewhere += " in " + ui::nameOfView(*window) + " at " + ui::rectText(window->frame());
}

std::string TouchReport::said(ui::Input::Outcome const& outcome) const
{
    if (!outcome.hit)
        return m_unseen + ", but no view takes a touch there";
    if (!m_lands && outcome.taken)
        return m_unseen + ": the touch went to " + m_elsewhere + ", which took it";
    if (!m_lands)
        return m_unseen + ", but the touch went to " + m_elsewhere + ", which does nothing with it";
    return m_unseen + (outcome.taken ? "" : ", which does nothing with it");
}

} // namespace mirelle
