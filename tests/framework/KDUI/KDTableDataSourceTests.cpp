/*
 * Tests the KDUI table data sources and their cells. AppSource wraps the flat
 * KDTableViewDataSource and the sectioned KDSectionedDataSource and maps each row object to a
 * KDCellClass. That class gives the row's height and reuse identifier and decides which cell is
 * made or reused for the object. Further tests cover nib loading for new cells and sections built
 * from title strings in an object list. They also cover row removal, bordered cell positions,
 * section index lookup, view rows, archiving of table items and the loading cell's layout. The
 * fixture table is 320 by 44 points, so one row shows at a time and a 44-point scroll forces
 * reuse.
 */
#include "framework/KDUI/KDActivityLabel.h"
#include "framework/KDUI/KDCellClass.h"
#include "framework/KDUI/KDLoadingCell.h"
#include "framework/KDUI/KDSectionedDataSource.h"
#include "framework/KDUI/KDTableFlushViewBorderCell.h"
#include "framework/KDUI/KDTableItem.h"
#include "framework/KDUI/KDTableViewBorderCell.h"
#include "framework/KDUI/KDTableViewCell.h"
#include "framework/KDUI/KDUICellBackgroundView.h"
#include "platform/base/DeviceProfile.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/support/TestFixture.h"

namespace {

using base::Value;
using kd::KDCellClass;
using ui::IndexPath;
using ui::NibRegistry;
using ui::TableView;

// A record the app lists; its row grows with its lines.
struct Deal : base::Object {
    // A row object whose height grows by 20 points per line.
    BASE_CLASS(Deal)
public:
    explicit Deal(int lines = 1)
        : lines(lines)
    {
    }
    int lines;
};

// Remembers every object it was given.
class DealCell : public kd::KDTableViewCell {
    BASE_CLASS(DealCell)
public:
    // Height is 40 plus 20 per line, so Deal(3) gives 40 + 60 = 100; an object that is not a Deal
    // gives 0.
    static double tableViewRowHeightForObject(TableView&, Value const& object)
    {
        auto deal = object.objectAs<Deal>();
        return deal ? 40 + 20 * deal->lines : 0;
    }
    // The reuse identifier "deal" is inherited by NibDealCell, so cells of either class share one
    // reuse pool.
    static std::optional<std::string> kdIdentifier() { return "deal"; }

