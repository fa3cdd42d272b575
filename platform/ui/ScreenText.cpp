#include "platform/ui/ScreenText.h"

#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/MarkupLabel.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Picker.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <unordered_map>

namespace ui {

namespace {

// Pieces of a subtraction thinner than this are not seen.
constexpr double sliver = 0.5;

std::string pictureText(std::shared_ptr<Image> const& image)
{
    if (!image)
        return {};
    auto size = image->size();
    std::string name = image->resourceName().empty() ? std::string("(picture)") : image->resourceName();
    return name + " " + base::formatDouble(size.width) + "x" + base::formatDouble(size.height);
}

// The options of the describeScreen call under way.
ScreenTextOptions s_options;

bool isShown(View const& view)
{
    return !view.isHidden() && view.alpha() > 0.01;
}

bool coversWhatIsBehind(View const& view)
{
    if (dynamic_cast<NavigationBar const*>(&view) || dynamic_cast<Toolbar const*>(&view))
        return true;
    auto colour = view.backgroundColor();
    return colour && colour->alpha >= 0.99;
}

// `rect` less `cut`, as up to four rectangles appended to `out`.
void subtract(Rect const& rect, Rect const& cut, std::vector<Rect>& out)
{
    if (!rect.intersects(cut)) {
        out.push_back(rect);
        return;
    }
    auto const inner = rect.intersection(cut);
    auto keep = [&](Rect piece) {
        if (piece.width() >= sliver && piece.height() >= sliver)
            out.push_back(piece);
    };
    keep({ rect.minX(), rect.minY(), rect.width(), inner.minY() - rect.minY() });
    keep({ rect.minX(), inner.maxY(), rect.width(), rect.maxY() - inner.maxY() });
    keep({ rect.minX(), inner.minY(), inner.minX() - rect.minX(), inner.height() });
    keep({ inner.maxX(), inner.minY(), rect.maxX() - inner.maxX(), inner.height() });
}

// Every view of the shown windows in drawing order (windows back to front, each tree depth-first),
// with what decides whether a person sees it. A view's subtree is the range [index, end); views
// from `end` on are drawn in front of it.
class Survey {
public:
    Survey()
    {
        auto windows = Application::shared().windows();
        for (auto const& window : windows) {
            if (!window || !isShown(*window))
                continue;
            // A person sees the screen after its layout pass, never views still waiting for it.
            window->layoutIfNeeded();
            add(*window, *window, nullptr, window->bounds(), window->alpha());
        }
        // The status bar lies in front of every window and takes the touches on it.
        if (auto const statusBar = Application::shared().statusBarFrame(); !statusBar.isEmpty()) {
            Node node;
            node.visible = node.screenVisible = node.frame = statusBar;
            node.covers = true;
            node.end = m_nodes.size() + 1;
            m_nodes.push_back(node);
        }
    }

    std::vector<SurveyedView> all() const
    {
        std::vector<SurveyedView> views;
        views.reserve(m_nodes.size());
        for (auto const& node : m_nodes) {
            if (node.view)
                views.push_back({ base::sharedFrom(const_cast<View*>(node.view)), visibility(*node.view) });
        }
        return views;
    }

    Visibility visibility(View const& view) const
    {
        auto found = m_index.find(&view);
        if (found == m_index.end())
            return {};
        auto const& node = m_nodes[found->second];
        Visibility sight;
        auto share = [](View const* v) { return v ? base::sharedFrom(const_cast<View*>(v)) : nullptr; };
        if (node.hiddenBy) {
            sight.unseen = node.hiddenBy->isHidden() ? Unseen::Hidden : Unseen::Transparent;
            sight.by = share(node.hiddenBy);
            return sight;
        }
        if (node.frame.width() <= 0 || node.frame.height() <= 0) {
            sight.unseen = Unseen::ZeroSize;
            return sight;
        }
        if (!node.frame.intersects(node.window->bounds())) {
            sight.unseen = Unseen::OutsideWindow;
            return sight;
        }
        if (node.visible.isEmpty()) {
            sight.unseen = Unseen::Clipped;
            sight.by = share(clipper(view, node));
            return sight;
        }
        sight.visibleRect = node.visible;
        sight.touchPoint = { node.visible.midX(), node.visible.midY() };
        // Take off what opaque views in front cover, in the screen's coordinates.
        auto const shift = node.window->frame().origin;
        auto const visible = node.visible.offsetBy(shift.x, shift.y);
        Point const centre { visible.midX(), visible.midY() };
        std::vector<Rect> left { visible };
        View const* overCentre = nullptr;
        View const* last = nullptr;
        for (std::size_t index = node.end; index < m_nodes.size() && !left.empty(); ++index) {
            auto const& front = m_nodes[index];
            if (!front.covers || !front.screenVisible.intersects(visible))
                continue;
            std::vector<Rect> rest;
            for (auto const& piece : left)
                subtract(piece, front.screenVisible, rest);
            left = std::move(rest);
            last = front.view;
            if (front.screenVisible.contains(centre))
                overCentre = front.view;
        }
        if (left.empty()) {
            sight.unseen = Unseen::Covered;
            sight.by = share(overCentre ? overCentre : last);
            return sight;
        }
        sight.unseen = Unseen::No;
        sight.partlyCoveredBy = share(overCentre ? overCentre : last);
        if (overCentre) {
            auto largest = std::max_element(left.begin(), left.end(), [](Rect const& a, Rect const& b) { return a.width() * a.height() < b.width() * b.height(); });
            sight.touchPoint = { largest->midX() - shift.x, largest->midY() - shift.y };
        }
        return sight;
    }

private:
    struct Node {
        View const* view = nullptr;
        Window const* window = nullptr;
        // The first view from this one outwards that is hidden or transparent.
        View const* hiddenBy = nullptr;
        // The view's bounds in window coordinates; that part inside the window and the clipping views.
        // (The status bar's node has no view nor window.)
        Rect frame;
        Rect visible;
        // The visible part in screen coordinates, and whether it hides what is behind it.
        Rect screenVisible;
        bool covers = false;
        std::size_t end = 0;
    };

