#include "app/deallists/VelmoDealListVCL.h"
#include "app/deallists/VelmoMenuOverlayView.h"
#include "app/views/alerts/EFAlertView.h"
#include "app/views/list/VelmoMenuCell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGesture.h"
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

// Whether `cover` lies over all of `area` (in `window`'s coordinates), wherever its own window is.
bool liesOverAll(ui::View& cover, ui::Window const& window, ui::Rect const& area)
{
    auto const shows = ui::visibilityOf(cover);
    auto const coverWindow = cover.window();
    if (!shows.present() || !coverWindow)
        return false;
    auto const covered = shows.visibleRect.offsetBy(coverWindow->frame().x(), coverWindow->frame().y());
    auto const page = area.offsetBy(window.frame().x(), window.frame().y());
    // A point's slack: frames laid out in fractions of a point.
    return covered.x() <= page.x() + 1 && covered.y() <= page.y() + 1 && covered.maxX() >= page.maxX() - 1 && covered.maxY() >= page.maxY() - 1;
}

// Whether a finger reaches an enabled control seen inside `page` (its bar's buttons, a tip's
// button).
bool touchableIn(ui::View& page)
{
    for (auto const& [view, sight] : ui::surveyScreen()) {
        auto const* control = dynamic_cast<ui::Control*>(view.get());
        if (control && control->isEnabled() && sight.seen() && view->isDescendantOf(&page) && fingerOn(*view, sight).reaches(*view))
            return true;
    }
    return false;
}

} // namespace

std::string keptTouch(ui::View const& view, bool done)
{
    // Laid over a list's page while a row shows its swipe menu; a touch inside that row goes to the
    // row, where the overlay answers the row's own view.
    if (dynamic_cast<app::VelmoMenuOverlayView const*>(&view))
        return done ? "which closed the open row's swipe menu and took the touch no further"
                    : "which closes the open row's swipe menu and takes the touch no further";
    return {};
}

std::shared_ptr<app::VelmoMenuOverlayView> menuOverlayOver(ui::View& view)
{
    // The list lays it over its page's view, which holds the list.
    for (auto around = view.superview(); around; around = around->superview()) {
        for (auto const& subview : around->subviews()) {
            auto overlay = std::dynamic_pointer_cast<app::VelmoMenuOverlayView>(subview);
            auto list = overlay && !overlay->isHidden() ? std::dynamic_pointer_cast<app::VelmoDealListVCL>(overlay->delegate()) : nullptr;
            auto row = list ? std::dynamic_pointer_cast<app::VelmoMenuCell>(list->cellDisplayingMenuOptions()) : nullptr;
            if (row && row->isShowingMenu())
                return overlay;
        }
    }
    return nullptr;
}

OpenMenu openMenuAt(ui::View& hit)
{
    for (auto view = base::sharedFrom(&hit); view; view = view->superview()) {
        auto row = std::dynamic_pointer_cast<app::VelmoMenuCell>(view);
        if (!row || !row->isShowingMenu())
            continue;
        if (auto overlay = menuOverlayOver(*row))
            return { row, overlay };
        return {};
    }
    return {};
}

OpenRowWatch::OpenRowWatch(ui::View* hit)
{
    auto const menu = hit ? openMenuAt(*hit) : OpenMenu {};
    if (!menu.row)
        return;
    m_row = menu.row;
    auto const button = menu.row->menuButton1();
    m_onMenuButton = button && (hit == button.get() || hit->isDescendantOf(button.get()));
}

std::string OpenRowWatch::closed(ui::PanGesture const* pan) const
{
    auto const row = m_row.lock();
    if (!row || m_onMenuButton)
        return {};
    auto const scroll = row->scrollView();
    // The row keeps its menu open only when let go past the menu's width.
    if (pan && scroll && pan == scroll->panGestureRecognizer().get())
        return scroll->contentOffset().x <= app::VelmoMenuCell::menuWidth ? "which closes the open row's swipe menu" : "";
    return row->isShowingMenu() ? "" : "which closed the open row's swipe menu and took the touch no further";
}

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
    auto& content = pageContent(*page->view());
    auto why = outOfReach(content, "the page (" + page->className() + ")", "the app");
    if (why.empty())
        return why;
    // A row's swipe menu open: its list's overlay lies over the whole page but that row, whose
    // own buttons open no screen.
    if (menuOverlayOver(content))
        return why;
    // What lies over a part of the page only (the list's own tip over a list that failed to load)
    // leaves the rest of it to the finger: the page's bar, the tip's button. What lies over all of
    // it (a tip that takes every touch, a guide, a popup's dimmed ground, a sheet) keeps the finger
    // from the whole page.
    auto const met = fingerOn(content).target.view;
    auto const whole = ui::visibilityOf(*page->view());
    if (!met || !whole.seen())
        return why;
    // The view met, or one around it laid over the page (a popup's dimmed ground around its card).
    for (auto cover = met; cover && !content.isDescendantOf(cover.get()); cover = cover->superview()) {
        if (liesOverAll(*cover, *page->view()->window(), whole.visibleRect))
            return why;
    }
    return touchableIn(*page->view()) ? std::string() : why;
}

