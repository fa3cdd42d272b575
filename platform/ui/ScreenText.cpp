#include "platform/ui/ScreenText.h"

#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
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
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <optional>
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

// Whether the whole of a view hides what lies behind it: a bar, or an opaque background colour.
bool coversWhatIsBehind(View const& view)
{
    if (dynamic_cast<NavigationBar const*>(&view) || dynamic_cast<Toolbar const*>(&view))
        return true;
    auto colour = view.backgroundColor();
    return colour && colour->alpha >= 0.99;
}

// A pixel hides what lies behind it from this alpha on, as a background colour does from 0.99.
constexpr std::uint8_t opaqueAlpha = 253;
// The most rectangles a picture's opaque parts are kept as (the largest ones).
constexpr std::size_t mostOpaqueParts = 32;

// The parts of `image` that hide what lies behind it, as shares of its size (0 to 1 a side): all
// of it when it has no alpha channel or every pixel is opaque; else its runs of opaque pixels,
// row by row, each run merged with the same run of the rows below into a rectangle. A picture of
// many scattered opaque parts keeps only its largest: what is left out counts as letting the view
// behind show, so nothing is called covered where the picture lets it be seen.
std::vector<Rect> findOpaqueParts(Image const& image)
{
    int const width = image.pixelWidth();
    int const height = image.pixelHeight();
    if (!image.hasAlpha())
        return { Rect(0, 0, 1, 1) };
    auto const& pixels = image.pixels();
    if (width <= 0 || height <= 0 || pixels.size() < std::size_t(width) * std::size_t(height) * 4)
        return {};
    struct Run {
        int from = 0, to = 0, firstRow = 0;
    };
    std::vector<Run> open;
    std::vector<Rect> parts;
    auto const close = [&](Run const& run, int endRow) {
        parts.push_back(Rect(double(run.from) / width, double(run.firstRow) / height, double(run.to - run.from) / width, double(endRow - run.firstRow) / height));
    };
    for (int y = 0; y <= height; ++y) {
        std::vector<Run> row;
        for (int x = 0; y < height && x < width;) {
            auto const opaqueAt = [&](int at) { return pixels[(std::size_t(y) * width + at) * 4 + 3] >= opaqueAlpha; };
            if (!opaqueAt(x)) {
                ++x;
                continue;
            }
            int const from = x;
            while (x < width && opaqueAt(x))
                ++x;
            row.push_back({ from, x, y });
        }
        // A run the row above had goes on; one it no longer has ends there.
        std::vector<Run> next;
        for (auto& run : row) {
            auto const same = std::find_if(open.begin(), open.end(), [&](Run const& o) { return o.from == run.from && o.to == run.to; });
            if (same != open.end()) {
                run.firstRow = same->firstRow;
                open.erase(same);
            }
            next.push_back(run);
        }
        for (auto const& ended : open)
            close(ended, y);
        open = std::move(next);
    }
    auto const area = [](Rect const& rect) { return rect.width() * rect.height(); };
    if (parts.size() > mostOpaqueParts) {
        std::partial_sort(parts.begin(), parts.begin() + mostOpaqueParts, parts.end(), [&](Rect const& a, Rect const& b) { return area(a) > area(b); });
        parts.resize(mostOpaqueParts);
    }
    return parts;
}

// findOpaqueParts, worked out once a picture (pictures never change). Main thread only, as the
// screen's views are.
std::vector<Rect> const& opaqueParts(std::shared_ptr<Image> const& image)
{
    struct Known {
        std::weak_ptr<Image> image;
        std::vector<Rect> parts;
    };
    static std::unordered_map<Image const*, Known> known;
    auto found = known.find(image.get());
    if (found != known.end() && found->second.image.lock() == image)
        return found->second.parts;
    // Pictures gone since are forgotten now and then.
    if (known.size() >= 256)
        std::erase_if(known, [](auto const& entry) { return entry.second.image.expired(); });
    auto& entry = known[image.get()];
    entry = { image, findOpaqueParts(*image) };
    return entry.parts;
}