    void add(View const& view, Window const& window, View const* hiddenBy, Rect limit, double opacity)
    {
        if (!hiddenBy && !isShown(view))
            hiddenBy = &view;
        std::size_t const index = m_nodes.size();
        m_index[&view] = index;
        Node node;
        node.view = &view;
        node.window = &window;
        node.hiddenBy = hiddenBy;
        node.frame = view.convertRectToView(view.bounds(), &window).standardized();
        node.visible = node.frame.width() > 0 && node.frame.height() > 0 ? node.frame.intersection(limit) : Rect();
        node.screenVisible = node.visible.offsetBy(window.frame().x(), window.frame().y());
        // Only a view drawn at full opacity (its alpha and those around it) hides what is behind it.
        node.covers = !hiddenBy && opacity >= 0.99 && !node.visible.isEmpty() && coversWhatIsBehind(view);
        m_nodes.push_back(node);
        Rect const inner = view.clipsToBounds() ? limit.intersection(node.frame) : limit;
        for (auto const& subview : view.subviews())
            add(*subview, window, hiddenBy, inner, opacity * subview->alpha());
        m_nodes[index].end = m_nodes.size();
    }

    // The clipping view around `view` that leaves nothing of it: the nearest one that shares
    // nothing with it, else the nearest one that clips.
    View const* clipper(View const& view, Node const& node) const
    {
        View const* nearest = nullptr;
        for (auto around = view.superview(); around; around = around->superview()) {
            if (!around->clipsToBounds())
                continue;
            auto const found = m_index.find(around.get());
            if (found == m_index.end())
                break;
            if (!nearest)
                nearest = around.get();
            if (!node.frame.intersects(m_nodes[found->second].frame))
                return around.get();
        }
        return nearest;
    }

    std::vector<Node> m_nodes;
    std::unordered_map<View const*, std::size_t> m_index;
};

std::string tagText(View const& view)
{
    return view.tag() ? " #" + std::to_string(view.tag()) : std::string();
}

// The line for a view that shows something, "" for one that doesn't (a plain container).
std::string describeOne(View& view, Survey const& survey)
{
    if (auto* window = dynamic_cast<Window*>(&view))
        return "window" + tagText(*window);
    if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        std::string line = "navigation";
        if (auto item = bar->topItem())
            line += " " + quotedText(item->title());
        if (auto const& back = bar->backButton(); back && survey.visibility(*back).seen())
            line += " back " + quotedText(back->currentTitle().value_or(""));
        return line;
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        std::string line = "button";
        if (auto title = button->currentTitle(); title && !title->empty())
            line += " " + quotedText(*title);
        if (auto picture = pictureText(button->currentImage()); !picture.empty())
            line += " [" + picture + "]";
        line += tagText(view);
        if (!button->isEnabled())
            line += " (disabled)";
        if (button->isSelected())
            line += " (selected)";
        return line;
    }
    if (auto* field = dynamic_cast<TextField*>(&view)) {
        std::string line = "field" + tagText(view) + " " + quotedText(field->displayedText().value_or(""));
        if (!field->placeholder().empty())
            line += " placeholder " + quotedText(field->placeholder());
        if (field->isEditing())
            line += " (editing)";
        return line;
    }
    if (auto* text = dynamic_cast<TextView*>(&view))
        return "text" + tagText(view) + " " + quotedText(text->text()) + (text->isEditing() ? " (editing)" : "");
    if (auto* picker = dynamic_cast<Picker*>(&view)) {
        // The row each wheel shows.
        std::string line = "picker" + tagText(view);
        for (int component = 0; component < picker->numberOfComponents(); ++component) {
            int const row = picker->selectedRowInComponent(component);
            line += " " + (row < 0 ? std::string("-") : quotedText(picker->titleForRow(row, component)));
        }
        return line;
    }
    if (auto* toggle = dynamic_cast<Switch*>(&view))
        return std::string("switch") + tagText(view) + (toggle->isOn() ? " on" : " off");

