#pragma once

#include "core/presets/partset_registry.h"
#include "ui/views/focus_aware_views.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

class ModalOwner;
class PopupDialogController;
class PresetLoader;
class PartsetBrowserComponent;

namespace filesystem
{
class FileSystem;
}

/// The browser's tree: the root item shown without its open/close button, items open by
/// default, several may be selected. Return closes the browser with commit; Delete and
/// Backspace ask to remove the selected partsets.
class PartsetTreeView final : public VEXTreeView
{
public:
    PartsetTreeView(PartsetBrowserComponent& browser, PopupDialogController* controller);
    bool keyPressed(const juce::KeyPress& key) override;

private:
    PartsetBrowserComponent& browser_;
    PopupDialogController* controller_;
};

/// The root: the kind's group name beside the folder icon. Opening lists the partsets, closing
/// removes them.
class RootPartsetTreeViewItem final : public juce::TreeViewItem
{
public:
    explicit RootPartsetTreeViewItem(PartsetBrowserComponent& browser);
    ~RootPartsetTreeViewItem() override;

    bool mightContainSubItems() override { return true; }
    int getItemHeight() const override { return 18; }
    int getItemWidth() const override;
    void paintItem(juce::Graphics& g, int width, int height) override;
    void paintOpenCloseButton(juce::Graphics&, const juce::Rectangle<float>&, juce::Colour,
                              bool) override
    {
    }
    void itemOpennessChanged(bool isNowOpen) override;
    void itemClicked(const juce::MouseEvent& event) override;

    /// Closes and reopens the root, listing the partsets anew.
    void refresh();
    /// The menu's results: 1 "Restore Factory Partsets", 2 "Show In Finder".
    void menuResult(int result);

private:
    PartsetBrowserComponent& browser_;
    juce::Font font_;
    std::unique_ptr<juce::Drawable> icon_;
};

/// One partset; selecting it applies it.
class NodePartsetTreeViewItem final : public juce::TreeViewItem
{
public:
    NodePartsetTreeViewItem(juce::String name, juce::String id, PartsetBrowserComponent& browser);

    const juce::String& getName() const noexcept { return name_; }
    const juce::String& getId() const noexcept { return id_; }

    bool mightContainSubItems() override { return false; }
    int getItemHeight() const override { return 18; }
    int getItemWidth() const override;
    juce::String getUniqueName() const override { return id_; }
    void paintItem(juce::Graphics& g, int width, int height) override;
    void itemSelectionChanged(bool isNowSelected) override;
    void itemClicked(const juce::MouseEvent& event) override;
    void itemDoubleClicked(const juce::MouseEvent& event) override;

private:
    juce::String name_;
    juce::String id_;
    PartsetBrowserComponent& browser_;
    juce::Font font_;
};

/// The partset browser: lists the factory and user partsets of one kind; selecting one applies
/// it at once, "OK" keeps it and "Cancel" asks the editor to restore the program from before
/// the browser opened. 240 by 288 on the product panel. Its question belongs to `modalOwner`
/// (may be null), the editor. Message thread.
class PartsetBrowserComponent final : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 288;

    PartsetBrowserComponent(PartsetInfo partset, juce::StringArray deletedFactoryPartsets,
                            juce::String factoryPartsetsXml, int partsetIndex,
                            PopupDialogController* popupController, PresetLoader* presetLoader,
                            filesystem::FileSystem* fileSystem, ModalOwner* modalOwner);
    ~PartsetBrowserComponent() override;

    PartsetInfo getPartsetInfo() const { return partset_; }
    juce::StringArray getDeletedFactoryPartsets() const { return deletedFactoryPartsets_; }

    void buttonClicked(juce::Button* button) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    PartsetTreeView& getTree() noexcept { return *tree_; }
    RootPartsetTreeViewItem& getRoot() noexcept { return *rootItem_; }
    juce::TextButton& getOkButton() noexcept { return *okButton_; }
    juce::TextButton& getCancelButton() noexcept { return *cancelButton_; }

    /// Fills the root with the partsets of the kind.
    void listInto(RootPartsetTreeViewItem& root);
    /// Applies the partset that a node names.
    void apply(const juce::String& id);
    /// Closes through the controller; nothing without one.
    void close(bool commit);
    /// Asks whether to remove the selected partsets (nothing when no partset is selected);
    /// "OK" removes them.
    void askToRemoveSelected();
    /// Removes the selected partsets and lists anew.
    void removeSelected();
    /// Empties the deleted list and lists anew.
    void restoreFactoryPartsets();
    /// Shows the kind's user folder in the file manager when it exists.
    void revealUserFolder();

private:
    juce::DropShadower shadow_;
    PartsetInfo partset_;
    juce::StringArray deletedFactoryPartsets_;
    juce::String factoryPartsetsXml_;
    int partsetIndex_;
    PopupDialogController* popupController_;
    PresetLoader* presetLoader_;
    filesystem::FileSystem* fileSystem_;
    ModalOwner* modalOwner_;
    // The tree goes before its root item.
    std::unique_ptr<RootPartsetTreeViewItem> rootItem_;
    std::unique_ptr<PartsetTreeView> tree_;
    std::unique_ptr<juce::TextButton> okButton_;
    std::unique_ptr<juce::TextButton> cancelButton_;
};

} // namespace velmora
