/*
 * Tests type into a TextField and a TextView inside a key window. Both use a PhoneNumberRule
 * delegate that logs every question and vetoes some edits, and the tests read the default
 * NotificationCenter's post log to count the notifications sent. The text-field tests cover
 * per-character typing, replacing ranges, clearing, return, and how focus shows, moves and hides
 * the shared keyboard and its accessory. The last tests check which keys each keyboard type has,
 * including the secure keyboard.
 */
#include "platform/base/Clock.h"
#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/PlatformNotifications.h"
#include "platform/base/Text.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "tests/support/TestFixture.h"

#include <sstream>

namespace {

using namespace ui;

// Takes at most `limit` UTF-16 units and no spaces, and logs what it is asked.
class PhoneNumberRule : public base::Object
    , public TextFieldDelegate
    , public TextViewDelegate {
public:
    // The largest text length allowed, counted in UTF-16 units.
    std::size_t limit = 4;
    bool allowBegin = true;
    bool allowReturn = true;
    std::vector<std::string> log;

    bool textFieldShouldBeginEditing(TextField&) override
    {
        log.push_back("shouldBegin");
        return allowBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { log.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override
    {
        log.push_back("shouldEnd");
        return true;
    }
    void textFieldDidEndEditing(TextField&) override { log.push_back("didEnd"); }
    // Accepts an edit when the resulting length fits the limit: current length, minus the units
    // being replaced, plus the units of the new text. With "13好" (3 units), adding the emoji's 2
    // units at 3,0 gives 5, which is over 4 and refused.
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& field, base::Range range, std::string const& text) override
    {
        log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + text);
        // A single space is refused whatever the length.
        if (text == " ")
            return false;
        return base::utf16Length(field.text()) - range.length + base::utf16Length(text) <= limit;
    }
    bool textFieldShouldReturn(TextField&) override
    {
        log.push_back("shouldReturn");
        return allowReturn;
    }
    bool textFieldShouldClear(TextField&) override
    {
        log.push_back("shouldClear");
        return true;
    }
    // The text view sends return as "\n", and refusing it makes pressReturn fail.
    bool textViewShouldChangeTextInRangeReplacementText(TextView&, base::Range, std::string const& text) override
    {
        log.push_back(text == "\n" ? "view return" : "view change " + text);
        return text != "\n";
    }
    void textViewDidChange(TextView& view) override { log.push_back("view did change " + view.text()); }
};

class TextInputTest : public testing_support::MirelleTest {
protected:
    std::shared_ptr<Window> window = Window::create({ 0, 0, 320, 568 });
    std::shared_ptr<PhoneNumberRule> rule = std::make_shared<PhoneNumberRule>();
    std::shared_ptr<TextField> field = TextField::create({ 10, 10, 300, 30 });

