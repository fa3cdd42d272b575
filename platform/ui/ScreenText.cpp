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
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Picker.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewTreeDump.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {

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

std::string tagText(View const& view)
{
    return view.tag() ? " #" + std::to_string(view.tag()) : std::string();
}

// The line for a view that shows something, "" for one that doesn't (a plain container).
std::string describeOne(View& view)
{
    if (auto* window = dynamic_cast<Window*>(&view))
        return "window" + tagText(*window);
    if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        std::string line = "navigation";
        if (auto item = bar->topItem())
            line += " " + quotedText(item->title());
        if (auto const& back = bar->backButton(); back && isShown(*back))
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
        std::string line = "field" + tagText(view) + " " + quotedText(field->text());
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
        auto request = web->request();
        auto line = "web" + tagText(view) + " " + (request && request->url ? request->url->absoluteString() : std::string("(blank)"));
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

void describeTree(View& view, int depth, std::string& out)
{
    if (!isShown(view))
        return;
    auto line = describeOne(view);
    if (!line.empty()) {
        out.append(2 * depth, ' ');
        out += line;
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
        describeTree(*subview, depth, out);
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

std::string describeView(View& root)
{
    std::string out;
    describeTree(root, 0, out);
    return out;
}

std::string describeScreen(ScreenTextOptions const& options)
{
    s_options = options;
    std::string out;
    auto windows = frontFirstWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        describeTree(**it, 0, out);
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
    s_options = {};
    if (out.empty())
        out = "(nothing on the screen)\n";
    return out;
}

std::shared_ptr<View> findShownView(std::function<bool(View&)> const& match)
{
    for (auto const& window : frontFirstWindows()) {
        if (auto found = find(window, match))
            return found;
    }
    return nullptr;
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
    for (bool whole : { true, false }) {
        if (auto button = findShownView([&](View& view) { return dynamic_cast<Button*>(&view) && named(view, whole); }))
            return button;
        if (auto view = findShownView([&](View& view) { return named(view, whole); }))
            return view;
    }
    return nullptr;
}

} // namespace ui