    void setObject(Value const& object) override
    {
        KDTableViewCell::setObject(object);
        // Records every object set, including the nil a cell gets when it goes back to the pool,
        // so the reuse test can check the whole sequence.
        given.push_back(object);
    }
    std::vector<Value> given;
};

// Shares DealCell's identifier and comes from a nib.
class NibDealCell : public DealCell {
    BASE_CLASS(NibDealCell)
public:
    // The nib name that the nib test registers for this class's own nib.
    static std::optional<std::string> nibName() { return "DealRow"; }
};

// No identifier of its own: reused under its class name.
class NoteCell : public kd::KDTableViewCell {
    BASE_CLASS(NoteCell)
};

// Maps deals to a configurable cell class, texts starting "note" to NoteCell, bordered rows to
// KDTableViewBorderCell; records each will-appear.
template<typename Base>
class AppSource : public Base {
public:
    // Checks run in order: Deal first, then text starting "note", then text starting "row";
    // anything else goes to the base source's choice, such as plain or flush view cells.
    KDCellClass const& tableViewCellClassForObject(TableView& table, Value const& object) override
    {
        if (object.objectAs<Deal>())
            return *dealClass;
        if (object.isText() && object.text().starts_with("note"))
            return kd::cellClass<NoteCell>();
        if (object.isText() && object.text().starts_with("row"))
            return kd::cellClass<kd::KDTableViewBorderCell>();
        return Base::tableViewCellClassForObject(table, object);
    }
    // Records each will-appear with its path and the raw cell pointer; tests compare it against
    // the cell they hold.
    void tableViewCellWillAppearAtIndexPath(TableView&, ui::TableCell& cell, IndexPath path) override
    {
        appeared.push_back({ path, &cell });
    }
    // Tests swap this to NibDealCell to give deal rows another class with the same identifier.
    KDCellClass const* dealClass = &kd::cellClass<DealCell>();
    std::vector<std::pair<IndexPath, ui::TableCell*>> appeared;
};
using FlatSource = AppSource<kd::KDTableViewDataSource>;
using SectionedSource = AppSource<kd::KDSectionedDataSource>;

std::shared_ptr<FlatSource> flatSource(base::Array items)
{
    // The items go through the base class's factory so that the made object is a FlatSource.
    return kd::KDTableViewDataSource::make<FlatSource>(std::move(items));
}

std::shared_ptr<SectionedSource> sectionedSource(base::Array items, std::vector<std::string> sections)
{
    // Sections are given by title list; an empty list and a list of titles give different
    // behaviour, as the sectioned tests show.
    auto source = std::make_shared<SectionedSource>();
    source->initWithItems(std::move(items), std::move(sections));
    return source;
}

class KDTableDataSourceTest : public testing_support::MirelleTest {
protected:
    // One row of 44 points on screen at a time.
    std::shared_ptr<TableView> m_table = TableView::create({ 0, 0, 320, 44 });
};

TEST_F(KDTableDataSourceTest, EachRowObjectPicksItsCellClassWhichGivesTheHeightAndTheReuseIdentifier)
{
    auto view = ui::View::create({ 0, 0, 10, 10 });
    auto bordered = kd::KDTableViewBorderCell::make<kd::KDTableViewBorderCell>(ui::TableCellStyle::Default, std::nullopt);
    // Rows 0 to 4 hold a Deal with three lines, a note text, a plain text, a plain view and a
    // bordered cell used as a view.
    base::Array items { Value(std::make_shared<Deal>(3)), Value("note 1"), Value("plain"), Value(view), Value(bordered) };
    auto source = flatSource(items);

    struct Case {
        int row;
        char const* cellClass;
        double height;
        char const* identifier;
    } const cases[] = {
        { 0, "DealCell", 100, "deal" },
        { 1, "NoteCell", 44, "NoteCell" },
        { 2, "KDTableViewCell", 44, "KDTableViewCell" },
        { 3, "KDTableFlushViewCell", 44, "KDTableFlushViewCell" },
        { 4, "KDTableFlushViewBorderCell", 44, "KDTableFlushViewBorderCell" },
        // Past the end: no object, and the plain cell receives nil.
        { 5, "KDTableViewCell", 44, "KDTableViewCell" },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.row);
        IndexPath path { 0, c.row };
        auto object = source->tableViewObjectForRowAtIndexPath(*m_table, path);
        // Row 5 lies past the end of the five items, so the object is nil.
        EXPECT_EQ(object, c.row < 5 ? items[c.row] : Value());
        auto const& cellClass = source->tableViewCellClassForObject(*m_table, object);
        EXPECT_EQ(cellClass.name, c.cellClass);
        EXPECT_EQ(cellClass.tableViewRowHeightForObject(*m_table, object), c.height);

        auto cell = source->tableViewCellForRowAtIndexPath(*m_table, path);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->className(), c.cellClass);
        EXPECT_EQ(cell->reuseIdentifier(), c.identifier);
        EXPECT_EQ(cell->style(), c.row == 4 ? ui::TableCellStyle::Subtitle : ui::TableCellStyle::Default);
        EXPECT_EQ(std::dynamic_pointer_cast<kd::KDTableViewBaseCell>(cell)->object(), object);
        ASSERT_FALSE(source->appeared.empty());
        // Making a cell through the source also fires will-appear for that path with that very
        // cell.
        EXPECT_EQ(source->appeared.back(), std::make_pair(path, cell.get()));
    }
    // The flat source ignores the section number: section 3 still reports all five rows.
    EXPECT_EQ(source->tableViewNumberOfRowsInSection(*m_table, 3), 5);
    // The flat source finds no index path for an object, even one it lists.
    EXPECT_FALSE(source->tableViewIndexPathForObject(*m_table, items[0]));
}