// Where a view's own picture (its layer's contents: an image view's image, a bar's background)
// lies in its bounds, as its content mode places it: filling them (scaled, or scaled to fill,
// whose overflow is not counted), fitted inside them, or at its own size.
Rect pictureRectIn(View const& view, Image const& image)
{
    auto const bounds = view.bounds();
    auto const size = image.size();
    if (size.width <= 0 || size.height <= 0)
        return {};
    auto const at = [&](double x, double y) { return Rect(x, y, size.width, size.height); };
    double const left = bounds.minX(), top = bounds.minY();
    double const right = bounds.maxX() - size.width, bottom = bounds.maxY() - size.height;
    double const middleX = bounds.midX() - size.width / 2, middleY = bounds.midY() - size.height / 2;
    switch (view.contentMode()) {
    case ContentMode::ScaleToFill:
    case ContentMode::ScaleAspectFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit: {
        double const scale = std::min(bounds.width() / size.width, bounds.height() / size.height);
        double const width = size.width * scale, height = size.height * scale;
        return { bounds.midX() - width / 2, bounds.midY() - height / 2, width, height };
    }
    case ContentMode::Center:
        return at(middleX, middleY);
    case ContentMode::Top:
        return at(middleX, top);
    case ContentMode::Bottom:
        return at(middleX, bottom);
    case ContentMode::Left:
        return at(left, middleY);
    case ContentMode::Right:
        return at(right, middleY);
    case ContentMode::TopLeft:
        return at(left, top);
    case ContentMode::TopRight:
        return at(right, top);
    case ContentMode::BottomLeft:
        return at(left, bottom);
    case ContentMode::BottomRight:
        return at(right, bottom);
    }
    return bounds;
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
        // The keyboard's keys lie in front of the windows up to their level and take the touches
        // on them.
        auto const keys = Keyboard::shared().keysFrame();
        bool keysAdded = keys.isEmpty();
        for (auto const& window : windows) {
            if (!window || !isShown(*window))
                continue;
            if (!keysAdded && window->windowLevel() > Keyboard::level) {
                addPart(keys, ScreenPart::Keyboard);
                keysAdded = true;
            }
            // A person sees the screen after its layout pass, never views still waiting for it.
            window->layoutIfNeeded();
            add(*window, *window, nullptr, window.get(), window->bounds(), window->alpha());
        }
        if (!keysAdded)
            addPart(keys, ScreenPart::Keyboard);
        // The status bar lies in front of every window and takes the touches on it.
        if (auto const statusBar = Application::shared().statusBarFrame(); !statusBar.isEmpty())
            addPart(statusBar, ScreenPart::StatusBar);
        // The system's alerts lie in front of everything, the later in front; each covers what
        // lies behind its frame.
        for (auto const& alert : AlertView::visibleAlerts()) {
            m_alerts.emplace_back(alert.get(), m_nodes.size());
            addPart(alert->frameOnScreen(), ScreenPart::None);
            m_nodes.back().alert = alert.get();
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
            sight.by = share(listed(clipper(view, node)));
            return sight;
        }
        sight.visibleRect = node.visible;
        sight.partlyClippedBy = share(cutter(view, node));
        // Take off what opaque views in front cover, in the screen's coordinates.
        takeOffCovers(node.visible, node.frame, node.window->frame().origin, node.end, sight);
        return sight;
    }

    // What a person sees of a system alert up (`button` -1), or of one of its buttons: what the
    // alerts shown after it cover of it. An alert not up is not in a shown window.
    Visibility alertVisibility(AlertView const& alert, int button) const
    {
        Visibility sight;
        auto const found = std::find_if(m_alerts.begin(), m_alerts.end(), [&](auto const& entry) { return entry.first == &alert; });
        if (found == m_alerts.end())
            return sight;
        auto const frame = button < 0 ? alert.frameOnScreen() : alert.buttonFrame(button);
        if (frame.width() <= 0 || frame.height() <= 0) {
            sight.unseen = Unseen::ZeroSize;
            return sight;
        }
        sight.visibleRect = frame;
        takeOffCovers(frame, frame, {}, found->second + 1, sight);
        return sight;
    }

