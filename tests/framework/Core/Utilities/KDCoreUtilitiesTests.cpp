/*
 * Tests the core utility types: the stack and the queue, HTML tag stripping with entity
 * resolution, the shared Latin-1 entity table, and image lookup with its shared cache. The stack
 * and queue are checked for empty reads, order, independent copies and round trips through the
 * keyed archiver. The tag-stripping test is table-driven, with one row per kind of markup. The
 * image test writes its files under the fixture's temporary root and the sandbox documents folder,
 * then points the main bundle at them before any lookup, since the cache keeps returning an image
 * it has already read.
 */
#include "framework/Core/Additions/KDCoreString.h"
#include "framework/Core/Utilities/ImageCache.h"
#include "framework/Core/Utilities/ImageHelper.h"
#include "framework/Core/Utilities/KDEntityTables.h"
#include "framework/Core/Utilities/KDQueue.h"
#include "framework/Core/Utilities/KDStack.h"
#include "platform/base/Bundle.h"
#include "platform/base/FileManager.h"
#include "platform/base/KeyedArchiver.h"
#include "platform/base/Sandbox.h"
#include "platform/ui/Image.h"
#include "tests/support/OneInstance.h"
#include "tests/support/TestFixture.h"

#include <filesystem>

namespace {

using base::Value;

class KDCoreUtilitiesTest : public testing_support::MirelleTest { };

TEST_F(KDCoreUtilitiesTest, StackAndQueueTakeFromOppositeEndsAndCopiesAreIndependent)
{
    auto stack = std::make_shared<kd::KDStack>();
    auto queue = std::make_shared<kd::KDQueue>();
    // Both report an empty container with a nil Value rather than failing.
    EXPECT_TRUE(stack->pop().isNil());
    EXPECT_TRUE(queue->takeObject().isNil());
    for (auto text : { "a", "b", "c" }) {
        stack->push(Value(text));
        queue->addObject(Value(text));
    }
    // The queue enumerates newest first (c, b, a), even though takeObject hands back the oldest,
    // "a", as checked below.
    EXPECT_EQ(queue->objectEnumerator(), (std::vector<Value> { Value("c"), Value("b"), Value("a") }));

    // The copies get "d" while the originals stay at three objects, so a copy must hold its own
    // contents.
    auto stackCopy = stack->copy();
    auto queueCopy = queue->copy();
    stackCopy->push(Value("d"));
    queueCopy->addObject(Value("d"));
    EXPECT_EQ(stack->count(), 3u);
    EXPECT_EQ(queue->count(), 3u);

    EXPECT_EQ(stack->pop(), Value("c"));
    EXPECT_EQ(queue->takeObject(), Value("a"));
    // The stack copy's top is its own "d", while the queue copy still yields "a" first because "d"
    // went in at its newest end.
    EXPECT_EQ(stackCopy->pop(), Value("d"));
    EXPECT_EQ(queueCopy->takeObject(), Value("a"));
}

TEST_F(KDCoreUtilitiesTest, StackAndQueueArchiveTheirObjectsInOrder)
{
    auto stack = std::make_shared<kd::KDStack>();
    auto queue = std::make_shared<kd::KDQueue>();
    for (auto number : { 1, 2, 3 }) {
        stack->push(Value(number));
        queue->addObject(Value(number));
    }
    // Each container is wrapped in a Value for the archiver; a null result from either stops the
    // test at the next assertion.
    auto stackData = base::KeyedArchiver::archivedData(Value(stack));
    auto queueData = base::KeyedArchiver::archivedData(Value(queue));
    ASSERT_TRUE(stackData && queueData);
    // The unarchived object must come back as the same concrete type, or the cast yields null and
    // the assertion below fails.
    auto readStack = std::dynamic_pointer_cast<kd::KDStack>(base::KeyedUnarchiver::unarchive(*stackData).object());
    auto readQueue = std::dynamic_pointer_cast<kd::KDQueue>(base::KeyedUnarchiver::unarchive(*queueData).object());
    ASSERT_TRUE(readStack && readQueue);
    EXPECT_EQ(readStack->count(), 3u);
    // Pushed 1, 2, 3, so the restored stack pops 3 first: archiving keeps the order and not just
    // the count.
    EXPECT_EQ(readStack->pop(), Value(3));
    EXPECT_EQ(readQueue->objectEnumerator(), (std::vector<Value> { Value(3), Value(2), Value(1) }));
}

TEST_F(KDCoreUtilitiesTest, RemovingTagsKeepsTheTextWithEntitiesResolved)
{
    struct Case {
        char const* markup;
        char const* text;
    } const cases[] = {
        { "", "" },
        { "plain", "plain" },
        { "<p>Hello <b>big</b> <a href=\"x?a=1&amp;b=2\">world</a></p>", "Hello big world" },
        { "<br/>one<br />two", "onetwo" },
        { "&lt;b&gt; &amp; &quot;x&apos;", "<b> & \"x'" },
        { "caf&eacute; &copy;&nbsp;2014 &yen;5 &yuml;", "café © 2014 ¥5 ÿ" },
        { "10&#37; &#x4E2D;", "10% 中" },
        // Names outside the table, "shy" included, stay as they were written.
        { "a&shy;b &hellip;", "a&shy;b &hellip;" },
        { "<![CDATA[<kept>]]>", "<kept>" },
        // Not well-formed: the text read before the fault.
        { "before<b>bold</i>after", "beforebold" },
        { "one & two", "one " },
        { "tail<", "tail" },
        // A document type cannot stand inside the fragment: nothing it names is ever read.
        { "a<!DOCTYPE x SYSTEM \"file:///etc/passwd\">&x;", "a" },
    };
    // The markup goes into the failure message so a failing row names its input.
    for (auto const& c : cases)
        EXPECT_EQ(kd::stringByRemovingHTMLTags(c.markup), c.text) << c.markup;
}

static_assert(testing_support::isOneInstance<kd::KDEntityTables> && testing_support::isOneInstance<kd::ImageCache>);

TEST_F(KDCoreUtilitiesTest, EntityTableCoversLatin1WithoutSoftHyphen)
{
    auto const& table = kd::KDEntityTables::sharedInstance().iso88591();
    // U+00A0 to U+00FF but one, and the five of XML.
    EXPECT_EQ(table.size(), 95u + 5u);
    EXPECT_EQ(table.at("iexcl"), "\u00A1");
    EXPECT_EQ(table.at("times"), "\u00D7");
    EXPECT_EQ(table.at("nbsp"), " ");
    // Agrees with the stripping table above, where "&shy;" stays as written because its name is
    // not here.
    EXPECT_FALSE(table.contains("shy"));
}

TEST_F(KDCoreUtilitiesTest, NamedImagesComeFromResourcesThenDocumentsAndAreCached)
{
    auto resources = tempRoot() / "images";
    // pic.png sits two folders down, so finding it shows that the resource search descends into
    // subfolders.
    std::filesystem::create_directories(resources / "deep" / "er");
    std::filesystem::create_directories(base::Sandbox::documents());
    auto write = [](std::filesystem::path const& path, int width) {
        auto png = ui::Image::withColor(ui::Color::redColor(), { static_cast<double>(width), 2 })->pngData();
        ASSERT_TRUE(base::FileManager::writeAtomically(path.string(), png));
    };
    write(resources / "deep" / "er" / "pic.png", 5);
    // Same name in the documents folder but width 6, so the width read back tells which location
    // won.
    write(std::filesystem::path(base::Sandbox::documents()) / "pic.png", 6);
    write(std::filesystem::path(base::Sandbox::documents()) / "doc.png", 7);
    base::Bundle::setMainPath(resources.string());

    EXPECT_EQ(kd::ImageHelper::pathForItemNamed("pic.png", resources.string()), (resources / "deep" / "er" / "pic.png").string());
    // "er" is only a folder name here, yet the lookup still returns a path for it.
    EXPECT_FALSE(kd::ImageHelper::pathForItemNamed("er", resources.string()) == std::nullopt);
    EXPECT_EQ(kd::ImageHelper::pathForItemNamed("none.png", resources.string()), std::nullopt);
    // Width 5, not 6: the bundle's resources are searched before the documents folder.
    EXPECT_EQ(kd::ImageHelper::imageNamed("pic.png")->pixelWidth(), 5);
    // doc.png exists only in documents, so width 7 shows the fallback to the second location.
    EXPECT_EQ(kd::ImageHelper::imageNamed("doc.png")->pixelWidth(), 7);
    EXPECT_FALSE(kd::ImageHelper::imageNamed("none.png"));
    // A file URL yields no image through this helper.
    EXPECT_FALSE(kd::ImageHelper::imageFromURLString("file:///etc/hostname"));

    auto& cache = kd::ImageCache::sharedInstance();
    // Neither a missing name nor a name with no file leaves an entry behind.
    cache.addImageToCache(std::nullopt);
    cache.addImageToCache("none.png");
    EXPECT_TRUE(cache.myCache().empty());
    auto image = cache.getImageByName("doc.png");
    ASSERT_TRUE(image);
    // Deleting the file after the first read does not matter: the second lookup returns the same
    // cached object.
    std::filesystem::remove(std::filesystem::path(base::Sandbox::documents()) / "doc.png");
    EXPECT_EQ(cache.getImageByName("doc.png"), image);
    cache.removeImageFromCache("doc.png");
    // Once removed from the cache, the name is looked up again and, with the file gone, finds
    // nothing.
    EXPECT_FALSE(cache.getImageByName("doc.png"));
    cache.addImageToCache("pic.png");
    // A memory warning drops every entry, including pic.png just added.
    cache.respondToMemoryWarning();
    EXPECT_TRUE(cache.myCache().empty());
}

} // namespace
