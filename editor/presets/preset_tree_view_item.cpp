/*
 * Shows the preset library as a tree and turns selections, menu commands and drops on its rows
 * into work on the result list, the settings and the disk. Rows are short-lived: opening an item
 * creates its children from the folder or the settings, and closing it deletes them. Menus,
 * dialogs and alerts answer later, so their callbacks hold a safe pointer to the tree and, where
 * they need a row, its id for findItem instead of the item. After a change, reopen rebuilds the
 * children. Selecting a row fills the result list through listPresets and then tells the listener.
 */
#include "editor/presets/preset_tree_view_item.h"

#include "core/interfaces/preset_loader.h"
#include "core/library/file_system.h"
#include "core/library/preset_finder.h"
#include "core/library/preset_id.h"
#include "core/settings/settings.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/library_edits.h"
#include "editor/presets/preset_mover.h"
#include "ui/dialogs/alerts.h"
#include "ui/dialogs/generic_name_dialog.h"
#include "ui/dialogs/modal_dialog.h"
#include "ui/dialogs/new_folder_dialog.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/recoloured_icon.h"
#include "ui/resources/svg_resource_holder.h"

namespace velmora
{

namespace
{

constexpr juce::uint32 kBackground = 0xff606060;
constexpr juce::uint32 kFocusedSelection = 0xff6686ae;
constexpr juce::uint32 kSelection = 0xff8099b7;
constexpr juce::uint32 kText = 0xfff0f0f0;
constexpr juce::uint32 kSelectedIcon = 0xfffefefe;

using TreePointer = juce::Component::SafePointer<PresetLibraryTree>;

const char* iconFor(PresetTreeViewItem::Kind kind)
{
    switch (kind)
    {
    case PresetTreeViewItem::categories:
    case PresetTreeViewItem::category:
        return "framework/categories.svg";
    case PresetTreeViewItem::favourites:
        return "framework/favourite.svg";
    default:
        return "framework/folder.svg";
    }
}

/// An icon of the packages, or none when they lack it: the tree draws without icons rather
/// than fail.
std::unique_ptr<juce::Drawable> loadIcon(const char* path, std::optional<juce::uint32> colour)
{
    try
    {
        return colour ? loadRecolouredIcon(path, juce::Colour(*colour))
                      : SvgResourceHolder::getInstance()->createCopy(path);
    }
    catch (const std::exception&)
    {
        // A null icon is a normal result: paintItem tests the pointer before drawing.
        return nullptr;
    }
}

void warn(const juce::String& message, juce::Component* over, ModalOwner* owner)
{
    showOkAlert(kWarningIcon, message, nullptr, over, owner);
}

/// Answers an alert with a function; alerts drop it unanswered when their component went.
class AnswerCallback final : public PopupAlertDialogCallback
{
public:
    explicit AnswerCallback(std::function<void(int)> answer) : answer_(std::move(answer)) {}
    void alertClosed(int result) override { answer_(result); }

private:
    std::function<void(int)> answer_;
};

/// A name validator built on one of the library's checks.
class NameValidator final : public GenericNameDialog::Validator
{
public:
    NameValidator(std::function<juce::String(const juce::String&)> problem, ModalOwner* owner)
        : problem_(std::move(problem)), owner_(owner)
    {
    }

    void validate(juce::Component* dialog, const juce::String& name,
                  ValidatorConfirmation& confirmation) override
    {
        // The check answers with the text to show, and an empty text means the name is accepted.
        // Only an accepted name reaches confirm.
        const auto problem = problem_(name);
        if (problem.isNotEmpty())
            warn(problem, dialog, owner_);
        else
            confirmation.confirm();
    }

private:
    std::function<juce::String(const juce::String&)> problem_;
    ModalOwner* owner_;
};

/// Hands the accepted name of its dialog to an action, only while the dialog and the tree
/// exist.
class NameDialogClosed final : public ModalDialogCallback
{
public:
    NameDialogClosed(GenericNameDialog* dialog, const TreePointer& tree,
                     std::function<void(PresetLibraryTree&, const juce::String&)> action)
        : dialog_(dialog), tree_(tree), action_(std::move(action))
    {
    }