    if (auto* web = dynamic_cast<WebView*>(&view)) {
        // The address of the page shown, after its redirects; while a page loads, the one asked for.
        auto url = web->isLoading() ? nullptr : web->documentUrl();
        if (auto request = web->request(); !url && request)
            url = request->url;
        auto line = "web" + tagText(view) + " " + (url ? url->absoluteString() : std::string("(blank)"));
        auto title = web->pageEngine() ? web->pageEngine()->documentTitle() : std::string();
        return title.empty() ? line : line + " " + quotedText(title);
    }
    if (dynamic_cast<Label*>(&view)) {
        auto text = view.displayedText();
        if (!text || text->empty())
            return {};
        auto line = quotedText(*text) + tagText(view);
        if (auto* marked = dynamic_cast<MarkupLabel*>(&view); marked && s_options.markup && marked->markup() != *text)
            line += " markup " + quotedText(marked->markup());
        return line;
    }
    if (auto text = view.displayedText(); text && !text->empty())
        return std::string(view.className()) + " " + quotedText(*text) + tagText(view);
    if (auto picture = pictureText(view.displayedImage()); !picture.empty())
        return "picture " + picture + tagText(view);
    return {};
}

std::string frameText(Rect const& frame)
{
    return " at " + base::formatDouble(frame.x()) + "," + base::formatDouble(frame.y()) + " " + base::formatDouble(frame.width()) + "x"
        + base::formatDouble(frame.height());
}

void describeTree(View& view, int depth, Survey const& survey, ScreenTextMode mode, std::string& out)
{
    bool const all = mode == ScreenTextMode::WithUnseen;
    auto const sight = survey.visibility(view);
    if (!all && (sight.unseen == Unseen::Hidden || sight.unseen == Unseen::Transparent))
        return;
    auto line = describeOne(view, survey);
    if (!line.empty() && (all || sight.seen())) {
        out.append(2 * depth, ' ');
        out += line;
        if (all) {
            auto const* window = dynamic_cast<Window*>(&view);
            if (!window)
                out += frameText(view.window() ? view.convertRectToView(view.bounds(), view.window().get()).standardized() : view.frame());
            if (!sight.seen())
                out += " (unseen: " + sight.reason() + ")";
        }
        out += '\n';
        ++depth;
    }
    auto* bar = dynamic_cast<NavigationBar*>(&view);
    // In reading order: top to bottom, then left to right (rows and cells are added in any order).
    auto subviews = view.subviewsForDump();
    std::stable_sort(subviews.begin(), subviews.end(), [](auto const& a, auto const& b) {
        auto first = a->frame();
        auto second = b->frame();
        return first.y() != second.y() ? first.y() < second.y() : first.x() < second.x();
    });
    for (auto const& subview : subviews) {
        // The bar's line already holds its title and back button.
        if (bar && (subview == bar->backButton() || (dynamic_cast<Label*>(subview.get()) && bar->topItem() && subview->displayedText() == bar->topItem()->title())))
            continue;
        describeTree(*subview, depth, survey, mode, out);
    }
}

std::vector<std::shared_ptr<Window>> frontFirstWindows()
{
    auto windows = Application::shared().windows();
    std::vector<std::shared_ptr<Window>> shown;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (*it && isShown(**it))
            shown.push_back(*it);
    }
    return shown;
}

std::shared_ptr<View> find(std::shared_ptr<View> const& view, std::function<bool(View&)> const& match)
{
    if (!isShown(*view))
        return nullptr;
    if (match(*view))
        return view;
    for (auto const& subview : view->subviews()) {
        if (auto found = find(subview, match))
            return found;
    }
    return nullptr;
}

