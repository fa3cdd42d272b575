#pragma once

#include "platform/base/Range.h"

#include <string>

namespace kd {

class KDSearchBar;

// What a search bar tells its two delegates (the screen's delegate first, then the search
// display). Every operation is optional: the notices have empty bodies.
class KDSearchBarDelegate {
public:
    virtual ~KDSearchBarDelegate() = default;
    virtual void kdSearchBarTextDidBeginEditing(KDSearchBar&) { }
    virtual void kdSearchBarTextDidEndEditing(KDSearchBar&) { }
    virtual void kdSearchBarTextDidChange(KDSearchBar&, std::string const&) { }
    // Asked of both delegates; the field takes the change whatever they answer.
    virtual bool kdSearchBarShouldChangeTextInRangeReplacementText(KDSearchBar&, base::Range, std::string const&) { return true; }
    virtual void kdSearchBarSearchButtonClicked(KDSearchBar&) { }
    virtual void kdSearchBarLeftViewButtonClicked(KDSearchBar&) { }
    virtual void kdSearchBarCancelButtonClicked(KDSearchBar&) { }
    // Told (the screen's delegate only) before the cancel button slides, with whether it shows.
    virtual void kdResetSubViewSizeByFlag(bool) { }
};

// The two questions: the first delegate that answers one decides; with none, editing may
// begin and end.
class KDSearchBarShouldBeginEditing {
public:
    virtual ~KDSearchBarShouldBeginEditing() = default;
    virtual bool kdSearchBarShouldBeginEditing(KDSearchBar&) = 0;
};

class KDSearchBarShouldEndEditing {
public:
    virtual ~KDSearchBarShouldEndEditing() = default;
    virtual bool kdSearchBarShouldEndEditing(KDSearchBar&) = 0;
};

} // namespace kd