TEST_F(KDTableDataSourceTest, ACellLeavingTheScreenIsReusedUnderItsIdentifierWithoutItsOldObject)
{
    // Two classes with one identifier share their cells; a class without one reuses by name.
    auto first = std::make_shared<Deal>();
    auto second = std::make_shared<Deal>();
    auto source = flatSource({ Value(first), Value(second), Value("note 1"), Value("note 2") });
    m_table->setDataSource(source);
    m_table->reloadData();
    m_table->layoutIfNeeded();
    auto dealCell = std::dynamic_pointer_cast<DealCell>(m_table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(dealCell);

    // The class changes before scrolling, but the pooled cell still has the identifier "deal", so
    // it is reused as the DealCell it was and no nib is loaded.
    source->dealClass = &kd::cellClass<NibDealCell>();
    m_table->setContentOffset({ 0, 44 });
    EXPECT_EQ(m_table->cellForRowAtIndexPath({ 0, 1 }), dealCell);
    EXPECT_EQ(dealCell->item(), Value(second));
    // Given the first deal, nil when pooled, then the second.
    EXPECT_EQ(dealCell->given, (std::vector<Value> { Value(first), Value(), Value(second) }));
    EXPECT_TRUE(NibRegistry::shared().loads().empty());

    m_table->setContentOffset({ 0, 88 });
    auto noteCell = m_table->cellForRowAtIndexPath({ 0, 2 });
    m_table->setContentOffset({ 0, 132 });
    // Note rows have no identifier of their own, so they reuse each other under the class name.
    EXPECT_EQ(m_table->cellForRowAtIndexPath({ 0, 3 }), noteCell);
    EXPECT_EQ(noteCell->reuseIdentifier(), "NoteCell");
    // The deal cell that scrolled out is still pooled under "deal" after the note rows took over.
    EXPECT_EQ(m_table->pooledCellCount("deal"), 1u);
}

TEST_F(KDTableDataSourceTest, NewCellsComeFromTheirNibWhenTheBundleHasIt)
{
    std::shared_ptr<ui::TableCell> fromNib;
    // With cellFirst false, a plain view comes before the cell in the nib's objects, which the
    // last case uses.
    auto registerNib = [&](std::string const& name, bool cellFirst) {
        NibRegistry::shared().registerNib(name, [&fromNib, cellFirst](std::shared_ptr<base::Object> const&) {
            auto cell = base::allocate<NibDealCell>();
            cell->initWithCoder("deal");
            fromNib = cell;
            if (!cellFirst)
                return NibRegistry::Objects { ui::View::create(), cell };
            return NibRegistry::Objects { cell };
        });
    };
    // A nib cell is expected only when the class names a nib that is registered, or when
    // loadNibWithClassName is set and a nib named after the identifier exists. A cell that is not
    // the nib's first object is not taken.
    struct Case {
        char const* name;
        KDCellClass const& cellClass;
        bool loadNibWithClassName;
        char const* registeredNib;
        bool cellFirst;
        bool expectNib;
    } const cases[] = {
        { "the class's nib", kd::cellClass<NibDealCell>(), false, "DealRow", true, true },
        { "the class's nib, missing", kd::cellClass<NibDealCell>(), true, nullptr, true, false },
        { "no nib named", kd::cellClass<DealCell>(), false, "deal", true, false },
        { "a nib named after the identifier", kd::cellClass<DealCell>(), true, "deal", true, true },
        { "identifier nib, missing", kd::cellClass<DealCell>(), true, nullptr, true, false },
        { "a nib whose first object is no cell", kd::cellClass<NibDealCell>(), false, "DealRow", false, false },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears earlier registrations so each case sees only its own nib.
        NibRegistry::shared().resetForTesting();
        fromNib = nullptr;
        if (c.registeredNib)
            registerNib(c.registeredNib, c.cellFirst);
        auto source = flatSource({ Value(std::make_shared<Deal>()) });
        source->dealClass = &c.cellClass;
        source->setLoadNibWithClassName(c.loadNibWithClassName);

        auto cell = source->tableViewCellForRowAtIndexPath(*m_table, { 0, 0 });
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell == fromNib, c.expectNib);
        EXPECT_EQ(cell->reuseIdentifier(), "deal");
        // Nib or not, the cell is a DealCell with identifier "deal".
        EXPECT_TRUE(std::dynamic_pointer_cast<DealCell>(cell));
    }
}

