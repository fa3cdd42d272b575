/*
 * Tests build scenes, nibs and segues through the shared StoryboardRegistry and NibRegistry. SetUp
 * registers a storyboard named Personal, which has a navigation scene as its initial scene, a
 * coded sign-in scene, a stub scene and a scene naming an unregistered class. SetUp also redirects
 * the base log sink into logged, and TearDown restores it, so tests can look for the registry's
 * log lines. SignInScreen writes each lifecycle call into seen, and its outlets are weak, so the
 * tests check when outlets appear and how long they live.
 */
#include "platform/base/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Segue.h"
#include "platform/ui/StoryboardRegistry.h"
#include "tests/support/TestFixture.h"

#include <algorithm>

namespace {

using namespace ui;

// A scene with outlets held weakly, as the views own them.
class SignInScreen : public ViewController {
    BASE_CLASS(SignInScreen)
public:
    std::weak_ptr<Label> titleLabel;
    std::weak_ptr<Button> submitButton;
    // Lifecycle calls in order, which lets tests check that the outlets are set before viewDidLoad
    // runs.
    std::vector<std::string> seen;
    int submits = 0;

    void initWithCoder(SceneCoder const& coder) override
    {
        ViewController::initWithCoder(coder);
        seen.push_back("initWithCoder");
    }
    void awakeFromNib() override { seen.push_back("awakeFromNib"); }
    // Locking titleLabel shows whether the builder has already connected the outlets when this
    // runs.
    void viewDidLoad() override { seen.push_back(titleLabel.lock() ? "viewDidLoad with outlets" : "viewDidLoad"); }
    void prepareForSegue(Segue& segue, std::shared_ptr<base::Object> const&) override { seen.push_back("prepare " + segue.identifier()); }
    void submit() { ++submits; }
};

// The scene's view: a title label and a button wired to the screen.
std::shared_ptr<View> buildSignIn(SignInScreen& screen)
{
    // Builds the scene's view tree and connects its outlets. The root owns the label and button
    // through addSubview, while the screen only holds weak pointers to them, so the outlets expire
    // when the root does. The button's TouchUpInside calls submit on this screen.
    auto root = View::create({ 0, 0, 320, 480 });
    auto label = Label::create({ 20, 20, 280, 30 });
    label->setText("登录");
    auto button = Button::create(ButtonType::Custom, { 20, 80, 280, 44 });
    button->addTarget(base::sharedFrom(&screen), &SignInScreen::submit, ControlEvent::TouchUpInside);
    root->addSubview(label);
    root->addSubview(button);
    screen.titleLabel = label;
    screen.submitButton = button;
    return root;
}

class StoryboardTest : public testing_support::MirelleTest {
protected:
    std::vector<std::string> logged;
    base::LogSink previousSink;
    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        // The sink captures this, so TearDown must put the previous sink back before the fixture
        // is destroyed.
        previousSink = base::setLogSink([this](std::string_view line) { logged.emplace_back(line); });
        auto& boards = StoryboardRegistry::shared();
        // The second argument names the initial scene that instantiateInitial builds.
        boards.registerStoryboard("Personal", "PersonalNavigation");
        // A navigation scene whose root is the SignInScreen scene, as the initial-scene test
        // checks.
        boards.registerScene("Personal", "PersonalNavigation", StoryboardRegistry::navigationScene("SignInScreen"));
        boards.registerScene("Personal", "SignInScreen", StoryboardRegistry::scene<SignInScreen>(buildSignIn));
        // A stub scene gives a controller whose className is the scene's own name.
        boards.registerScene("Personal", "OrderListScreen", StoryboardRegistry::stubScene());
        // This names a class that is never registered, so instantiating the scene gives null and a
        // log line.
        boards.registerScene("Personal", "CouponsScreen", StoryboardRegistry::classScene("CouponsScreenNobodyRegistered"));
    }
    void TearDown() override
    {
        base::setLogSink(previousSink);
        testing_support::MirelleTest::TearDown();
    }
};

TEST_F(StoryboardTest, SceneIsBuiltThroughTheStoryboardPathWithItsOutlets)
{
    auto controller = StoryboardRegistry::shared().instantiate("Personal", "SignInScreen");
    auto screen = std::dynamic_pointer_cast<SignInScreen>(controller);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->createdFromStoryboard());
    EXPECT_EQ(screen->sceneCoder()->storyboardName, "Personal");
    // Instantiating a scene does not load its view, so the outlets are still empty until view() is
    // called below.
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_FALSE(screen->titleLabel.lock());

    auto view = screen->view();
    // Asking for the view runs the whole chain: coder init, awakeFromNib, then viewDidLoad with
    // the outlets already present.
    EXPECT_EQ(screen->seen, (std::vector<std::string> { "initWithCoder", "awakeFromNib", "viewDidLoad with outlets" }));
    EXPECT_EQ(screen->titleLabel.lock()->text(), "登录");
    EXPECT_TRUE(screen->submitButton.lock()->isDescendantOf(view.get()));
    screen->submitButton.lock()->tap();
    EXPECT_EQ(screen->submits, 1);

    // The outlets live as long as the view does.
    screen->setView(nullptr);
    view.reset();
    EXPECT_FALSE(screen->titleLabel.lock());
}

