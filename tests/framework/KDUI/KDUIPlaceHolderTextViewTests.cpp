/*
 * Tests two views from the KDUI framework, each placed in a fixture window that is made key and
 * visible before the test runs. The placeholder text view tests look up its hint label both
 * through placeHolderLabel() and through a fixed tag. They check the label shows at full alpha
 * while the view's own text is empty and at alpha 0 once text is typed or set, for views built in
 * code and from a nib. They also check the label is made only at a draw after a placeholder is
 * set. The rating view test loads two plain images into the URL cache and checks that the
 * foreground stars are clipped to a width that follows the rating.
 */
#include "framework/KDUI/KDUIPlaceHolderTextView.h"

#include "framework/Core/KDURLCache.h"
#include "framework/KDUI/RatingView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

namespace {

using kd::KDUIPlaceHolderTextView;

class PlaceHolderTextViewTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<ui::Window> window = ui::Window::create({ 0, 0, 320, 568 });

    // The base setup runs first; the window is then made visible so that views added by makeView
    // have a live window for becoming first responder and typing.
    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        window->makeKeyAndVisible();
    }

    // Both construction paths use the same 200x100 frame, and the view is added to the window so
    // it can take focus.
    std::shared_ptr<KDUIPlaceHolderTextView> makeView(bool fromNib = false)
    {
        auto view = fromNib ? KDUIPlaceHolderTextView::fromNib({ 0, 0, 200, 100 }) : KDUIPlaceHolderTextView::create({ 0, 0, 200, 100 });
        window->addSubview(view);
        return view;
    }

    // Reads the label by tag rather than through the accessor, so the tests also check the label
    // was given that tag; the label must already exist.
    static double hintAlpha(KDUIPlaceHolderTextView& view) { return view.viewWithTag(KDUIPlaceHolderTextView::placeHolderLabelTag)->alpha(); }
};

TEST_F(PlaceHolderTextViewTest, HintShowsWhileEmptyAndHidesWhileTyping)
{
    // Every check runs once for a view built in code and once for one built from a nib;
    // SCOPED_TRACE names the failing path.
    for (bool fromNib : { false, true }) {
        SCOPED_TRACE(fromNib ? "from nib" : "in code");
        auto view = makeView(fromNib);
        view->setPlaceholder("说点什么");
        view->displayIfNeeded();
        auto label = view->placeHolderLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), "说点什么");
        EXPECT_EQ(label->textColor(), ui::Color::lightGray());
        EXPECT_EQ(label->frame().origin, (ui::Point { 8, 8 }));
        // The label must be the first subview, so it lies behind anything added later.
        EXPECT_EQ(view->subviews().front(), label);
        EXPECT_EQ(hintAlpha(*view), 1);

        ASSERT_TRUE(view->becomeFirstResponder());
        ASSERT_TRUE(view->type("h"));
        EXPECT_EQ(hintAlpha(*view), 0);
        // Replacing range {0, 1} with nothing deletes the one typed character, leaving the text
        // empty again.
        ASSERT_TRUE(view->replace({ 0, 1 }, ""));
        EXPECT_EQ(hintAlpha(*view), 1);

        // Setting text directly has to update the hint the same way typing does.
        view->setText("code");
        EXPECT_EQ(hintAlpha(*view), 0);
        view->setText("");
        EXPECT_EQ(hintAlpha(*view), 1);

        // Another text view's edit is judged by this view's own text.
        auto other = ui::TextView::create({ 0, 200, 200, 100 });
        window->addSubview(other);
        view->setText("kept");
        ASSERT_TRUE(other->becomeFirstResponder());
        ASSERT_TRUE(other->type("x"));
        EXPECT_EQ(hintAlpha(*view), 0);
        // Both views are removed so the second pass of the loop starts with only the new view in
        // the window.
        view->removeFromSuperview();
        other->removeFromSuperview();
    }
}

TEST_F(PlaceHolderTextViewTest, HintWaitsForADrawWithAPlaceholder)
{
    // No placeholder is set, so neither the draw nor the typing below may create a label.
    auto view = makeView();
    view->displayIfNeeded();
    ASSERT_TRUE(view->becomeFirstResponder());
    ASSERT_TRUE(view->type("a"));
    EXPECT_FALSE(view->placeHolderLabel());
    EXPECT_FALSE(view->viewWithTag(KDUIPlaceHolderTextView::placeHolderLabelTag));

    ASSERT_TRUE(view->replace({ 0, 1 }, ""));
    view->setPlaceholder("hint");
    view->setPlaceholderColor(ui::Color::redColor());
    EXPECT_FALSE(view->placeHolderLabel());
    // Setting a placeholder and colour is not enough; the view must be marked and drawn again
    // before a label exists.
    view->setNeedsDisplay();
    view->displayIfNeeded();
    ASSERT_TRUE(view->placeHolderLabel());
    EXPECT_EQ(view->placeHolderLabel()->textColor(), ui::Color::redColor());
    EXPECT_EQ(hintAlpha(*view), 1);

    // A later placeholder reaches the label at the next draw; the colour stays.
    view->setPlaceholder("other");
    view->setPlaceholderColor(ui::Color::blueColor());
    EXPECT_EQ(view->placeHolderLabel()->text(), "hint");
    view->setNeedsDisplay();
    view->displayIfNeeded();
    EXPECT_EQ(view->placeHolderLabel()->text(), "other");
    EXPECT_EQ(view->placeHolderLabel()->textColor(), ui::Color::redColor());
}

using RatingViewTest = testing_support::MirelleTest;

// The rating view finds its star images under the bundle addresses stored in the shared cache
// here; both are 100x20.
TEST_F(RatingViewTest, FullStarsAreCutAtTheRating)
{
    auto cache = kd::KDURLCache::sharedCache();
    cache->storeImage(ui::Image::withColor(ui::Color::lightGray(), { 100, 20 }), "bundle://StarsBackground.png");
    cache->storeImage(ui::Image::withColor(ui::Color::redColor(), { 100, 20 }), "bundle://StarsForeground.png");

    auto view = kd::RatingView::create({ 0, 0, 120, 20 });
    auto foreground = view->foregroundImageView();
    // The background comes first so the foreground stars are drawn on top of it.
    EXPECT_EQ(view->subviews(), (std::vector<std::shared_ptr<ui::View>> { view->backgroundImageView(), foreground }));
    EXPECT_TRUE(foreground->clipsToBounds());
    // Left-aligned content with clipping means a narrower frame cuts the star image from the right
    // instead of scaling it.
    EXPECT_EQ(foreground->contentMode(), ui::ContentMode::Left);
    EXPECT_EQ(foreground->frame(), ui::Rect(0, 0, 100, 20));

    struct Case {
        float rating;
        double width;
    };
    // The cases give 20 points per unit of rating: 2.5 gives 50 and 5 gives 100; 6 gives 120,
    // wider than the 100-point image, so the width is not capped at 5.
    for (auto c : { Case { 2.5f, 50 }, Case { 0, 0 }, Case { 5, 100 }, Case { 6, 120 } }) {
        view->setRating(c.rating);
        EXPECT_EQ(view->rating(), c.rating);
        EXPECT_EQ(foreground->frame(), ui::Rect(0, 0, c.width, 20)) << c.rating;
    }
}

} // namespace
