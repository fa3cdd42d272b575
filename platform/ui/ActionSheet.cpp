/*
 * Implements action sheets: create() numbers the buttons and records the cancel and destructive
 * indexes, show() marks a sheet visible and appends it to a process-wide list, and tapButton()
 * sends clicked, then dismisses, which sends did-dismiss. The list holds strong references, so
 * shown sheets stay alive until resetForTesting() clears it.
 */
#include "platform/ui/ActionSheet.h"

namespace ui {

namespace {

// Function-local static, so the list exists from first use and is shared by every sheet.
std::vector<std::shared_ptr<ActionSheet>>& shownList()
{
    static std::vector<std::shared_ptr<ActionSheet>> sheets;
    return sheets;
}

} // namespace

// Example: destructive "Delete", others "A" and "B", cancel "Cancel" give buttons [Delete, A, B,
// Cancel] with destructive index 0 and cancel index 3. Without a destructive title the others
// start at 0, and a missing title leaves its index at -1.
std::shared_ptr<ActionSheet> ActionSheet::create(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
    std::optional<std::string> cancelTitle, std::optional<std::string> destructiveTitle, std::vector<std::string> otherTitles)
{
    auto sheet = make<ActionSheet>();
    sheet->m_title = std::move(title);
    sheet->m_delegate = std::move(delegate);
    if (destructiveTitle) {
        sheet->m_destructiveIndex = 0;
        sheet->m_buttons.push_back(std::move(*destructiveTitle));
    }
    for (auto& other : otherTitles)
        sheet->m_buttons.push_back(std::move(other));
    if (cancelTitle) {
        // The cancel index is read before the push, so it equals the count of buttons already
        // added, which is the cancel button's own index.
        sheet->m_cancelIndex = sheet->numberOfButtons();
        sheet->m_buttons.push_back(std::move(*cancelTitle));
    }
    return sheet;
}

std::optional<std::string> ActionSheet::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return m_buttons[index];
}

// The visibility guard keeps a sheet that is already up from being listed twice. A sheet that is
// dismissed and shown again is appended a second time.
void ActionSheet::show(std::string from)
{
    if (m_visible)
        return;
    m_visible = true;
    m_shownFrom = std::move(from);
    shownList().push_back(base::sharedFrom(this));
}

void ActionSheet::showInView(std::shared_ptr<View> const&)
{
    show("view");
}

void ActionSheet::showFromBarButtonItem(std::shared_ptr<BarItem> const&, bool)
{
    show("barItem");
}

// Visibility is cleared before the delegate runs, so a dismiss made from inside the callback
// returns at once and did-dismiss is sent only once.
void ActionSheet::dismissWithClickedButtonIndex(int index, bool)
{
    if (!m_visible)
        return;
    auto protector = base::sharedFrom(this);
    m_visible = false;
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetDidDismissWithButtonIndex(*this, index);
}

void ActionSheet::tapButton(int index)
{
    if (!m_visible || index < 0 || index >= numberOfButtons())
        return;
    // Keeps the sheet alive through both delegate callbacks, even if they drop every other
    // reference (for example by clearing the shown list).
    auto protector = base::sharedFrom(this);
    if (auto delegate = m_delegate.lock())
        delegate->actionSheetClickedButtonAtIndex(*this, index);
    dismissWithClickedButtonIndex(index, /*animated=*/true);
}

std::vector<std::shared_ptr<ActionSheet>> const& ActionSheet::shownSheets()
{
    return shownList();
}

// Drops the list's strong references. Sheets that nothing else holds are destroyed, and their
// visible flags are left as they were.
void ActionSheet::resetForTesting()
{
    shownList().clear();
}

} // namespace ui
