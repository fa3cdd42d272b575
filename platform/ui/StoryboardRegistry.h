#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The app's storyboards: each name has an initial scene id and scenes by id, each with a factory
// that builds its controller through the storyboard path. Outlets are made by the scene's view
// builder when the controller's view loads (the views own them; controllers hold them weakly),
// and awake-from-nib runs on the controller once it is made. An unknown storyboard or scene
// gives null and a log line, never a crash. Main thread only.
class StoryboardRegistry {
public:
    using Factory = std::function<std::shared_ptr<ViewController>(SceneCoder const& coder)>;

    static StoryboardRegistry& shared();
    void resetForTesting();

    void registerStoryboard(std::string const& name, std::string const& initialSceneId);
    void registerScene(std::string const& storyboard, std::string const& sceneId, Factory factory);
    bool hasScene(std::string const& storyboard, std::string const& sceneId) const;
    // Whether the storyboard is registered with an initial scene it has.
    bool hasInitialScene(std::string const& storyboard) const;
    // The scene a route naming the storyboard alone opens (none when it has no initial scene).
    std::optional<std::string> initialScene(std::string const& storyboard) const;
    // Every scene as "Storyboard@Scene", in name order.
    std::vector<std::string> routes() const;

    std::shared_ptr<ViewController> instantiate(std::string const& storyboard, std::string const& sceneId);
    std::shared_ptr<ViewController> instantiateInitial(std::string const& storyboard);

    // Factories. A scene of class T, whose view the builder makes (setting T's outlets).
    template<typename T>
    static Factory scene(std::function<std::shared_ptr<View>(T&)> buildView = {})
    {
        return [buildView](SceneCoder const& coder) -> std::shared_ptr<ViewController> {
            auto controller = base::allocate<T>();
            ViewController::ViewBuilder builder;
            if (buildView)
                builder = [buildView](ViewController& c) { return buildView(static_cast<T&>(c)); };
            prepare(*controller, coder, std::move(builder));
            return controller;
        };
    }
    // A scene made by class name through the class registry: null, with a log line naming the
    // class, when nobody registered it as a controller (the scene then fails to open).
    static Factory classScene(std::string className, ViewController::ViewBuilder buildView = {});
    // A plain controller standing in for a screen not built yet; its class name is the scene id.
    static Factory stubScene();
    // A navigation controller whose root is another scene of the same storyboard.
    static Factory navigationScene(std::string rootSceneId);

    struct Instantiation {
        std::string storyboard;
        std::string sceneId;
        bool found = false;
    };
    std::vector<Instantiation> const& instantiations() const { return m_instantiations; }

private:
    static void prepare(ViewController& controller, SceneCoder const& coder, ViewController::ViewBuilder builder);

    struct Storyboard {
        std::string initialSceneId;
        std::map<std::string, Factory> scenes;
    };
    std::map<std::string, Storyboard> m_storyboards;
    std::vector<Instantiation> m_instantiations;
};

} // namespace ui
