/*
 * Registers the UI classes with the base class registry, each paired with the class named as its
 * parent; View alone also gets a factory here.
 */
#include "platform/ui/UiClasses.h"

#include "platform/base/ClassRegistry.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/HttpPageEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PageDots.h"
#include "platform/ui/PanGesture.h"
#include "platform/ui/Picker.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/ProgressHud.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScriptedPageEngine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Segue.h"
#include "platform/ui/SwipeGesture.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableCell.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "platform/ui/Window.h"

namespace ui {

void registerUiClasses()
{
    // The 43 calls are alphabetical, not parent-first: Button comes before Control, and Responder
    // after its subclass Application. Each class appears once.
    base::registerClass<ActionSheet, View>();
    base::registerClass<ActivityIndicator, View>();
    base::registerClass<AlertView, View>();
    base::registerClass<Application, Responder>();
    base::registerClass<BarItem, base::Object>();
    base::registerClass<Button, Control>();
    base::registerClass<CollectionView, ScrollView>();
    base::registerClass<CollectionViewCell, View>();
    base::registerClass<Control, View>();
    base::registerClass<GestureRecognizer, base::Object>();
    base::registerClass<GradientLayer, Layer>();
    base::registerClass<HttpPageEngine, base::Object>();
    base::registerClass<Image, base::Object>();
    base::registerClass<ImageContext, base::Object>();
    base::registerClass<ImageView, View>();
    base::registerClass<Label, View>();
    base::registerClass<Layer, base::Object>();
    base::registerClass<NavigationBar, View>();
    base::registerClass<NavigationController, ViewController>();
    base::registerClass<NavigationItem, base::Object>();
    base::registerClass<PageDots, Control>();
    base::registerClass<PanGesture, GestureRecognizer>();
    base::registerClass<Picker, View>();
    base::registerClass<ProgressBar, View>();
    base::registerClass<ProgressHud, View>();
    base::registerClass<Responder, base::Object>();
    base::registerClass<ScriptedPageEngine, base::Object>();
    base::registerClass<ScrollView, View>();
    base::registerClass<Segue, base::Object>();
    base::registerClass<SwipeGesture, GestureRecognizer>();
    base::registerClass<Switch, Control>();
    base::registerClass<TableCell, View>();
    base::registerClass<TableView, ScrollView>();
    base::registerClass<TableViewController, ViewController>();
    base::registerClass<TapGesture, GestureRecognizer>();
    base::registerClass<TextField, Control>();
    // Registered under ScrollView, though its C++ base is EditableText<ScrollView>; the registered
    // parent need not be the direct base.
    base::registerClass<TextView, ScrollView>();
    base::registerClass<Toolbar, View>();
    base::registerClass<Touch, base::Object>();
    // The factory calls View::create() with no arguments and hands the result back as
    // base::Object, the type the registry works in.
    base::registerClass<View, Responder>([] { return std::static_pointer_cast<base::Object>(View::create()); });
    base::registerClass<ViewController, Responder>();
    base::registerClass<WebView, View>();
    base::registerClass<Window, View>();
}

} // namespace ui