TEST_F(KDTableDataSourceTest, ObjectListsBuildSectionsFromTheirTitles)
{
    // A text value starts a section titled by it; non-text values such as x, y and z are rows.
    Value x(1), y(2.5), z(std::make_shared<Deal>());
    struct Case {
        char const* name;
        base::Array objects;
        std::vector<std::string> sections;
        base::Array items;
    } const cases[] = {
        { "two sections", { Value("A"), x, y, Value("B"), z }, { "A", "B" }, { Value(base::Array { x, y }), Value(base::Array { z }) } },
        { "rows before the first title are dropped", { x, Value("A"), y }, { "A" }, { Value(base::Array { y }) } },
        { "an empty title keeps its section", { Value("A"), Value("B"), x }, { "A", "B" }, { Value::emptyArray(), Value(base::Array { x }) } },
        { "no title", { x, y }, {}, {} },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = kd::KDSectionedDataSource::dataSourceWithObjects(c.objects);
        ASSERT_TRUE(source->sections());
        EXPECT_EQ(*source->sections(), c.sections);
        EXPECT_EQ(source->items(), c.items);
        EXPECT_EQ(source->numberOfSectionsInTableView(*m_table), static_cast<int>(c.sections.size()));
    }
}

TEST_F(KDTableDataSourceTest, SectionedSourceAnswersBySectionAndFallsBackToTheFlatListWithoutTitles)
{
    Value a("a"), b("b"), c("c"), stranger("stranger");
    auto sectioned = sectionedSource({ Value(base::Array { a, b }), Value(base::Array { c }) }, { "Hangzhou", "Beijing" });
    EXPECT_EQ(sectioned->numberOfSectionsInTableView(*m_table), 2);
    EXPECT_EQ(sectioned->tableViewNumberOfRowsInSection(*m_table, 0), 2);
    EXPECT_EQ(sectioned->tableViewNumberOfRowsInSection(*m_table, 1), 1);
    EXPECT_EQ(sectioned->tableViewTitleForHeaderInSection(*m_table, 1), "Beijing");
    // An out-of-range section has no title, and a row past the end of its section gives nil.
    EXPECT_EQ(sectioned->tableViewTitleForHeaderInSection(*m_table, 2), std::nullopt);
    EXPECT_EQ(sectioned->tableViewObjectForRowAtIndexPath(*m_table, { 1, 0 }), c);
    EXPECT_EQ(sectioned->tableViewObjectForRowAtIndexPath(*m_table, { 1, 1 }), Value());
    EXPECT_EQ(sectioned->tableViewIndexPathForObject(*m_table, b), (IndexPath { 0, 1 }));
    EXPECT_EQ(sectioned->tableViewIndexPathForObject(*m_table, c), (IndexPath { 1, 0 }));
    EXPECT_EQ(sectioned->tableViewIndexPathForObject(*m_table, stranger), std::nullopt);

    auto flat = kd::KDSectionedDataSource::create({}, {});
    // With no title list at all, the source acts flat: one untitled section holding every item.
    flat->setSections(std::nullopt);
    flat->setItems({ a, b, c });
    EXPECT_EQ(flat->numberOfSectionsInTableView(*m_table), 1);
    EXPECT_EQ(flat->tableViewNumberOfRowsInSection(*m_table, 0), 3);
    EXPECT_EQ(flat->tableViewObjectForRowAtIndexPath(*m_table, { 0, 2 }), c);
    EXPECT_EQ(flat->tableViewIndexPathForObject(*m_table, c), (IndexPath { 0, 2 }));
    EXPECT_EQ(flat->tableViewTitleForHeaderInSection(*m_table, 0), std::nullopt);

    auto noTitles = kd::KDSectionedDataSource::create({ a }, {});
    // An empty title list is not the same as no title list: it gives zero sections.
    EXPECT_EQ(noTitles->numberOfSectionsInTableView(*m_table), 0);

    // Made with the items alone, it keeps nothing.
    auto empty = kd::KDTableViewDataSource::make<kd::KDSectionedDataSource>({ a, b });
    EXPECT_TRUE(empty->items().empty());
    EXPECT_FALSE(empty->sections());
    EXPECT_EQ(empty->tableViewNumberOfRowsInSection(*m_table, 0), 0);
}