private:
    struct Node;

    // Takes off what the nodes from `from` on cover of `visible` (the part of a view inside its
    // window and the views that clip it, in its window's coordinates; `shift` is the window's
    // origin on the screen) and says in `sight` what is left: covered wholly (by the front-most
    // cover over its centre, else the front-most one), or seen, with the share of `whole` that
    // shows, its largest uncovered part and where a finger would go. Every cover in front is
    // looked at, also once nothing is left: the one a person sees there may lie in front of
    // those that already hid it all (an alert shown over another). A cover is named as the tree
    // lists it (a button, for the picture view it draws its background with).
    void takeOffCovers(Rect const& visible, Rect const& whole, Point shift, std::size_t from, Visibility& sight) const
    {
        auto share = [](View const* v) { return v ? base::sharedFrom(const_cast<View*>(v)) : nullptr; };
        sight.touchPoint = { visible.midX(), visible.midY() };
        auto const onScreen = visible.offsetBy(shift.x, shift.y);
        Point const centre { onScreen.midX(), onScreen.midY() };
        std::vector<Rect> left { onScreen };
        // The front-most cover over the centre, else the front-most one (the nodes of the status
        // bar and the keyboard have no view).
        Node const* overCentre = nullptr;
        Node const* last = nullptr;
        for (std::size_t index = from; index < m_nodes.size(); ++index) {
            auto const& front = m_nodes[index];
            if (front.covering.empty() || !front.screenVisible.intersects(onScreen))
                continue;
            bool cut = false;
            for (auto const& cover : front.covering) {
                if (!cover.intersects(onScreen))
                    continue;
                if (!left.empty()) {
                    std::vector<Rect> rest;
                    for (auto const& piece : left)
                        subtract(piece, cover, rest);
                    left = std::move(rest);
                }
                cut = true;
                if (cover.contains(centre))
                    overCentre = &front;
            }
            if (cut)
                last = &front;
        }
        auto const* cover = overCentre ? overCentre : last;
        auto const* coveringView = cover ? (cover->view ? cover->listedAs : cover->alert) : nullptr;
        if (cover)
            sight.part = cover->part;
        if (left.empty()) {
            sight.unseen = Unseen::Covered;
            sight.by = share(coveringView);
            return;
        }
        sight.unseen = Unseen::No;
        sight.partlyCoveredBy = share(coveringView);
        auto const area = [](Rect const& rect) { return rect.width() * rect.height(); };
        auto largest = *std::max_element(left.begin(), left.end(), [&](Rect const& a, Rect const& b) { return area(a) < area(b); });
        sight.largestUncovered = largest.offsetBy(-shift.x, -shift.y);
        double shown = 0;
        for (auto const& piece : left)
            shown += area(piece);
        sight.shownFraction = std::min(1.0, shown / area(whole));
        if (overCentre)
            sight.touchPoint = { sight.largestUncovered.midX(), sight.largestUncovered.midY() };
    }

    struct Node {
        View const* view = nullptr;
        Window const* window = nullptr;
        // A system alert up, in front of the windows (it has no view in them, nor a window).
        AlertView const* alert = nullptr;
        // The first view from this one outwards that is hidden or transparent.
        View const* hiddenBy = nullptr;
        // The view the tree lists for this one: itself, or the nearest view around it listed.
        View const* listedAs = nullptr;
        // The view's bounds in window coordinates; that part inside the window and the clipping views.
        // (A part of the screen, the status bar or the keyboard, has no view nor window.)
        Rect frame;
        Rect visible;
        // The visible part in screen coordinates, and what of it hides what is behind it (screen
        // coordinates): all of it, the opaque parts of its picture, or nothing.
        Rect screenVisible;
        std::vector<Rect> covering;
        ScreenPart part = ScreenPart::None;
        std::size_t end = 0;
    };

    // What of a shown view hides what lies behind it, in screen coordinates: the whole of what
    // shows of it (a bar, an opaque background colour), else the opaque parts of its own picture.
    static std::vector<Rect> covering(View const& view, Window const& window, Node const& node)
    {
        if (coversWhatIsBehind(view))
            return { node.screenVisible };
        auto const& picture = view.layer() ? view.layer()->contents() : nullptr;
        if (!picture)
            return {};
        auto const placed = pictureRectIn(view, *picture);
        std::vector<Rect> parts;
        for (auto const& share : opaqueParts(picture)) {
            Rect const inBounds { placed.x() + share.x() * placed.width(), placed.y() + share.y() * placed.height(), share.width() * placed.width(),
                share.height() * placed.height() };
            auto const part = view.convertRectToView(inBounds, &window).standardized().intersection(node.visible);
            if (part.width() >= sliver && part.height() >= sliver)
                parts.push_back(part.offsetBy(window.frame().x(), window.frame().y()));
        }
        return parts;
    }

    // A part of the screen the system draws in front of what came before it.
    void addPart(Rect const& frame, ScreenPart part)
    {
        Node node;
        node.visible = node.screenVisible = node.frame = frame;
        node.covering = { frame };
        node.part = part;
        node.end = m_nodes.size() + 1;
        m_nodes.push_back(node);
    }

    // `listedAs`: the view itself when the tree lists it, else the nearest view around it that
    // the tree lists (a button, for the picture views it draws its images with).
    void add(View const& view, Window const& window, View const* hiddenBy, View const* listedAs, Rect limit, double opacity)
    {
        if (!hiddenBy && !isShown(view))
            hiddenBy = &view;
        std::size_t const index = m_nodes.size();
        m_index[&view] = index;
        Node node;
        node.view = &view;
        node.window = &window;
        node.hiddenBy = hiddenBy;
        node.listedAs = listedAs;
        node.frame = view.convertRectToView(view.bounds(), &window).standardized();
        node.visible = node.frame.width() > 0 && node.frame.height() > 0 ? node.frame.intersection(limit) : Rect();
        node.screenVisible = node.visible.offsetBy(window.frame().x(), window.frame().y());
        // Only a view drawn at full opacity (its alpha and those around it) hides what is behind it.
        if (!hiddenBy && opacity >= 0.99 && !node.visible.isEmpty())
            node.covering = covering(view, window, node);
        m_nodes.push_back(std::move(node));
        Rect const inner = view.clipsToBounds() ? limit.intersection(node.frame) : limit;
        auto const listed = listedAs == &view ? view.subviewsForDump() : std::vector<std::shared_ptr<View>>();
        for (auto const& subview : view.subviews()) {
            bool const isListed = std::find(listed.begin(), listed.end(), subview) != listed.end();
            add(*subview, window, hiddenBy, isListed ? subview.get() : listedAs, inner, opacity * subview->alpha());
        }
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

    // The nearest clipping view around `view` that cuts off a part of it (its edge runs through
    // the view); null when none does.
    View const* cutter(View const& view, Node const& node) const
    {
        for (auto around = view.superview(); around; around = around->superview()) {
            auto const found = m_index.find(around.get());
            if (found == m_index.end())
                break;
            if (!around->clipsToBounds())
                continue;
            // A hundredth of a point past the edge is a rounding, not a cut.
            constexpr double rounding = 0.01;
            auto const& edge = m_nodes[found->second].frame;
            auto const& frame = node.frame;
            if (frame.minX() < edge.minX() - rounding || frame.minY() < edge.minY() - rounding || frame.maxX() > edge.maxX() + rounding
                || frame.maxY() > edge.maxY() + rounding)
                return listed(around.get());
        }
        return nullptr;
    }

    // The view the tree lists for `view`: itself, or the nearest one around it listed.
    View const* listed(View const* view) const
    {
        if (!view)
            return nullptr;
        auto const found = m_index.find(view);
        return found == m_index.end() ? view : m_nodes[found->second].listedAs;
    }

    std::vector<Node> m_nodes;
    std::unordered_map<View const*, std::size_t> m_index;
    // The system alerts up, back to front, and their nodes.
    std::vector<std::pair<AlertView const*, std::size_t>> m_alerts;
};