    void SetUp() override
    {
        testing_support::MirelleTest::SetUp();
        window->makeKeyAndVisible();
        window->addSubview(field);
        field->setDelegate(rule);
    }
    // Names of every logged notification that start with prefix.
    std::vector<std::string> posts(std::string_view prefix)
    {
        std::vector<std::string> names;
        for (auto const& record : base::NotificationCenter::defaultCenter().postLog()) {
            if (record.name.rfind(prefix, 0) == 0)
                names.push_back(record.name);
        }
        return names;
    }
};

TEST_F(TextInputTest, TypingGoesThroughShouldChangeCharacterByCharacter)
{
    EXPECT_TRUE(field->type("1 3好😀"));
    // "1", then " " refused, "3" and "好" fit; the emoji (two units) would make five.
    EXPECT_EQ(field->text(), "13好");
    // The space's log entry ends in two spaces: the separator, then the space being typed. Each
    // character is asked about once, in order, at the caret position reached so far.
    EXPECT_EQ(rule->log, (std::vector<std::string> { "shouldBegin", "didBegin", "change 0,0 1", "change 1,0  ", "change 1,0 3", "change 2,0 好", "change 3,0 😀" }));
    EXPECT_EQ(posts("TextField").size(), 3u);
    EXPECT_EQ(base::NotificationCenter::defaultCenter().postLog().back().object.lock(), field);

    rule->log.clear();
    // Replacing 2 units at 1 in "13好" gives "18", which is 3 - 2 + 1 = 2 units.
    EXPECT_TRUE(field->replace({ 1, 2 }, "8"));
    EXPECT_EQ(field->text(), "18");
    // The range runs past the end of "18", so the field refuses it without asking the delegate,
    // and the log keeps only the earlier change.
    EXPECT_FALSE(field->replace({ 1, 5 }, "9"));
    EXPECT_EQ(rule->log, (std::vector<std::string> { "change 1,2 8" }));

    EXPECT_TRUE(field->clear());
    EXPECT_EQ(field->text(), "");
    rule->allowReturn = false;
    // A refused return makes pressReturn fail, and the field still asks the delegate first.
    EXPECT_FALSE(field->pressReturn());
    EXPECT_EQ(rule->log.back(), "shouldReturn");

    // Text set in code asks nobody and posts nothing.
    auto before = posts("TextField").size();
    field->setText("123456789");
    EXPECT_EQ(posts("TextField").size(), before);
}

TEST_F(TextInputTest, FocusShowsAndHidesTheKeyboard)
{
    auto accessory = Toolbar::create({ 0, 0, 320, 44 });
    accessory->setItems({ BarItem::create(SystemBarItem::FlexibleSpace), BarItem::create(SystemBarItem::Done) });
    field->setInputAccessoryView(accessory);
    auto other = TextField::create({ 10, 50, 300, 30 });
    window->addSubview(other);

    // The tap makes the field first responder, and at this point the only keyboard notification
    // posted is will-show.
    ASSERT_TRUE(Input::tap(field));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    auto log = base::NotificationCenter::defaultCenter().postLog();
    ASSERT_EQ(posts("Keyboard"), (std::vector<std::string> { base::notifications::keyboardWillShow }));
    auto info = log.back().userInfo;
    EXPECT_EQ(Keyboard::duration(info), Keyboard::animationDuration);
    // The end frame includes the 44-point accessory on top of the 216-point keyboard, sitting at
    // the bottom of the 568 window: 568 - 260 = 308.
    EXPECT_EQ(Keyboard::endFrame(info), Rect(0, 568 - 216 - 44, 320, 216 + 44));
    EXPECT_EQ(accessory->window(), Keyboard::shared().window());

    // Another field taking over keeps the keyboard up.
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_TRUE(Keyboard::shared().isVisible());
    EXPECT_EQ(posts("Keyboard").size(), 2u);
    // The second field has no accessory, so the keyboard is just 216 tall, and the move adds one
    // more keyboard notification.
    EXPECT_EQ(Keyboard::shared().frame().height(), 216);

    ASSERT_TRUE(other->resignFirstResponder());
    EXPECT_EQ(posts("Keyboard").back(), base::notifications::keyboardWillHide);
    // Did-hide is posted only after the animation duration has passed on the test clock.
    clock().advance(Keyboard::animationDuration);
    EXPECT_EQ(posts("Keyboard").back(), base::notifications::keyboardDidHide);
    // The other field has no delegate, so only the first field's begin and end calls show up here.
    EXPECT_EQ(rule->log, (std::vector<std::string> { "shouldBegin", "didBegin", "shouldEnd", "didEnd" }));

    rule->allowBegin = false;
    // Refusing to begin blocks both focus and typing, and the text stays empty.
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(field->type("1"));
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextInputTest, TextViewTypesAndTakesReturnAsALineFeed)
{
    auto view = TextView::create({ 0, 100, 320, 100 });
    window->addSubview(view);
    view->setDelegate(std::static_pointer_cast<TextViewDelegate>(rule));
    EXPECT_TRUE(view->type("ab"));
    // The delegate refuses the line feed, so return changes nothing.
    EXPECT_FALSE(view->pressReturn());
    EXPECT_EQ(view->text(), "ab");
    EXPECT_EQ(rule->log, (std::vector<std::string> { "view change a", "view did change a", "view change b", "view did change ab", "view return" }));
    EXPECT_EQ(posts("TextView").size(), 2u);

    // Turning editing off leaves the view without focus and refuses any typing.
    view->setEditable(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->type("c"));
}

} // namespace

namespace {

// A person types on the keys the field's keyboard has: the pads have figures only.
TEST(KeyboardKeys, ThePadsHaveFiguresOnly)
{
    struct Case {
        ui::KeyboardType keyboard;
        char const* typable;
        char const* notTypable;
    } const cases[] = {
        { ui::KeyboardType::NumberPad, "0 5 9", "a . + １ 一 -" },
        { ui::KeyboardType::PhonePad, "0 9 * # + , ;", "a . １ -" },
        { ui::KeyboardType::DecimalPad, "0 9 .", "a , １ +" },
        { ui::KeyboardType::Default, "a Z 0 １ 一 . @", "" },
        { ui::KeyboardType::EmailAddress, "a @ . 1", "" },
    };
    // Each string is split on whitespace, so every token is one key, and a space cannot itself be
    // tested this way. The Default and EmailAddress cases list nothing untypable.
    for (auto const& c : cases) {
        SCOPED_TRACE(ui::keyboardName(c.keyboard));
        std::istringstream typable(c.typable), other(c.notTypable);
        for (std::string key; typable >> key;)
            EXPECT_TRUE(ui::keyboardHasKey(c.keyboard, key)) << key;
        for (std::string key; other >> key;)
            EXPECT_FALSE(ui::keyboardHasKey(c.keyboard, key)) << key;
    }
}

// A password field's keyboard has printable ASCII only: no Chinese, no full-width forms, no
// emoji, no control characters.
TEST(KeyboardKeys, ThePasswordKeyboardHasAsciiOnly)
{
    for (char const* key : { "a", "Z", "0", "~", " ", "@" })
        EXPECT_TRUE(ui::secureKeyboardHasKey(key)) << key;
    // Each of these is expected to be refused by the secure keyboard.
    for (char const* key : { "密", "１", "Ａ", "　", "é", "😀", "\t", "\x7f", "" })
        EXPECT_FALSE(ui::secureKeyboardHasKey(key)) << key;
}

} // namespace