TEST_F(KDTableDataSourceTest, RemovingRowsDropsAnEmptiedSectionOnlyWhenAsked)
{
    Value a("a"), b("b"), c("c");
    struct Case {
        char const* name;
        IndexPath path;
        bool andSection;
        bool answer;
        std::vector<std::string> sections;
        base::Array items;
    } const cases[] = {
        { "a row of a longer section", { 0, 0 }, true, false, { "A", "B" }, { Value(base::Array { b }), Value(base::Array { c }) } },
        { "the last row, section kept", { 1, 0 }, false, false, { "A", "B" }, { Value(base::Array { a, b }), Value::emptyArray() } },
        { "the last row and its section", { 1, 0 }, true, true, { "A" }, { Value(base::Array { a, b }) } },
        { "a row past the end", { 1, 5 }, true, false, { "A", "B" }, { Value(base::Array { a, b }), Value(base::Array { c }) } },
        { "a section past the end", { 4, 0 }, true, false, { "A", "B" }, { Value(base::Array { a, b }), Value(base::Array { c }) } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = sectionedSource({ Value(base::Array { a, b }), Value(base::Array { Value("c") }) }, { "A", "B" });
        EXPECT_EQ(source->removeItemAtIndexPath(c.path, c.andSection), c.answer);
        EXPECT_EQ(*source->sections(), c.sections);
        EXPECT_EQ(source->items(), c.items);
    }

    // Without titles only section 0 is a list of rows.
    auto flat = sectionedSource({ a, b, c }, {});
    EXPECT_FALSE(flat->removeItemAtIndexPath({ 1, 0 }));
    EXPECT_EQ(flat->items().size(), 3u);
    EXPECT_FALSE(flat->removeItemAtIndexPath({ 0, 1 }));
    EXPECT_EQ(flat->items(), (base::Array { a, c }));
}

TEST_F(KDTableDataSourceTest, BorderedCellsLearnTheirPlaceInTheirSection)
{
    // Collects each row's background position in a section, or -1 for a row whose cell is not
    // bordered.
    auto positions = [&](std::shared_ptr<SectionedSource> const& source, int section) {
        std::vector<int> found;
        for (int row = 0; row < source->tableViewNumberOfRowsInSection(*m_table, section); ++row) {
            auto cell = std::dynamic_pointer_cast<kd::KDTableViewBorderCell>(source->tableViewCellForRowAtIndexPath(*m_table, { section, row }));
            found.push_back(cell ? cell->cellBackgroundView()->position() : -1);
        }
        return found;
    };
    auto rows = [](int count) {
        base::Array array;
        for (int i = 0; i < count; ++i)
            array.push_back(Value("row " + std::to_string(i)));
        return Value(array);
    };
    // Sections of one, two and four rows: a lone row gets 1, a first row 2, a last row 3 and
    // middle rows 4.
    auto source = sectionedSource({ rows(1), rows(2), rows(4) }, { "one", "two", "four" });
    EXPECT_EQ(positions(source, 0), (std::vector<int> { 1 }));
    EXPECT_EQ(positions(source, 1), (std::vector<int> { 2, 3 }));
    EXPECT_EQ(positions(source, 2), (std::vector<int> { 2, 4, 4, 3 }));

    // Without sections the one section is every item.
    source->setSections(std::nullopt);
    source->setItems(rows(3).array());
    // With no title list the three items form one section and get 2, 4, 3 in the same way.
    EXPECT_EQ(positions(source, 0), (std::vector<int> { 2, 4, 3 }));

    // The flat source leaves positions alone.
    auto flat = flatSource(rows(2).array());
    auto cell = std::dynamic_pointer_cast<kd::KDTableViewBorderCell>(flat->tableViewCellForRowAtIndexPath(*m_table, { 0, 0 }));
    ASSERT_TRUE(cell);
    // The flat source never sets a position, so its bordered cell keeps 0.
    EXPECT_EQ(cell->cellBackgroundView()->position(), 0);
}

TEST_F(KDTableDataSourceTest, IndexTitlesFindTheSectionByFirstCharacterOrShowTheHeader)
{
    auto source = sectionedSource({ Value::emptyArray(), Value::emptyArray(), Value::emptyArray() }, { "杭州", "Beijing", "Shanghai" });
    auto table = TableView::create({ 0, 0, 320, 200 });
    table->setDataSource(source);
    table->reloadData();
    struct Case {
        char const* title;
        int index;
        int section;
    } const cases[] = {
        { "B", 0, 1 },
        { "S", 2, 2 },
        { "杭", 1, 0 },
        { "X", 1, 1 },
        { "X", 7, 2 },
        { "", 0, 0 },
    };
    for (auto const& c : cases)
        EXPECT_EQ(source->tableViewSectionForSectionIndexTitleAtIndex(*table, c.title, c.index), c.section) << c.title << " " << c.index;

    table->setTableHeaderView(ui::View::create({ 0, 0, 320, 50 }));
    table->setContentOffset({ 0, 120 });
    // With a table header view, index 0 of a title returns -1 and scrolls the table back to offset
    // 0 instead of choosing a section.
    EXPECT_EQ(source->tableViewSectionForSectionIndexTitleAtIndex(*table, "S", 0), -1);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_EQ(source->tableViewSectionForSectionIndexTitleAtIndex(*table, "S", 1), 2);
    // The source offers no index titles of its own.
    EXPECT_TRUE(source->sectionIndexTitlesForTableView(*table).empty());
}

TEST_F(KDTableDataSourceTest, AViewRowFillsItsCellAndLeavesItWhenTheCellShowsAnother)
{
    auto first = ui::View::create({ 0, 0, 10, 10 });
    auto second = ui::View::create({ 0, 0, 10, 10 });
    auto third = ui::View::create({ 0, 0, 10, 10 });
    auto item = kd::KDTableViewItem::itemWithCaption("caption", third);
    auto source = flatSource({ Value(first), Value(second) });
    m_table->setDataSource(source);
    m_table->reloadData();
    m_table->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<kd::KDTableFlushViewCell>(m_table->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    // A view row gets a flush view cell that cannot be selected, with the view laid out to fill
    // the content view.
    EXPECT_EQ(cell->selectionStyle(), ui::TableCellSelectionStyle::None);
    cell->layoutIfNeeded();
    EXPECT_EQ(first->superview(), cell->contentView());
    EXPECT_EQ(first->frame(), cell->contentView()->bounds());

    m_table->setContentOffset({ 0, 44 });
    ASSERT_EQ(m_table->cellForRowAtIndexPath({ 0, 1 }), cell);
    // On reuse for the second row, the first view is taken out of the cell before the second is
    // put in.
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(second->superview(), cell->contentView());
    EXPECT_EQ(cell->object(), Value(second));

    // An item row shows the item's view.
    cell->setObject(Value(item));
    EXPECT_FALSE(second->superview());
    EXPECT_EQ(third->superview(), cell->contentView());
    EXPECT_EQ(cell->item(), item);
    EXPECT_EQ(cell->object(), Value(item));

    // Reused for a plain view row, the cell forgets the item: back on the item's row it shows
    // the item's view again, not the other row's.
    cell->setObject(Value(first));
    EXPECT_FALSE(cell->item());
    EXPECT_EQ(cell->object(), Value(first));
    cell->setObject(Value(item));
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(third->superview(), cell->contentView());
    EXPECT_EQ(cell->view(), third);
}

// Archiving keeps the caption and the view with its frame and tag, but an item comes back with a
// nil userInfo.
TEST_F(KDTableDataSourceTest, TableItemsArchiveTheirCaptionAndViewButNoUserInfo)
{
    auto view = ui::View::create({ 1, 2, 30, 40 });
    view->setTag(7);
    auto item = kd::KDTableViewItem::itemWithCaption("附近", view);
    item->setUserInfo(Value("kept in memory only"));
    auto copy = testing_support::archiveRoundTrip(item);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->caption(), "附近");
    ASSERT_TRUE(copy->view());
    EXPECT_EQ(copy->view()->frame(), (ui::Rect { 1, 2, 30, 40 }));
    EXPECT_EQ(copy->view()->tag(), 7);
    EXPECT_TRUE(copy->userInfo().isNil());

    auto bare = testing_support::archiveRoundTrip(kd::KDTableViewItem::itemWithCaption(std::nullopt, nullptr));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->caption());
    EXPECT_FALSE(bare->view());
    // A nil caption is left out of the archive, so its text has no "caption" key.
    EXPECT_EQ(testing_support::archiveText(Value(kd::KDTableViewItem::itemWithCaption(std::nullopt, nullptr))).find("caption"), std::string::npos);
}