std::string partName(ScreenPart part)
{
    return part == ScreenPart::Keyboard ? "the keyboard" : "the status bar";
}

std::string tagText(View const& view)
{
    return view.tag() ? " #" + std::to_string(view.tag()) : std::string();
}

std::string nameOfClassAndTag(View const& view)
{
    return view.className() + tagText(view);
}

// A button's picture: its own, else (with no title either) its background's, when that is a
// picture file (not a colour drawn into an image).
std::shared_ptr<Image> buttonPicture(Button const& button)
{
    if (auto image = button.currentImage())
        return image;
    auto const title = button.currentTitle();
    auto background = button.currentBackgroundImage();
    if ((title && !title->empty()) || !background || background->resourceName().empty())
        return nullptr;
    return background;
}

// A colour as the tree gives it: "#RRGGBB", with its opacity when it isn't whole ("#444444 60%"),
// or "clear".
std::string colourText(Color const& colour)
{
    if (colour.alpha < 0.005)
        return "clear";
    char hex[8];
    std::snprintf(hex, sizeof(hex), "#%06X", static_cast<unsigned>(colour.rgbHex()));
    std::string text = hex;
    if (colour.alpha < 0.995)
        text += " " + std::to_string(static_cast<int>(std::lround(colour.alpha * 100))) + "%";
    return text;
}

// The colour a picture is of when it is a plain colour (no file, nothing drawn, a few pixels all
// alike: a button's background set as a colour); none otherwise.
std::optional<Color> plainColourOf(Image const& image)
{
    constexpr int mostPixels = 64 * 64;
    if (!image.resourceName().empty() || image.drawing() || image.pixelWidth() * image.pixelHeight() > mostPixels)
        return std::nullopt;
    auto const first = image.pixelAt(0, 0);
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixelAt(x, y) != first)
                return std::nullopt;
        }
    }
    auto const alpha = image.hasAlpha() ? first.a / 255.0 : 1.0;
    return Color::rgba(first.r / 255.0, first.g / 255.0, first.b / 255.0, alpha);
}

// How a control looks, as far as the screen set it: its background (a button's background picture
// of one colour, which lies over its background colour, else that colour) and a button's title
// colour, "bg #FEDA59 title #444444"; "" when the screen set neither.
std::string lookText(View const& view)
{
    if (!dynamic_cast<Control const*>(&view))
        return {};
    auto background = view.backgroundColor();
    std::optional<Color> title;
    if (auto const* button = dynamic_cast<Button const*>(&view)) {
        if (auto const picture = button->currentBackgroundImage()) {
            if (auto const colour = plainColourOf(*picture))
                background = colour;
        }
        title = button->currentTitleColor();
    }
    std::string look;
    if (background)
        look = "bg " + colourText(*background);
    if (title)
        look += (look.empty() ? "" : " ") + std::string("title ") + colourText(*title);
    return look;
}

