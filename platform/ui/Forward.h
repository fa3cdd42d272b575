#pragma once

// Declarations of the view tree's classes, for headers that hold them by pointer or take them by
// reference and so need no definition. A source that calls into one includes its own header.

namespace ui {

class ActionSheet;
class ActivityIndicator;
class AlertView;
class Application;
class BarItem;
class Button;
class CollectionView;
class CollectionViewCell;
class Control;
class CopyableLabel;
class GestureRecognizer;
class Image;
class ImageView;
class JsBridge;
class Label;
class Layer;
class MarkupLabel;
class NavigationBar;
class NavigationController;
class NavigationItem;
class PageDots;
class PanGesture;
class Picker;
class ProgressBar;
class ProgressHud;
class ScrollView;
class Segue;
class Switch;
class TableCell;
class TableView;
class TableViewController;
class TapGesture;
class TextField;
class TextView;
class Toolbar;
class View;
class ViewController;
class WebView;
class Window;

} // namespace ui