TEST_F(KDTableDataSourceTest, ALoadingRowBoxesItsTextWithinTheGroupedMargin)
{
    struct Case {
        char const* name;
        base::DeviceProfile device;
        bool grouped;
        ui::Rect frame;
    } const cases[] = {
        { "phone", base::DeviceProfile::phone(), false, { 9, 3, 302, 38 } },
        { "phone, grouped", base::DeviceProfile::phone(), true, { 0, 3, 302, 38 } },
        { "tablet", base::DeviceProfile::tablet(), false, { 42, 3, 236, 38 } },
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets the global device profile before the cell is made, since the expected frames differ
        // by device.
        base::DeviceProfile::setCurrent(c.device);
        auto cell = ui::TableCell::make<kd::KDLoadingCell>(ui::TableCellStyle::Default, "loading");
        cell->setFrame({ 0, 0, 320, 44 });
        auto label = cell->activityLabel();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->superview(), cell->contentView());
        EXPECT_EQ(label->layer()->borderWidth(), 1.0);
        EXPECT_EQ(label->backgroundColor(), ui::Color::whiteColor());

        // A KDLoadingItem carries the text to show and whether the table is grouped; setting it as
        // the object fills the label and decides the layout.
        auto item = std::make_shared<kd::KDLoadingItem>();
        item->text = "正在加载...";
        item->isGroupTable = c.grouped;
        cell->setObject(Value(item));
        cell->layoutIfNeeded();
        EXPECT_EQ(label->label()->text(), "正在加载...");
        EXPECT_EQ(label->frame(), c.frame);
    }
}

} // namespace