// The first shown view that matches, front-most window first: one a person sees before one they
// don't.
std::shared_ptr<View> findFirst(Survey const& survey, std::function<bool(View&)> const& match)
{
    auto const windows = frontFirstWindows();
    for (auto const& window : windows) {
        if (auto found = find(window, [&](View& view) { return match(view) && survey.visibility(view).seen(); }))
            return found;
    }
    for (auto const& window : windows) {
        if (auto found = find(window, match))
            return found;
    }
    return nullptr;
}

// The texts a person could name a view by.
std::vector<std::string> namesOf(View& view)
{
    std::vector<std::string> names;
    if (auto* field = dynamic_cast<TextField*>(&view))
        names.push_back(field->placeholder());
    if (auto text = view.displayedText())
        names.push_back(*text);
    if (auto* button = dynamic_cast<Button*>(&view); button && (button->currentImage() || button->currentBackgroundImage())) {
        // A picture-only button is named by its picture, or by its background's.
        for (auto const& picture : { button->currentImage(), button->currentBackgroundImage() }) {
            if (picture)
                names.push_back(picture->resourceName());
        }
    } else if (auto picture = view.displayedImage())
        names.push_back(picture->resourceName());
    return names;
}

} // namespace

std::string Visibility::reason() const
{
    auto const name = by ? nameOfView(*by) : std::string("a view");
    switch (unseen) {
    case Unseen::No:
        return {};
    case Unseen::NotInWindow:
        return "not in a shown window";
    case Unseen::Hidden:
        return "hidden (" + name + ")";
    case Unseen::Transparent:
        return "alpha 0 (" + name + ")";
    case Unseen::ZeroSize:
        return "zero size";
    case Unseen::OutsideWindow:
        return "outside the window";
    case Unseen::Clipped:
        return "outside the clipping " + name;
    case Unseen::Covered:
        return by ? "covered by " + name : "covered by the status bar";
    }
    return {};
}

Visibility visibilityOf(View const& view)
{
    return Survey().visibility(view);
}

std::vector<SurveyedView> surveyScreen()
{
    return Survey().all();
}

std::string nameOfView(View const& view)
{
    std::string name = view.className();
    if (view.tag())
        name += " #" + std::to_string(view.tag());
    if (auto text = view.displayedText(); text && !text->empty())
        name += " " + quotedText(*text);
    return name;
}

std::string describeView(View& root, ScreenTextMode mode)
{
    std::string out;
    describeTree(root, 0, Survey(), mode, out);
    return out;
}

std::string describeScreen(ScreenTextMode mode)
{
    return describeScreen(ScreenTextOptions { .mode = mode });
}

std::string describeScreen(ScreenTextOptions const& options)
{
    s_options = options;
    auto const mode = options.mode;
    std::string out;
    Survey const survey;
    auto windows = frontFirstWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        describeTree(**it, 0, survey, mode, out);
    for (auto const& alert : AlertView::visibleAlerts()) {
        out += "alert " + quotedText(alert->title());
        if (!alert->message().empty())
            out += " " + quotedText(alert->message());
        out += " buttons";
        for (auto const& title : alert->buttonTitles())
            out += " " + quotedText(title);
        out += tagText(*alert) + '\n';
    }
    for (auto const& sheet : ActionSheet::shownSheets()) {
        if (!sheet->isVisible())
            continue;
        out += "sheet";
        if (auto const& title = sheet->title(); title && !title->empty())
            out += " " + quotedText(*title);
        out += " buttons";
        for (auto const& title : sheet->buttonTitles())
            out += " " + quotedText(title);
        out += tagText(*sheet) + '\n';
    }
    if (auto const titles = MenuController::shared().itemTitles(); !titles.empty()) {
        out += "menu";
        for (auto const& title : titles)
            out += " " + quotedText(title);
        out += '\n';
    }
    s_options = {};
    if (out.empty())
        out = "(nothing on the screen)\n";
    return out;
}

std::shared_ptr<View> findShownView(std::function<bool(View&)> const& match)
{
    Survey const survey;
    return findFirst(survey, match);
}

std::shared_ptr<View> findShownViewWithTag(int tag)
{
    return findShownView([tag](View& view) { return view.tag() == tag; });
}

std::shared_ptr<View> findShownViewWithText(std::string const& text)
{
    if (text.empty())
        return nullptr;
    auto named = [&](View& view, bool whole) {
        for (auto const& name : namesOf(view)) {
            if (whole ? name == text : name.find(text) != std::string::npos)
                return true;
        }
        return false;
    };
    Survey const survey;
    for (bool whole : { true, false }) {
        if (auto button = findFirst(survey, [&](View& view) { return dynamic_cast<Button*>(&view) && named(view, whole); }))
            return button;
        if (auto view = findFirst(survey, [&](View& view) { return named(view, whole); }))
            return view;
    }
    return nullptr;
}

} // namespace ui