// The words that are not empty, joined by spaces.
std::string joinWords(std::initializer_list<std::string> words)
{
    std::string line;
    for (auto const& word : words) {
        if (!word.empty())
            line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// What a line about a view shows of it, "" for a view that shows nothing (a plain container). On
// the screen (`tree` false) the line names the kind of view ("button", "field") and holds its tag
// where that kind's format puts it; in the tree, where the class and tag start the line, neither.
std::string describeKind(View& view, Survey const& survey, bool tree)
{
    auto const kind = [tree](std::string const& word) { return tree ? std::string() : word; };
    auto const tag = [tree](View const& shown) { return tree || !shown.tag() ? std::string() : "#" + std::to_string(shown.tag()); };
    auto const flag = [](bool on, char const* word) { return on ? std::string(word) : std::string(); };
    if (auto* window = dynamic_cast<Window*>(&view))
        return joinWords({ kind("window"), tag(*window) });
    if (auto* bar = dynamic_cast<NavigationBar*>(&view)) {
        auto item = bar->topItem();
        auto const& back = bar->backButton();
        bool const backShows = back && survey.visibility(*back).seen();
        return joinWords({ kind("navigation"), item ? quotedText(item->title()) : std::string(), backShows ? "back " + quotedText(back->currentTitle().value_or("")) : std::string() });
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        auto const title = button->currentTitle();
        auto const picture = pictureText(buttonPicture(*button));
        return joinWords({ kind("button"), title && !title->empty() ? quotedText(*title) : std::string(), picture.empty() ? picture : "[" + picture + "]",
            tag(view), flag(!button->isEnabled(), "(disabled)"), flag(button->isSelected(), "(selected)") });
    }
    if (auto* field = dynamic_cast<TextField*>(&view)) {
        return joinWords({ kind("field"), tag(view), quotedText(field->displayedText().value_or("")),
            field->placeholder().empty() ? std::string() : "placeholder " + quotedText(field->placeholder()), flag(field->isEditing(), "(editing)") });
    }
    if (auto* text = dynamic_cast<TextView*>(&view))
        return joinWords({ kind("text"), tag(view), quotedText(text->text()), flag(text->isEditing(), "(editing)") });
    if (auto* picker = dynamic_cast<Picker*>(&view)) {
        // The row each wheel shows.
        std::string rows;
        for (int component = 0; component < picker->numberOfComponents(); ++component) {
            int const row = picker->selectedRowInComponent(component);
            rows += (component ? " " : "") + (row < 0 ? std::string("-") : quotedText(picker->titleForRow(row, component)));
        }
        return joinWords({ kind("picker"), tag(view), rows });
    }
    if (auto* toggle = dynamic_cast<Switch*>(&view))
        return joinWords({ kind("switch"), tag(view), toggle->isOn() ? "on" : "off" });

    if (auto* web = dynamic_cast<WebView*>(&view)) {
        // The address of the page shown, after its redirects; while a page loads, the one asked for.
        auto url = web->isLoading() ? nullptr : web->documentUrl();
        if (auto request = web->request(); !url && request)
            url = request->url;
        auto title = web->pageEngine() ? web->pageEngine()->documentTitle() : std::string();
        return joinWords({ kind("web"), tag(view), url ? url->absoluteString() : std::string("(blank)"), title.empty() ? title : quotedText(title) });
    }
    if (dynamic_cast<Label*>(&view)) {
        auto text = view.displayedText();
        if (!text || text->empty())
            return {};
        auto* marked = dynamic_cast<MarkupLabel*>(&view);
        bool const markup = marked && s_options.markup && marked->markup() != *text;
        return joinWords({ quotedText(*text), tag(view), markup ? "markup " + quotedText(marked->markup()) : std::string() });
    }
    if (auto text = view.displayedText(); text && !text->empty())
        return joinWords({ kind(view.className()), quotedText(*text), tag(view) });
    if (auto picture = pictureText(view.displayedImage()); !picture.empty())
        return joinWords({ kind("picture"), picture, tag(view) });
    return {};
}

// How far a view is turned from upright, as a person sees it ("turned 90° anticlockwise");
// "" when it is upright (to the nearest degree).
std::string turnText(View const& view)
{
    auto const transform = view.transform();
    // Positive angles turn clockwise on the screen, whose y axis points down.
    auto const degrees = static_cast<int>(std::lround(std::atan2(transform.b, transform.a) * 180 / std::numbers::pi));
    if (degrees == 0)
        return {};
    return "turned " + std::to_string(std::abs(degrees)) + "° " + (degrees > 0 ? "clockwise" : "anticlockwise");
}

// The picture a plain view draws as its background (a tab bar's), by which it goes; null: none
// (a button goes by its own pictures).
std::shared_ptr<Image> backgroundPicture(View const& view)
{
    if (dynamic_cast<Button const*>(&view) || view.displayedImage() || !view.layer())
        return nullptr;
    return view.layer()->contents();
}

// The line of describeKind, with the view's turn ("(turned 90° clockwise)").
std::string describeOne(View& view, Survey const& survey, bool tree)
{
    auto line = describeKind(view, survey, tree);
    auto const turn = line.empty() ? std::string() : turnText(view);
    return turn.empty() ? line : line + " (" + turn + ")";
}

// How much of a seen view shows, when not all of it: " (partly seen: 2% of it shows, the largest
// part left uncovered 60x1; covered by View #9)". The share counts every piece that shows; the
// rectangle is the largest one piece of it, where a finger would go (a small dot over a tab
// leaves 99% of it seen but no one rectangle near its size).
std::string partText(Visibility const& sight)
{
    if (!sight.seen() || sight.shownFraction >= 0.995)
        return {};
    auto const largest = sight.largestUncovered.size;
    double const percent = sight.shownFraction * 100;
    std::string line = " (partly seen: " + (percent < 1 ? std::string("under 1") : std::to_string(static_cast<int>(std::round(percent))))
        + "% of it shows, the largest part left uncovered " + pointsText(largest.width) + "x" + pointsText(largest.height);
    if (sight.partlyClippedBy)
        line += "; outside the clipping " + nameOfView(*sight.partlyClippedBy);
    if (sight.partlyCoveredBy)
        line += "; covered by " + nameOfView(*sight.partlyCoveredBy);
    else if (sight.part != ScreenPart::None)
        line += "; covered by " + partName(sight.part);
    return line + ")";
}

std::size_t countInside(View& view)
{
    std::size_t count = 0;
    for (auto const& subview : view.subviewsForDump())
        count += 1 + countInside(*subview);
    return count;
}

// The tree's lines for `view` and what lies inside it, in drawing order.
void describeTreeOf(View& view, int depth, Survey const& survey, std::string& out)
{
    auto const sight = survey.visibility(view);
    out.append(2 * depth, ' ');
    out += nameOfClassAndTag(view);
    auto const shows = describeOne(view, survey, true);
    if (!shows.empty())
        out += " " + shows;
    // Named by it, as a cover too.
    else if (auto const background = backgroundPicture(view); background && !background->resourceName().empty())
        out += " " + background->resourceName();
    if (auto const look = lookText(view); !look.empty())
        out += " " + look;
    if (auto const* window = dynamic_cast<Window*>(&view)) {
        out += " at " + rectText(window->frame());
        if (window->isKeyWindow())
            out += " (key)";
    } else {
        out += " at " + rectText(frameInWindow(view));
    }
    if (!sight.seen())
        out += " (unseen: " + sight.reason() + ")";
    // How much shows of what shows something or takes touches (not of plain containers).
    if (!shows.empty() || dynamic_cast<Control*>(&view) || !view.gestureRecognizers().empty())
        out += partText(sight);
    // A hidden view hides what it holds: counted, not listed.
    if ((sight.unseen == Unseen::Hidden || sight.unseen == Unseen::Transparent) && sight.by.get() == &view) {
        if (auto inside = countInside(view))
            out += ", " + std::to_string(inside) + (inside == 1 ? " view inside" : " views inside");
        out += '\n';
        return;
    }
    out += '\n';
    for (auto const& subview : view.subviewsForDump())
        describeTreeOf(*subview, depth + 1, survey, out);
}

// A piece of the screen's text at one depth: a view's line, with what lies inside the view
// (indented under it), or a group: what a view that shows nothing itself holds (a cell, a tile, a
// container), read together. `box` is where it shows, in window coordinates: the seen part of
// the view and of what it holds.
struct ScreenPiece {
    std::string line;
    Rect box;
    std::vector<ScreenPiece> inner;
};

// Views whose vertical extents overlap by less than this are on lines of their own (rows laid
// edge to edge, a hair apart by rounding); as much across, in columns of their own.
constexpr double lineTolerance = 1;
// A view lies on another (a mark on a picture, a label on a banner) when at least this share of
// it lies within the other, which is larger.
constexpr double lyingOnShare = 0.5;

double areaOf(Rect const& rect)
{
    return rect.width() * rect.height();
}

// Whether `piece` lies on `under`: at least the share of it within the other, which is larger
// (or as large and listed before it) and starts no lower (a page's title above the top of the
// picture behind the page is read before it).
bool liesOn(ScreenPiece const& piece, ScreenPiece const& under, bool underFirst)
{
    double const area = areaOf(piece.box), underArea = areaOf(under.box);
    bool const larger = underArea > area || (underArea == area && underFirst);
    return larger && under.box.minY() < piece.box.minY() + lineTolerance && areaOf(piece.box.intersection(under.box)) >= lyingOnShare * area;
}

// The pieces of `view` for the depth of the view around it: its line, else the pieces of what it
// holds, as a group when they are more than one.
void gatherPieces(View& view, Survey const& survey, std::vector<ScreenPiece>& out)
{
    auto const sight = survey.visibility(view);
    if (sight.unseen == Unseen::Hidden || sight.unseen == Unseen::Transparent)
        return;
    std::vector<ScreenPiece> inner;
    auto* bar = dynamic_cast<NavigationBar*>(&view);
    for (auto const& subview : view.subviewsForDump()) {
        // The bar's line already holds its title and back button.
        if (bar && (subview == bar->backButton() || (dynamic_cast<Label*>(subview.get()) && bar->topItem() && subview->displayedText() == bar->topItem()->title())))
            continue;
        gatherPieces(*subview, survey, inner);
    }
    ScreenPiece piece;
    if (auto line = describeOne(view, survey, false); !line.empty() && sight.seen()) {
        piece.line = std::move(line);
        piece.box = sight.visibleRect;
    } else if (inner.size() <= 1) {
        std::move(inner.begin(), inner.end(), std::back_inserter(out));
        return;
    }
    for (auto const& held : inner)
        piece.box = piece.box.united(held.box);
    piece.inner = std::move(inner);
    out.push_back(std::move(piece));
}

// Splits `pieces` (sorted along the axis) where one starts no more than the tolerance before all
// those ahead of it end: the bands of pieces that overlap along it.
template<class Start, class End>
std::vector<std::vector<ScreenPiece const*>> bandsOf(std::vector<ScreenPiece const*> pieces, Start start, End end)
{
    std::stable_sort(pieces.begin(), pieces.end(), [&](auto a, auto b) { return start(a->box) < start(b->box); });
    std::vector<std::vector<ScreenPiece const*>> bands;
    double reach = 0;
    for (auto const* piece : pieces) {
        if (bands.empty() || start(piece->box) > reach - lineTolerance) {
            bands.emplace_back();
            reach = end(piece->box);
        }
        bands.back().push_back(piece);
        reach = std::max(reach, end(piece->box));
    }
    return bands;
}

// `pieces` in reading order, onto `out`: cut into lines top to bottom where none straddles the
// cut, a line into columns left to right, and each of those again (a row's picture, then the
// column of texts beside it, line by line). Pieces that overlap both ways so that neither cut
// parts them are read in lines of those that overlap by half their height, each line left to right.
void readCut(std::vector<ScreenPiece const*> const& pieces, std::vector<ScreenPiece const*>& out)
{
    if (pieces.size() <= 1) {
        out.insert(out.end(), pieces.begin(), pieces.end());
        return;
    }
    auto const top = [](Rect const& box) { return box.minY(); };
    auto const bottom = [](Rect const& box) { return box.maxY(); };
    auto const left = [](Rect const& box) { return box.minX(); };
    auto const right = [](Rect const& box) { return box.maxX(); };
    // Columns are looked for only where no line cuts across.
    auto bands = bandsOf(pieces, top, bottom);
    if (bands.size() <= 1)
        bands = bandsOf(pieces, left, right);
    if (bands.size() > 1) {
        for (auto const& band : bands)
            readCut(band, out);
        return;
    }
    auto sorted = pieces;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a->box.minY() < b->box.minY(); });
    std::vector<std::vector<ScreenPiece const*>> lines;
    double lineTop = 0, lineBottom = 0;
    for (auto const* piece : sorted) {
        auto const& box = piece->box;
        double const overlap = std::min(lineBottom, box.maxY()) - std::max(lineTop, box.minY());
        if (lines.empty() || overlap < std::min(lineBottom - lineTop, box.height()) / 2) {
            lines.emplace_back();
            lineTop = box.minY();
            lineBottom = box.maxY();
        }
        lines.back().push_back(piece);
        lineBottom = std::max(lineBottom, box.maxY());
    }
    if (lines.size() > 1) {
        for (auto const& line : lines)
            readCut(line, out);
        return;
    }
    std::stable_sort(sorted.begin(), sorted.end(), [](auto a, auto b) {
        return a->box.minX() != b->box.minX() ? a->box.minX() < b->box.minX() : a->box.minY() < b->box.minY();
    });
    out.insert(out.end(), sorted.begin(), sorted.end());
}

