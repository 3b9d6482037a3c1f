#pragma once

#include "editor/presets/preset_browser_services.h"
#include "ui/views/focus_aware_views.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace velmora
{

class FoundPresetsList;
class PresetLibraryTree;

/// One item of the library tree: the hidden root, the roots "Factory", "Bank", "User",
/// "Favourites" and "Categories", a user folder (a directory below the presets folder) or a
/// category (a name in the setting "PresetCategories"). Selecting it lists its presets in the
/// result list; a right click offers the folder and category commands; "User" and user folders
/// take dropped presets. Message thread.
class PresetTreeViewItem final : public juce::TreeViewItem
{
public:
    enum Kind : int
    {
        root = 0,
        factory = 1,
        bank = 2,
        user = 3,
        userFolder = 4,
        categories = 5,
        category = 6,
        favourites = 7
    };

    /// The popup menus' result ids.
    enum MenuItem : int
    {
        restoreFactoryPresets = 1,
        newFolder = 2,
        renameFolder = 3,
        deleteFolder = 4,
        showInFinder = 5,
        newCategory = 6,
        renameCategory = 7,
        deleteCategory = 8
    };

    static constexpr int kItemHeight = 23;

    PresetTreeViewItem(juce::String name, juce::String id, Kind kind, PresetLibraryTree& tree);
    ~PresetTreeViewItem() override;

    const juce::String& getId() const noexcept { return id_; }
    const juce::String& getName() const noexcept { return name_; }
    Kind getKind() const noexcept { return kind_; }
    /// Set on the hidden root only: it offers the "Bank" root.
    void setOffersBank(bool offers) noexcept { offersBank_ = offers; }
    /// Opens and selects the item at `path` (split at "/"): the first part is a root's id,
    /// the later ones are names. No match ends quietly.
    void selectPath(const juce::StringArray& path, int depth);
    /// Lists the item's presets in the result list again.
    void listPresets();
    /// Closes and reopens the item, so that its children are read again.
    void reopen();

    /// The entries of the item's popup menu (empty when it has none).
    juce::PopupMenu createMenu() const;
    /// Runs a popup menu result on this item.
    void menuResult(int result);
    /// The directory a user item stands for.
    juce::File getFolder() const;

    // juce::TreeViewItem
    bool mightContainSubItems() override { return hasChildren_; }
    void itemOpennessChanged(bool isNowOpen) override;
    int getItemWidth() const override;
    int getItemHeight() const override { return kItemHeight; }
    void paintItem(juce::Graphics& g, int width, int height) override;
    void itemClicked(const juce::MouseEvent& event) override;
    void itemSelectionChanged(bool isNowSelected) override;
    bool isInterestedInDragSource(
        const juce::DragAndDropTarget::SourceDetails& dragSourceDetails) override;
    void itemDropped(const juce::DragAndDropTarget::SourceDetails& dragSourceDetails,
                     int insertIndex) override;

    /// Drops a drag description on this item; `copyAll` copies every preset.
    void dropDescription(const juce::String& description, bool copyAll);

private:
    bool computeHasChildren() const;
    void addChildren();
    void showRenameFolder();
    void showCategoryDialog(bool renaming);

    juce::String id_;
    juce::String name_;
    Kind kind_;
    PresetLibraryTree& tree_;
    bool offersBank_ = false;
    juce::Font font_;
    std::unique_ptr<juce::Drawable> icon_;
    std::unique_ptr<juce::Drawable> selectedIcon_;
    bool hasChildren_ = false;
};

/// The library tree: a `VEXTreeView` on a hidden root "Presets", filled from the library and
/// the settings, that lists into a result list. Message thread.
class PresetLibraryTree final : public VEXTreeView
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /// A tree item was selected (Save mode enables OK for user folders).
        virtual void libraryItemSelected(const juce::String& /*id*/) {}
    };

    /// `list` (not owned) must outlive the tree; `listener` may be null. Opens the root, which
    /// creates the roots ("Factory", "Favourites" and "Categories" not in Save mode; "Bank"
    /// when the services hold a bank text).
    PresetLibraryTree(PresetBrowserServices services, FoundPresetsList& list, Listener* listener);
    ~PresetLibraryTree() override;

    const PresetBrowserServices& getServices() const noexcept { return s_; }
    FoundPresetsList& getList() noexcept { return list_; }
    PresetTreeViewItem& getRoot() noexcept { return *root_; }

    /// Selects the item a library id names (a root's id, then names), as the manager's
    /// initial selection does.
    void selectId(const juce::String& id);
    /// The selected item's id; empty when nothing is selected.
    juce::String getSelectedFolderId() const;
    /// The first item with this id, or null.
    PresetTreeViewItem* findItem(const juce::String& id) const;

    void notifySelected(const juce::String& id);

private:
    PresetBrowserServices s_;
    FoundPresetsList& list_;
    Listener* listener_;
    std::unique_ptr<PresetTreeViewItem> root_;
};

} // namespace velmora