TEST_F(StoryboardTest, InitialSceneWrapsItsRootAndStubsStandIn)
{
    auto navigation = std::dynamic_pointer_cast<NavigationController>(StoryboardRegistry::shared().instantiateInitial("Personal"));
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->createdFromStoryboard());
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(navigation->topViewController()->className(), "SignInScreen");

    auto stub = StoryboardRegistry::shared().instantiate("Personal", "OrderListScreen");
    ASSERT_TRUE(stub);
    EXPECT_EQ(stub->className(), "OrderListScreen");
    EXPECT_TRUE(stub->createdFromStoryboard());
}

TEST_F(StoryboardTest, UnknownNamesGiveNullAndALogLine)
{
    struct Case {
        char const* storyboard;
        char const* scene;
        char const* logLine;
    } const cases[] = {
        { "Personal", "NoSuchScreen", "StoryboardRegistry: storyboard Personal has no scene NoSuchScreen" },
        { "Missing", "SignInScreen", "StoryboardRegistry: no storyboard named Missing" },
        // A scene whose class nobody registered doesn't open as some stand-in page.
        { "Personal", "CouponsScreen",
            "StoryboardRegistry: scene CouponsScreen of Personal names the class CouponsScreenNobodyRegistered, which is not a registered view "
            "controller" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.scene);
        logged.clear();
        EXPECT_EQ(StoryboardRegistry::shared().instantiate(c.storyboard, c.scene), nullptr);
        // The line is searched for among all captured lines, so other log output may come with it.
        EXPECT_NE(std::find(logged.begin(), logged.end(), c.logLine), logged.end()) << testing::PrintToString(logged);
    }
    EXPECT_EQ(StoryboardRegistry::shared().instantiateInitial("Missing"), nullptr);
    // instantiations() records every attempt. The last one, the missing initial scene, is marked
    // as not found.
    EXPECT_FALSE(StoryboardRegistry::shared().instantiations().back().found);
}

TEST_F(StoryboardTest, NibsBuildTopLevelObjectsForTheirOwner)
{
    auto& nibs = NibRegistry::shared();
    struct Tile : View {
        bool awoke = false;
        void awakeFromNib() override { awoke = true; }
    };
    // The builder gets the owner and returns the nib's top-level objects in order. load calls
    // awakeFromNib on them, which sets Tile's flag.
    nibs.registerNib("DealCell", [](std::shared_ptr<base::Object> const&) {
        return NibRegistry::Objects { View::make<Tile>(), View::make<Label>() };
    });
    EXPECT_TRUE(nibs.exists("DealCell"));
    EXPECT_FALSE(nibs.exists("OtherCell"));

    auto owner = ViewController::create();
    auto objects = nibs.load("DealCell", owner);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_TRUE(NibRegistry::first<Tile>(objects)->awoke);
    // last<View> matches the Label at index 1, because a Label is also a View.
    EXPECT_EQ(NibRegistry::last<View>(objects), objects[1]);
    EXPECT_TRUE(nibs.load("OtherCell").empty());
    // The failed load of OtherCell is not recorded, so only DealCell shows up in loads().
    ASSERT_EQ(nibs.loads().size(), 1u);
    EXPECT_EQ(nibs.loads()[0].name, "DealCell");
}

TEST_F(StoryboardTest, SeguePreparesThenPushesOnTheSourcesNavigationController)
{
    auto navigation = std::dynamic_pointer_cast<NavigationController>(StoryboardRegistry::shared().instantiateInitial("Personal"));
    // static_pointer_cast depends on the top controller being the SignInScreen, as the
    // initial-scene test checks.
    auto source = std::static_pointer_cast<SignInScreen>(navigation->topViewController());
    auto destination = StoryboardRegistry::shared().instantiate("Personal", "OrderListScreen");
    // performSegue first calls the source's prepareForSegue with the identifier, then pushes the
    // destination on the navigation controller that holds the source.
    source->performSegue(Segue::create("showOrders", source, destination));
    EXPECT_EQ(source->seen.back(), "prepare showOrders");
    EXPECT_EQ(navigation->topViewController(), destination);
}

} // namespace