// The pieces of one depth (in drawing order) in reading order. A piece lying on another (a shop's
// mark on a deal's picture, everything on a page-wide background picture) is read right after the
// smallest one it lies on, with the others lying on that one, or right before it when that one is
// in front of it; the rest are read by readCut.
std::vector<ScreenPiece const*> readingOrder(std::vector<ScreenPiece> const& pieces)
{
    std::vector<std::vector<ScreenPiece const*>> lyingOn(pieces.size() + 1);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        std::size_t holder = pieces.size();
        for (std::size_t other = 0; other < pieces.size(); ++other) {
            if (other == index || !liesOn(pieces[index], pieces[other], other < index))
                continue;
            if (holder == pieces.size() || areaOf(pieces[other].box) < areaOf(pieces[holder].box))
                holder = other;
        }
        lyingOn[holder].push_back(&pieces[index]);
    }
    std::vector<ScreenPiece const*> order;
    auto const read = [&](auto const& self, std::vector<ScreenPiece const*> const& set) -> void {
        std::vector<ScreenPiece const*> cut;
        readCut(set, cut);
        for (auto const* piece : cut) {
            // What lies on it, drawn in front of it, is read after it; a larger piece drawn in
            // front of what lies within it (a tile's clear button over its picture and texts)
            // is read after those.
            std::vector<ScreenPiece const*> behind, front;
            for (auto const* held : lyingOn[static_cast<std::size_t>(piece - pieces.data())])
                (held < piece ? behind : front).push_back(held);
            self(self, behind);
            order.push_back(piece);
            self(self, front);
        }
    };
    read(read, lyingOn.back());
    return order;
}