    void dialogClosed(bool ok) override
    {
        // The name is read from the dialog itself, so the dialog has to exist here as well as the
        // tree; a cancelled dialog runs no action.
        if (ok && dialog_ != nullptr && tree_ != nullptr)
            action_(*tree_, dialog_->getName());
    }

private:
    juce::Component::SafePointer<GenericNameDialog> dialog_;
    TreePointer tree_;
    std::function<void(PresetLibraryTree&, const juce::String&)> action_;
};

void showNameDialog(const juce::String& title, const juce::String& initialName,
                    std::function<juce::String(const juce::String&)> problem,
                    const TreePointer& tree,
                    std::function<void(PresetLibraryTree&, const juce::String&)> action)
{
    const auto& s = tree->getServices();
    auto dialog = GenericNameDialog::create(
        initialName, std::make_unique<NameValidator>(std::move(problem), s.modalOwner), "Name:");
    // Built while dialog still owns the component: after the std::move below, dialog.get() would
    // be null and the action would never run.
    auto callback = std::make_shared<NameDialogClosed>(dialog.get(), tree, std::move(action));
    showModalDialog(title, std::move(dialog), std::move(callback), juce::Colour(kDialogBackground),
                    true, kCloseButtonOnly, s.dialogScale, s.modalOwner);
}

/// The mover's questions as alerts over the tree, which end with it.
class TreePrompts final : public PresetMoverPrompts
{
public:
    explicit TreePrompts(const TreePointer& tree) : tree_(tree) {}

    void askOverwrite(const juce::String& message, std::function<void(bool)> answer) override
    {
        // With the tree gone, answer is destroyed unanswered, which releases the mover it holds
        // and ends the drop. Only result 1 counts as "Yes".
        if (tree_ != nullptr)
            showYesNoAlert(kQuestionIcon, message,
                           std::make_unique<AnswerCallback>([answer = std::move(answer)](int result)
                                                            { answer(result == 1); }),
                           tree_.getComponent(), tree_->getServices().modalOwner);
    }

