#pragma once

#include <functional>
#include <memory>
#include <string>

namespace ui {

class View;

// What the phone shows, as a person would read it: the visible windows back to front, each a line
// per view that shows something (texts, buttons with their tags, fields, pictures by resource
// name, switches, web pages) in reading order (top to bottom, then left to right among siblings),
// indented under the views that show something around them; then the
// alerts and action sheets that are up. Hidden and transparent views are left out:
//   window
//     navigation "我的红包" back "首页"
//     "今日还剩 3 次机会"
//     button "摇一摇" #12
//     picture shake_hand 120x120
//     field #3 "" placeholder "请输入手机号"
//   alert "提示" "网络不可用" buttons "确定" "取消" #2 (the tag the app gave it)
// Used by the program's console and by tests.
struct ScreenTextOptions {
    // A label set from markup shows it beside its text: "价格" markup "<b>价格</b>".
    bool markup = false;
};
std::string describeScreen(ScreenTextOptions const& options = {});
std::string describeView(View& root);

// The first view that is shown (not hidden, not transparent, in a visible window; the front-most
// window first, then in tree order) and matches; null when none does.
std::shared_ptr<View> findShownView(std::function<bool(View&)> const& match);
std::shared_ptr<View> findShownViewWithTag(int tag);
// A view whose text (a button's title, a label's text, a field's text or placeholder) is `text`;
// when none is, one whose text contains it. Buttons come before other views.
std::shared_ptr<View> findShownViewWithText(std::string const& text);

} // namespace ui