void writePieces(std::vector<ScreenPiece> const& pieces, int depth, std::string& out)
{
    for (auto const* piece : readingOrder(pieces)) {
        if (piece->line.empty()) {
            writePieces(piece->inner, depth, out);
            continue;
        }
        out.append(2 * static_cast<std::size_t>(depth), ' ');
        out += piece->line;
        out += '\n';
        writePieces(piece->inner, depth + 1, out);
    }
}

// The screen's lines for `view` and what lies inside it, in reading order.
void describeTree(View& view, int depth, Survey const& survey, std::string& out)
{
    std::vector<ScreenPiece> pieces;
    gatherPieces(view, survey, pieces);
    writePieces(pieces, depth, out);
}

// An alert's title and message as a person reads them: "alert \"TITLE\" \"MESSAGE\"".
std::string alertHead(AlertView const& alert)
{
    std::string line = "alert " + quotedText(alert.title());
    if (!alert.message().empty())
        line += " " + quotedText(alert.message());
    return line;
}

// A system alert's lines. On the screen: the alert as a person reads it, with the buttons that
// show (an alert behind another shows what the front one leaves of it; one wholly behind it, no
// line). In the tree: the alert and a line for each button, each with its frame on the screen, for
// a finger aimed at them, and what an alert in front covers of it.
std::string describeAlert(AlertView const& alert, Survey const& survey, ScreenTextMode mode)
{
    auto const sight = survey.alertVisibility(alert, -1);
    if (mode != ScreenTextMode::Tree) {
        if (!sight.seen())
            return {};
        if (sight.shownFraction >= 0.995)
            return alertText(alert) + tagText(alert) + '\n';
        std::string line = alertHead(alert);
        std::string buttons;
        for (int index = 0; index < alert.numberOfButtons(); ++index) {
            if (survey.alertVisibility(alert, index).seen())
                buttons += " " + quotedText(alert.buttonTitles()[static_cast<std::size_t>(index)]);
        }
        if (!buttons.empty())
            line += " buttons" + buttons;
        auto const front = sight.partlyCoveredBy ? " (partly behind " + nameOfView(*sight.partlyCoveredBy) + ")" : std::string();
        return line + tagText(alert) + front + '\n';
    }
    auto const seenText = [](Visibility const& shown) { return shown.seen() ? partText(shown) : " (unseen: " + shown.reason() + ")"; };
    std::string out = alertText(alert) + tagText(alert) + " at " + rectText(alert.frameOnScreen()) + seenText(sight) + '\n';
    for (int index = 0; index < alert.numberOfButtons(); ++index) {
        out += "  button " + quotedText(alert.buttonTitles()[static_cast<std::size_t>(index)]) + " at " + rectText(alert.buttonFrame(index))
            + seenText(survey.alertVisibility(alert, index)) + '\n';
    }
    return out;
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
        return "covered by " + (by ? name : partName(part));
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
    // A system alert by what it says, as the screen gives it.
    if (auto const* alert = dynamic_cast<AlertView const*>(&view))
        return alertText(*alert) + tagText(view);
    auto name = nameOfClassAndTag(view);
    if (auto text = view.displayedText(); text && !text->empty())
        return name + " " + quotedText(*text);
    auto const* button = dynamic_cast<Button const*>(&view);
    auto picture = button ? buttonPicture(*button) : view.displayedImage();
    if (!picture)
        picture = backgroundPicture(view);
    if (picture && !picture->resourceName().empty())
        name += " " + picture->resourceName();
    return name;
}