std::string openingRefusal(std::string const& command)
{
    if (auto why = openingRefusal(); !why.empty())
        return why;
    return pageToOpenFrom() ? std::string() : command + ": no page to open it from";
}

std::string unseenRefusal(ui::View& view, std::string const& name, ui::Visibility const& sight, std::string const& what)
{
    auto const cannot = ": a finger can't reach it";
    if (sight.unseen == ui::Unseen::Covered && sight.by) {
        if (auto* alert = appAlertAround(sight.by.get()))
            return alertKeepsFrom(appAlertText(*alert), what);
        return name + " is covered by " + coverName(*sight.by) + cannot;
    }
    if (sight.unseen == ui::Unseen::Covered && sight.part == ui::ScreenPart::Keyboard)
        return name + " " + underTheKeyboard();
    auto line = "a person can't see " + name + " (" + sight.reason() + ")" + cannot;
    // Outside what its list shows (a row scrolled away): the list brings it back into sight.
    if (sight.unseen == ui::Unseen::Clipped || sight.unseen == ui::Unseen::OutsideWindow) {
        for (auto around = view.superview(); around; around = around->superview()) {
            auto const* list = dynamic_cast<ui::ScrollView*>(around.get());
            if (list && list->isScrollEnabled())
                return line + "; scroll the list (" + describeTarget(*around) + ") to bring it into sight first";
        }
    }
    return line;
}

std::string outOfReach(ui::View& view, std::string const& name, std::string const& what)
{
    if (auto alert = alertInTheWay(); !alert.empty())
        return alertKeepsFrom(alert, what);
    auto const finger = fingerOn(view);
    auto const& sight = finger.sight;
    auto const cannot = ": a finger can't reach it";
    if (!sight.seen())
        return unseenRefusal(view, name, sight, what);
    if (finger.target.keyboard)
        return name + " " + underTheKeyboard();
    auto const& hit = finger.target.view;
    if (finger.reaches(view)) {
        // With a row's swipe menu open its list's overlay lies over the page, the row aside: a
        // finger that meets the row there meets neither the list nor the page around it.
        auto const menu = openMenuAt(*hit);
        if (!menu.row || &view == menu.row.get() || view.isDescendantOf(menu.row.get()))
            return {};
        return name + " is under " + describeTarget(*menu.overlay) + ", " + keptTouch(*menu.overlay, false) + cannot;
    }
    if (!hit)
        return "no view takes a touch where " + name + " shows" + cannot;
    if (auto* alert = appAlertAround(hit.get()))
        return alertKeepsFrom(appAlertText(*alert), what);
    // A view that takes no touch (a label, a field the screen won't let a finger edit) passes it
    // on to the view around it.
    if (view.isDescendantOf(hit.get()))
        return name + " takes no touch: a finger there touches " + describeTarget(*hit) + " around it" + cannot;
    if (auto const kept = keptTouch(*hit, false); !kept.empty())
        return name + " is under " + describeTarget(*hit) + ", " + kept + cannot;
    return name + " is under " + coverName(*hit) + ", which takes the touch there" + cannot;
}

TouchReport::TouchReport(ui::View& view, Finger const& finger)
    : m_openRow(finger.target.view.get())
{
    if (!finger.sight.seen())
        m_unseen = " (a person can't see it: " + finger.sight.reason() + ")";
    auto const& hit = finger.target.view;
    m_lands = touchLandsOn(hit.get(), view);
    if (!hit || m_lands)
        return;
    m_kept = keptTouch(*hit, true);
    // A view of a window in front (the keyboard's bar) is named with where that window lies.
    m_elsewhere = describeTarget(*hit);
    if (auto const window = hit->window(); window && window != view.window())
        m_elsewhere += " in " + ui::nameOfView(*window) + " at " + ui::rectText(window->frame());
}

std::string TouchReport::said(ui::Input::Outcome const& outcome, ui::PanGesture const* pan) const
{
    if (!outcome.hit)
        return m_unseen + ", but no view takes a touch there";
    if (auto const closed = m_openRow.closed(pan); !closed.empty())
        return m_unseen + (m_lands ? ", " : ": the touch went to " + m_elsewhere + ", ") + closed;
    if (!m_lands && !m_kept.empty())
        return m_unseen + ": the touch went to " + m_elsewhere + ", " + m_kept;
    if (!m_lands && outcome.taken)
        return m_unseen + ": the touch went to " + m_elsewhere + ", which took it";
    if (!m_lands)
        return m_unseen + ", but the touch went to " + m_elsewhere + ", which does nothing with it";
    return m_unseen + (outcome.taken ? "" : ", which does nothing with it");
}

std::string TouchReport::wentTo() const
{
    if (!wentElsewhere())
        return m_unseen;
    return m_unseen + ": the touch went to " + m_elsewhere + (m_kept.empty() ? "" : ", " + m_kept);
}

} // namespace mirelle