    void reportFailure(const juce::String& message, std::function<void()> resume) override
    {
        if (tree_ != nullptr)
            showOkAlert(
                kWarningIcon, message,
                std::make_unique<AnswerCallback>([resume = std::move(resume)](int) { resume(); }),
                tree_.getComponent(), tree_->getServices().modalOwner);
    }

private:
    TreePointer tree_;
};

/// Selects the parent and removes the item from it.
void removeItem(PresetTreeViewItem& item)
{
    auto* parent = item.getParentItem();
    if (parent == nullptr)
        return;
    // Selected first, so the result list switches from the removed item to its parent. The removal
    // then deletes the item, and callers must not use their reference afterwards.
    parent->setSelected(true, true);
    parent->removeSubItem(item.getIndexInParent(), true);
}

/// Reopens the parent of the item with `id` and selects its child named `name`, or itself.
void reopenAndSelect(PresetLibraryTree& tree, const juce::String& parentId,
                     const juce::String& name)
{
    auto* parent = tree.findItem(parentId);
    if (parent == nullptr)
        return;
    // Deletes and recreates the child rows, so older pointers to them become invalid and the
    // search by name has to come after it.
    parent->reopen();
    for (int i = 0; i < parent->getNumSubItems(); ++i)
        if (auto* child = dynamic_cast<PresetTreeViewItem*>(parent->getSubItem(i));
            child != nullptr && child->getName() == name)
        {
            child->setSelected(true, true);
            return;
        }
    parent->setSelected(true, true);
}

} // namespace

PresetTreeViewItem::PresetTreeViewItem(juce::String name, juce::String id, Kind kind,
                                       PresetLibraryTree& tree)
    : id_(std::move(id)), name_(std::move(name)), kind_(kind), tree_(tree),
      font_(sharedFontOrDefault(&FontHolder::getRegular)), icon_(loadIcon(iconFor(kind), {})),
      selectedIcon_(loadIcon(iconFor(kind), kSelectedIcon))
{
    // Reads kind_ and, through tree_, the tree's services, so the tree needs those in place before
    // it creates an item.
    hasChildren_ = computeHasChildren();
}

PresetTreeViewItem::~PresetTreeViewItem() = default;

// Other kinds, or a missing file system, give an empty File. It neither exists nor is a directory,
// so callers need only test the result.
juce::File PresetTreeViewItem::getFolder() const
{
    const auto* fileSystem = tree_.getServices().fileSystem;
    if (fileSystem == nullptr || (kind_ != user && kind_ != userFolder))
        return {};
    return filesystem::fileForPath(fileSystem->getFolderForId(id_));
}

// Tells whether the item would have rows if opened, without creating them. Folders count only
// their subfolders, since preset files appear in the result list. The answer is cached in
// hasChildren_ and refreshed on opening, closing and reopening, so a folder created on disk in
// between is noticed only then.
bool PresetTreeViewItem::computeHasChildren() const
{
    switch (kind_)
    {
    case root:
        return true;
    case categories:
        return !settings::getPresetCategories(tree_.getServices().settings).isEmpty();
    case user:
    case userFolder:
    {
        const auto folder = getFolder();
        return folder.isDirectory() &&
               folder.getNumberOfChildFiles(juce::File::findDirectories) > 0;
    }
    default:
        return false;
    }
}

void PresetTreeViewItem::itemOpennessChanged(bool isNowOpen)
{
    hasChildren_ = computeHasChildren();
    if (isNowOpen)
    {
        // Rows already present are kept, as a second addChildren would list each child twice.
        // Closing deletes them, so the next opening reads the disk or the settings afresh.
        if (getNumSubItems() == 0)
            addChildren();
    }
    else
    {
        clearSubItems();
    }
}

// Creates one level of rows; deeper levels follow when a child is opened. A folder's id extends
// its parent's, which lets getFolder find it on disk: under the id P, the folder "Bass" gets
// P/Bass. While saving, the root offers only User and, if there is one, the bank.
void PresetTreeViewItem::addChildren()
{
    const auto& s = tree_.getServices();
    const bool saving = s.mode == PresetManagerMode::save;
    const auto add = [this](const juce::String& name, const juce::String& id, Kind kind)
    { addSubItem(new PresetTreeViewItem(name, id, kind, tree_)); };
    switch (kind_)
    {
    case root:
        if (!saving)
            add("Factory", tags::factoryTag, factory);
        if (offersBank_)
            add("Bank", tags::bankChunkTag, bank);
        add("User", tags::userTag, user);
        if (!saving)
        {
            add("Favourites", tags::favouritesTag, favourites);
            add("Categories", tags::categoriesTag, categories);
        }
        break;
    case user:
    case userFolder:
    {
        const auto folder = getFolder();
        if (!folder.isDirectory())
            break;
        for (const auto& child : folder.findChildFiles(juce::File::findDirectories, false, "*"))
            add(child.getFileName(), id_ + "/" + child.getFileName(), userFolder);
        break;
    }
    case categories:
        for (const auto& name : settings::getPresetCategories(s.settings))
            add(name, juce::String(tags::categoriesTag) + "/" + name, category);
        break;
    default:
        break;
    }
}

void PresetTreeViewItem::reopen()
{
    // Opening an item that is already open changes nothing in JUCE, so it is closed first. The two
    // changes drive itemOpennessChanged, which drops the rows and builds them again.
    setOpen(false);
    hasChildren_ = computeHasChildren();
    setOpen(true);
}

// Follows path one level per call. The first entry is compared with ids, because a top row's label
// differs from its tag ("Factory" against "[Fact]"); later entries are compared with names. An
// entry that matches no row ends the walk with the selection unchanged and the rows above it left
// open.
void PresetTreeViewItem::selectPath(const juce::StringArray& path, int depth)
{
    if (depth >= path.size())
        return;
    for (int i = 0; i < getNumSubItems(); ++i)
    {
        auto* child = dynamic_cast<PresetTreeViewItem*>(getSubItem(i));
        if (child == nullptr || (depth == 0 ? child->id_ : child->name_) != path[depth])
            continue;
        // Opened before the recursion, because opening creates the rows that the next call looks
        // through.
        child->setOpen(true);
        if (depth == path.size() - 1)
            child->setSelected(true, true);
        else
            child->selectPath(path, depth + 1);
        return;
    }
}

int PresetTreeViewItem::getItemWidth() const
{
    // The text starts 28 pixels in, after the icon, which leaves 4 pixels behind it: a name 100
    // pixels wide gives 132.
    return font_.getStringWidth(name_) + 32;
}

void PresetTreeViewItem::paintItem(juce::Graphics& g, int width, int height)
{
    const bool chosen = isSelected();
    if (chosen)
        g.fillAll(juce::Colour(tree_.isFocused() ? kFocusedSelection : kSelection));
    g.setColour(juce::Colour(kText));
    g.setFont(font_);
    g.drawText(name_, 28, 0, width, height, juce::Justification::centredLeft, true);
    // The icon is a square 8 pixels smaller than the row height: in a row 20 high it is 12 by 12
    // and ends at 20, before the text at 28.
    if (const auto& drawable = chosen ? selectedIcon_ : icon_)
        drawable->drawWithin(
            g, juce::Rectangle<float>(8.0f, 4.0f, float(height - 8), float(height - 8)),
            juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Builds the commands for this kind of item; root, bank and favourites get none, and itemClicked
// then shows no menu. The chosen id goes to menuResult, so an item added here needs a case there.
// No id may be 0, which JUCE returns for a dismissed menu.
juce::PopupMenu PresetTreeViewItem::createMenu() const
{
    juce::PopupMenu menu;
    switch (kind_)
    {
    case factory:
        menu.addItem(restoreFactoryPresets, "Restore Factory Presets");
        break;
    case user:
        menu.addItem(newFolder, "New Folder");
        menu.addSeparator();
        menu.addItem(showInFinder, showInFinderLabel());
        break;
    case userFolder:
        menu.addItem(newFolder, "New Folder");
        menu.addItem(renameFolder, "Rename Folder");
        menu.addItem(deleteFolder, "Delete Folder");
        menu.addSeparator();
        menu.addItem(showInFinder, showInFinderLabel());
        break;
    case categories:
        menu.addItem(newCategory, "New Category");
        break;
    case category:
        menu.addItem(renameCategory, "Rename Category");
        menu.addItem(deleteCategory, "Delete Category");
        break;
    default:
        break;
    }
    return menu;
}

void PresetTreeViewItem::itemClicked(const juce::MouseEvent& event)
{
    if (!event.mods.isPopupMenu() || juce::Desktop::getInstance().isHeadless())
        return;
    auto menu = createMenu();
    if (menu.getNumItems() == 0)
        return;
    // Items come and go with their parent's openness: the answer finds this one by its id,
    // and only while the tree exists.
    TreePointer tree(&tree_);
    menu.showMenuAsync(juce::PopupMenu::Options().withDeletionCheck(tree_),
                       [tree, id = id_](int result)
                       {
                           if (tree == nullptr || result == 0)
                               return;
                           if (auto* item = tree->findItem(id))
                               item->menuResult(result);
                       });
}

// Runs one command on the item. Commands that ask something first return at once, and their
// callbacks find the item again by id, since this one may be deleted by then.
void PresetTreeViewItem::menuResult(int result)
{
    const auto& s = tree_.getServices();
    TreePointer tree(&tree_);
    switch (result)
    {
    case restoreFactoryPresets:
        // Emptying the list of hidden presets brings them all back; the result list is then filled
        // again to show them.
        settings::setDeletedFactoryPresets(s.settings, {});
        listPresets();
        break;
    case newFolder:
        if (const auto folder = getFolder(); folder.isDirectory())
            showNewFolderDialog(
                folder.getFullPathName(), &tree_, s.dialogScale,
                [tree, id = id_](const juce::File&)
                {
                    if (tree != nullptr)
                        if (auto* item = tree->findItem(id))
                            item->reopen();
                },
                s.modalOwner);
        break;
    case renameFolder:
        showRenameFolder();
        break;
    case deleteFolder:
        showYesNoAlert(kQuestionIcon,
                       "Would you like to delete this folder and all of its contents?",
                       std::make_unique<AnswerCallback>(
                           [tree, id = id_](int answer)
                           {
                               // Looked up at answer time: if the row went away while the question
                               // was open, this is null and nothing is deleted.
                               auto* item = tree != nullptr ? tree->findItem(id) : nullptr;
                               if (answer != 1 || item == nullptr)
                                   return;
                               // The row goes only once the folder is deleted; on failure the tree
                               // stays as it was.
                               if (!library::deleteFolder(item->getFolder()))
                                   warn("The folder could not be deleted. Please ensure that you "
                                        "have permission to delete this folder.",
                                        tree.getComponent(), tree->getServices().modalOwner);
                               else
                                   removeItem(*item);
                           }),
                       &tree_, s.modalOwner);
        break;
    case showInFinder:
        if (const auto folder = getFolder(); folder.exists())
            folder.revealToUser();
        break;
    case newCategory:
        showCategoryDialog(false);
        break;
    case renameCategory:
        showCategoryDialog(true);
        break;
    case deleteCategory:
        showYesNoAlert(kQuestionIcon, "Would you like to delete this category?",
                       std::make_unique<AnswerCallback>(
                           [tree, id = id_](int answer)
                           {
                               auto* item = tree != nullptr ? tree->findItem(id) : nullptr;
                               if (answer != 1 || item == nullptr)
                                   return;
                               // The name is read before removeItem, which deletes the item.
                               library::removeCategory(tree->getServices().settings,
                                                       item->getName());
                               removeItem(*item);
                           }),
                       &tree_, s.modalOwner);
        break;
    default:
        break;
    }
}

// Asks for a new name and renames the folder on disk. The callbacks capture the folder, the old
// name and the parent's id as values, because rows can be rebuilt while the dialog is open. The
// parent's id is the one needed afterwards: renaming changes the folder's own id but not its
// parent's.
void PresetTreeViewItem::showRenameFolder()
{
    const auto folder = getFolder();
    auto* parent = dynamic_cast<PresetTreeViewItem*>(getParentItem());
    if (!folder.isDirectory() || parent == nullptr)
        return;
    const auto parentPath = folder.getParentDirectory().getFullPathName();
    showNameDialog(
        "Rename Folder", name_,
        [oldName = name_, parentPath](const juce::String& name)
        { return library::folderRenameProblem(oldName, parentPath, name); },
        TreePointer(&tree_),
        [folder, parentId = parent->getId()](PresetLibraryTree& tree, const juce::String& name)
        {
            if (!library::renameFolder(folder, name))
            {
                warn("Folder could not be renamed. Please ensure that you have permission to "
                     "rename this folder.",
                     &tree, tree.getServices().modalOwner);
                return;
            }
            reopenAndSelect(tree, parentId, name);
        });
}

void PresetTreeViewItem::showCategoryDialog(bool renaming)
{
    auto* settings = tree_.getServices().settings;
    const auto oldName = renaming ? name_ : juce::String();
    auto* parent = dynamic_cast<PresetTreeViewItem*>(getParentItem());
    if (renaming && parent == nullptr)
        return;
    // The item to rebuild is the one that holds the category rows: the parent when a category is
    // renamed, this item when one is added.
    const auto reopenId = renaming ? parent->getId() : id_;
    showNameDialog(
        renaming ? "Rename Category" : "New Category Name", oldName,
        [settings, oldName](const juce::String& name) {
            // The categories are read at each check, so a change made while the dialog is open is
            // taken into account.
            return library::categoryNameProblem(settings::getPresetCategories(settings), oldName,
                                                name);
        },
        TreePointer(&tree_),
        [oldName, reopenId, renaming](PresetLibraryTree& tree, const juce::String& name)
        {
            auto* s = tree.getServices().settings;
            if (!renaming)
            {
                library::addCategory(s, name);
                if (auto* item = tree.findItem(reopenId))
                    item->reopen();
            }
            else if (library::renameCategory(s, oldName, name))
            {
                reopenAndSelect(tree, reopenId, name);
            }
        });
}

// Fills the result list according to the kind of item. Kinds without a case, such as categories,
// leave it empty, and so does favourites when the services have no favourites list. A category is
// listed by a word search with its name as the text.
void PresetTreeViewItem::listPresets()
{
    auto& list = tree_.getList();
    // Stopped before clearing, so rows that a search adds up to its stop are removed as well.
    list.stopSearch();
    list.clearResults();
    switch (kind_)
    {
    case user:
    case userFolder:
        list.listFolder(id_);
        break;
    case factory:
        list.listFactoryPresets();
        break;
    case bank:
        list.listBankPresets();
        break;
    case category:
        list.startSearch(presetfinder::wordsMode, {}, name_);
        break;
    case favourites:
        if (tree_.getServices().favourites != nullptr)
            list.startSearch(presetfinder::favouritesMode, *tree_.getServices().favourites, name_);
        break;
    default:
        break;
    }
}

void PresetTreeViewItem::itemSelectionChanged(bool isNowSelected)
{
    // JUCE also reports the loss of a selection; without this return, the item left behind would
    // fill the list with its own presets.
    if (!isNowSelected)
        return;
    listPresets();
    tree_.notifySelected(id_);
}

bool PresetTreeViewItem::isInterestedInDragSource(
    const juce::DragAndDropTarget::SourceDetails& dragSourceDetails)
{
    // The tree view offers a drop that an item refuses, or one near an item's edge, to the
    // item's parent as an insertion: only the item under the pointer takes it.
    if ((kind_ != user && kind_ != userFolder) ||
        tree_.getItemAt(dragSourceDetails.localPosition.y) != this)
        return false;
    // The first line is the id of the folder the presets came from, so dropping them back onto it
    // is refused, as is an empty description.
    juce::StringArray lines;
    lines.addLines(dragSourceDetails.description.toString());
    return !lines.isEmpty() && lines[0] != id_;
}

void PresetTreeViewItem::itemDropped(
    const juce::DragAndDropTarget::SourceDetails& dragSourceDetails, int)
{
    dropDescription(dragSourceDetails.description.toString(),
                    juce::ModifierKeys::getCurrentModifiers().isShiftDown());
}

// Starts the mover and returns, possibly while it waits at a question. The functions given to it
// therefore hold safe pointers to the tree and the list instead of this item. The mover keeps a
// reference to the file system, which has to outlive an open question.
void PresetTreeViewItem::dropDescription(const juce::String& description, bool copyAll)
{
    const auto& s = tree_.getServices();
    if (description.isEmpty() || s.fileSystem == nullptr || (kind_ != user && kind_ != userFolder))
        return;
    TreePointer tree(&tree_);
    juce::Component::SafePointer<FoundPresetsList> list(&tree_.getList());
    PresetMover::start({*s.fileSystem,
                        [tree, loader = s.presetLoader](const juce::String& id) {
                            // With the tree gone, the empty text makes the mover report a failure,
                            // TreePrompts drops that report, and the drop ends. With only the
                            // loader missing, the user sees the failure.
                            return tree != nullptr && loader != nullptr ? loader->exportPreset(id)
                                                                        : juce::String();
                        },
                        [list](const juce::String& id)
                        {
                            if (list != nullptr)
                                list->removePresetById(id);
                        },
                        std::make_shared<TreePrompts>(tree)},
                       description, id_, copyAll);
}

PresetLibraryTree::PresetLibraryTree(PresetBrowserServices services, FoundPresetsList& list,
                                     Listener* listener)
    : s_(std::move(services)), list_(list), listener_(listener)
{
    setColour(juce::TreeView::backgroundColourId, juce::Colour(kBackground));
    setRootItemVisible(false);
    // Items read the tree's services while they are built, so s_ has to be filled by now.
    root_ = std::make_unique<PresetTreeViewItem>("Presets", juce::String(),
                                                 PresetTreeViewItem::root, *this);
    // Set before the root opens, because addChildren reads the flag at that moment; set later, the
    // Bank row would be missing until the root was rebuilt.
    root_->setOffersBank(s_.bankText.isNotEmpty());
    setRootItem(root_.get());
    root_->setOpen(true);
}

PresetLibraryTree::~PresetLibraryTree()
{
    // TreeView does not own its root. Members are destroyed before the base class, so without this
    // call the view would still point to the deleted root_ during its own destruction.
    setRootItem(nullptr);
}

// Selects the row for an id by following its parts from the root and opening rows on the way, so
// unlike findItem it can reach rows whose parents are closed. The selection also fills the result
// list and informs the listener.
void PresetLibraryTree::selectId(const juce::String& id)
{
    juce::StringArray path;
    splitPath(id, path);
    root_->selectPath(path, 0);
}

// Gives the id of whichever kind of item is selected, so it can also be a tag such as "[Fact]" or
// a category id; empty when nothing is selected.
juce::String PresetLibraryTree::getSelectedFolderId() const
{
    if (const auto* item = dynamic_cast<PresetTreeViewItem*>(getSelectedItem(0)))
        return item->getId();
    return {};
}

namespace
{

// Searches depth first below item, which is not compared itself, so the root is never found. Only
// rows that exist are seen: an item under a closed parent gives null, and callers have to allow
// for that.
PresetTreeViewItem* findIn(juce::TreeViewItem& item, const juce::String& id)
{
    for (int i = 0; i < item.getNumSubItems(); ++i)
    {
        auto* child = dynamic_cast<PresetTreeViewItem*>(item.getSubItem(i));
        if (child == nullptr)
            continue;
        if (child->getId() == id)
            return child;
        if (auto* found = findIn(*child, id))
            return found;
    }
    return nullptr;
}

} // namespace

PresetTreeViewItem* PresetLibraryTree::findItem(const juce::String& id) const
{
    return findIn(*root_, id);
}

void PresetLibraryTree::notifySelected(const juce::String& id)
{
    if (listener_ != nullptr)
        listener_->libraryItemSelected(id);
}

} // namespace velmora