std::string pointsText(double value)
{
    // Adding 0 turns a rounded -0 into 0.
    return base::formatDouble(std::round(value * 10) / 10 + 0.0);
}

std::string pointText(Point point)
{
    return "(" + pointsText(point.x) + "," + pointsText(point.y) + ")";
}

std::string rectText(Rect const& rect)
{
    return pointsText(rect.x()) + "," + pointsText(rect.y()) + " " + pointsText(rect.width()) + "x" + pointsText(rect.height());
}

Rect frameInWindow(View const& view)
{
    auto window = view.window();
    return window ? view.convertRectToView(view.bounds(), window.get()).standardized() : view.frame();
}

std::string describeView(View& root, ScreenTextMode mode)
{
    std::string out;
    Survey const survey;
    if (mode == ScreenTextMode::Tree)
        describeTreeOf(root, 0, survey, out);
    else
        describeTree(root, 0, survey, out);
    return out;
}

std::string describeScreen(ScreenTextMode mode)
{
    return describeScreen(ScreenTextOptions { .mode = mode });
}

std::string alertText(AlertView const& alert)
{
    std::string line = alertHead(alert) + " buttons";
    for (auto const& title : alert.buttonTitles())
        line += " " + quotedText(title);
    return line;
}

std::string describeScreen(ScreenTextOptions const& options)
{
    s_options = options;
    auto const mode = options.mode;
    std::string out;
    Survey const survey;
    auto windows = frontFirstWindows();
    // The keyboard, while up, among the windows where it lies: in front of those up to its level.
    auto const keys = Keyboard::shared().keysFrame();
    bool keysTold = keys.isEmpty();
    auto const tellKeys = [&] {
        out += mode == ScreenTextMode::Tree ? "keyboard at " + rectText(keys) + '\n' : std::string("keyboard\n");
        keysTold = true;
    };
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!keysTold && (*it)->windowLevel() > Keyboard::level)
            tellKeys();
        if (mode == ScreenTextMode::Tree)
            describeTreeOf(**it, 0, survey, out);
        else
            describeTree(**it, 0, survey, out);
    }
    if (!keysTold)
        tellKeys();
    for (auto const& alert : AlertView::visibleAlerts())
        out += describeAlert(*alert, survey, mode);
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

bool isNamed(View& view, std::string const& text)
{
    auto const names = namesOf(view);
    return std::find(names.begin(), names.end(), text) != names.end();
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
