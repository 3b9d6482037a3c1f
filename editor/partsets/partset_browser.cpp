/*
 * Shows a popup tree of partsets in which selecting a row loads it at once, and closing decides
 * whether that choice is kept. The browser owns the tree, the root item and the buttons, and the
 * items call back into it for listing, applying and removing. Opening the root builds its rows
 * from the factory XML, the deleted list and the file system, and closing it deletes them, so
 * every change to the list is shown by closing and reopening the root. Menus and the removal
 * question answer later, and therefore hold safe pointers to the browser rather than to rows.
 */
#include "editor/partsets/partset_browser.h"

#include "core/interfaces/popup_dialog_controller.h"
#include "core/interfaces/preset_loader.h"
#include "core/library/preset_id.h"
#include "editor/partsets/partset_list.h"
#include "ui/dialogs/alerts.h"
#include "ui/look_and_feel/vex_look_and_feel.h"
#include "ui/resources/font_holder.h"
#include "ui/resources/svg_resource_holder.h"
#include "ui/views/key_predicates.h"

#include <exception>

namespace velmora
{
namespace
{

constexpr juce::uint32 kPanelColour = 0xff484848;
constexpr juce::uint32 kUnselectedText = 0xff555555;
// Leaves room for the root's icon, which ends at x = 19 in an 18 pixel row. Partset rows have no
// icon but keep the same indent.
constexpr int kTextLeft = 22;

// A missing font file leaves JUCE's default font at the same height.
juce::Font semiboldFont()
{
    try
    {
        return FontHolder::getInstance()->getSemibold();
    }
    catch (const std::exception&)
    {
        return juce::Font(FontHolder::kHeight);
    }
}

// Only a selected row fills its background, and the fill covers the entire row, so anything else
// in the row must be drawn after this call. Text too long for the width left after the indent is
// shortened with an ellipsis.
void paintItemText(juce::Graphics& g, const juce::Font& font, const juce::String& text,
                   bool selected, int width, int height)
{
    if (selected)
        g.fillAll(VEXLookAndFeel::accentColour());
    g.setColour(juce::Colour(selected ? 0xffffffff : kUnselectedText));
    g.setFont(font);
    g.drawText(text, kTextLeft, 0, width - kTextLeft, height, juce::Justification::centredLeft,
               true);
}

// Ctrl counts with whichever mouse button is pressed, also on platforms where JUCE does not itself
// treat Ctrl-click as a popup click.
bool isPopupClick(const juce::MouseEvent& event)
{
    return event.mods.isPopupMenu() || event.mods.isCtrlDown();
}

/// The answer to the removal question; does nothing once the browser is gone.
class PartsetDeleteConfirmation final : public PopupAlertDialogCallback
{
public:
    explicit PartsetDeleteConfirmation(PartsetBrowserComponent& browser) : browser_(&browser) {}

    void alertClosed(int result) override
    {
        // Only the result 1 removes anything. The selection is read now, not when the question was
        // put.
        if (result == 1 && browser_ != nullptr)
            browser_->removeSelected();
    }

private:
    juce::Component::SafePointer<PartsetBrowserComponent> browser_;
};

} // namespace

// Tree -----------------------------------------------------------------------------------------

PartsetTreeView::PartsetTreeView(PartsetBrowserComponent& browser,
                                 PopupDialogController* controller)
    : browser_(browser), controller_(controller)
{
    setRootItemVisible(true);
    setOpenCloseButtonsVisible(false);
    setDefaultOpenness(true);
    setMultiSelectEnabled(true);
}

// Return and the two delete keys are reported as handled even when nothing comes of them, for
// instance without a controller. All other keys go to the base class.
bool PartsetTreeView::keyPressed(const juce::KeyPress& key)
{
    if (isReturnKey(key))
    {
        if (controller_ != nullptr)
            controller_->closePopups(2, true);
        return true;
    }
    if (key == juce::KeyPress::deleteKey || key == juce::KeyPress::backspaceKey)
    {
        browser_.askToRemoveSelected();
        return true;
    }
    return VEXTreeView::keyPressed(key);
}

// Root -----------------------------------------------------------------------------------------

RootPartsetTreeViewItem::RootPartsetTreeViewItem(PartsetBrowserComponent& browser)
    : browser_(browser), font_(semiboldFont())
{
    setDrawsInLeftMargin(false);
    try
    {
        // The item owns its copy of the drawing. After an exception the pointer stays null, which
        // paintItem() tests.
        icon_ = SvgResourceHolder::getInstance()->createCopy("framework/folder.svg");
    }
    catch (const std::exception&)
    {
        // Drawn without the icon.
    }
}

RootPartsetTreeViewItem::~RootPartsetTreeViewItem()
{
    // Deletes the rows while this item's own members still exist, rather than later in the base
    // class destructor.
    clearSubItems();
}

int RootPartsetTreeViewItem::getItemWidth() const
{
    // 24 is the text indent of 22 plus 2 pixels to spare on the right.
    return font_.getStringWidth(browser_.getPartsetInfo().groupName) + 24;
}

void RootPartsetTreeViewItem::paintItem(juce::Graphics& g, int width, int height)
{
    // The text goes first because its selection fill would otherwise paint over the icon.
    paintItemText(g, font_, browser_.getPartsetInfo().groupName, isSelected(), width, height);
    if (icon_ != nullptr)
        icon_->drawWithin(g,
                          juce::Rectangle<float>(3.0f, 1.0f, static_cast<float>(height - 2),
                                                 static_cast<float>(height - 2)),
                          juce::RectanglePlacement::stretchToFit, 1.0f);
}

// Clearing first in both cases means that reopening never doubles the rows. The row objects are
// deleted here, so no pointer to one may be kept across a change of openness.
void RootPartsetTreeViewItem::itemOpennessChanged(bool isNowOpen)
{
    clearSubItems();
    if (isNowOpen)
        browser_.listInto(*this);
}

void RootPartsetTreeViewItem::refresh()
{
    // Opening an item that is already open does not trigger itemOpennessChanged(), so it has to be
    // closed first for the list to be rebuilt.
    setOpen(false);
    setOpen(true);
}

void RootPartsetTreeViewItem::itemClicked(const juce::MouseEvent& event)
{
    if (!isPopupClick(event) || juce::Desktop::getInstance().isHeadless())
        return;
    juce::PopupMenu menu;
    menu.addItem(1, "Restore Factory Partsets");
    menu.addSeparator();
    menu.addItem(2, showInFinderLabel());
    // The callback captures the browser instead of this item and fetches the root through it,
    // since the browser may close while the menu is open.
    juce::Component::SafePointer<PartsetBrowserComponent> browser(&browser_);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(getOwnerView()),
                       [browser](int result)
                       {
                           if (browser != nullptr)
                               browser->getRoot().menuResult(result);
                       });
}

// Other results, such as 0 for a dismissed menu, do nothing.
void RootPartsetTreeViewItem::menuResult(int result)
{
    if (result == 1)
        browser_.restoreFactoryPartsets();
    else if (result == 2)
        browser_.revealUserFolder();
}

// Node -----------------------------------------------------------------------------------------

NodePartsetTreeViewItem::NodePartsetTreeViewItem(juce::String name, juce::String id,
                                                 PartsetBrowserComponent& browser)
    : name_(std::move(name)), id_(std::move(id)), browser_(browser), font_(semiboldFont())
{
    setDrawsInLeftMargin(false);
}

int NodePartsetTreeViewItem::getItemWidth() const
{
    return font_.getStringWidth(name_) + 24;
}

void NodePartsetTreeViewItem::paintItem(juce::Graphics& g, int width, int height)
{
    paintItemText(g, font_, name_, isSelected(), width, height);
}

// Runs for a selection by mouse or by keyboard. Deselecting a row does not undo what it loaded;
// going back is left to closing without commit.
void NodePartsetTreeViewItem::itemSelectionChanged(bool isNowSelected)
{
    if (isNowSelected)
        browser_.apply(id_);
}

void NodePartsetTreeViewItem::itemClicked(const juce::MouseEvent& event)
{
    if (!isPopupClick(event) || juce::Desktop::getInstance().isHeadless())
        return;
    juce::PopupMenu menu;
    menu.addItem(1, "Delete");
    // The row itself may be deleted by a new listing while the menu is open, so only the browser
    // is captured. "Delete" consequently acts on the entire selection, not just on the row that
    // was clicked.
    juce::Component::SafePointer<PartsetBrowserComponent> browser(&browser_);
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(getOwnerView()),
                       [browser](int result)
                       {
                           if (result == 1 && browser != nullptr)
                               browser->askToRemoveSelected();
                       });
}

// The first click of the pair has already selected the row and so applied it; the double click
// only has to close with commit.
void NodePartsetTreeViewItem::itemDoubleClicked(const juce::MouseEvent& event)
{
    if (event.mods.isLeftButtonDown())
        browser_.close(true);
}

// Browser --------------------------------------------------------------------------------------

PartsetBrowserComponent::PartsetBrowserComponent(
    PartsetInfo partset, juce::StringArray deletedFactoryPartsets, juce::String factoryPartsetsXml,
    int partsetIndex, PopupDialogController* popupController, PresetLoader* presetLoader,
    filesystem::FileSystem* fileSystem, ModalOwner* modalOwner)
    : shadow_(juce::DropShadow(juce::Colour(0x90000000), 4, {0, 0})), partset_(std::move(partset)),
      deletedFactoryPartsets_(std::move(deletedFactoryPartsets)),
      factoryPartsetsXml_(std::move(factoryPartsetsXml)), partsetIndex_(partsetIndex),
      popupController_(popupController), presetLoader_(presetLoader), fileSystem_(fileSystem),
      modalOwner_(modalOwner)
{
    tree_ = std::make_unique<PartsetTreeView>(*this, popupController_);
    addAndMakeVisible(*tree_);
    rootItem_ = std::make_unique<RootPartsetTreeViewItem>(*this);
    // Opening the root calls listInto() on this browser, so the partset, the deleted list, the XML
    // and the file system must be set by now, as the initialiser list does.
    rootItem_->setOpen(true);
    // The tree does not take ownership of its root item; rootItem_ keeps it.
    tree_->setRootItem(rootItem_.get());

    okButton_ = std::make_unique<juce::TextButton>("OK");
    cancelButton_ = std::make_unique<juce::TextButton>("Cancel");
    for (auto* button : {okButton_.get(), cancelButton_.get()})
    {
        button->setWantsKeyboardFocus(true);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    shadow_.setOwner(this);
}

PartsetBrowserComponent::~PartsetBrowserComponent()
{
    // Detaches the root while both objects still exist, so that the tree never refers to a deleted
    // item.
    tree_->setRootItem(nullptr);
}

void PartsetBrowserComponent::buttonClicked(juce::Button* button)
{
    if (button == okButton_.get())
        close(true);
    else if (button == cancelButton_.get())
        close(false);
}

void PartsetBrowserComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(kPanelColour));
}

// At 240 by 288 the tree fills y 5 to 253 and the buttons start at y 258. "OK" spans x 126 to 178
// and "Cancel" 183 to 235, which leaves 5 pixels between them and 5 at the right edge.
void PartsetBrowserComponent::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    tree_->setBounds(5, 5, w - 10, h - 40);
    okButton_->setBounds(w - 114, h - 30, 52, 23);
    cancelButton_->setBounds(w - 57, h - 30, 52, 23);
}

void PartsetBrowserComponent::listInto(RootPartsetTreeViewItem& root)
{
    // The rows keep the order in which the list returns them, and addSubItem() takes ownership of
    // each new item.
    for (auto& entry : partsetlist::list(factoryPartsetsXml_, deletedFactoryPartsets_, fileSystem_,
                                         partset_.name))
        root.addSubItem(new NodePartsetTreeViewItem(entry.name, entry.id, *this));
}

void PartsetBrowserComponent::apply(const juce::String& id)
{
    // The index tells the loader which partset slot to load into. Without a loader, selecting a
    // row has no effect beyond the highlight.
    if (presetLoader_ != nullptr)
        presetLoader_->loadPartset(partsetIndex_, id);
}

void PartsetBrowserComponent::close(bool commit)
{
    if (popupController_ != nullptr)
        popupController_->closePopups(2, commit);
}

void PartsetBrowserComponent::askToRemoveSelected()
{
    const int selected = tree_->getNumSelectedItems();
    // Selected items are counted from the top of the tree, so the root is item 0 whenever it is
    // selected. A selection that includes the root therefore asks nothing.
    if (selected == 0 ||
        dynamic_cast<NodePartsetTreeViewItem*>(tree_->getSelectedItem(0)) == nullptr)
        return;
    // Nothing is removed here: the callback handed over does that once the question has been
    // answered.
    showOkAlert(kQuestionIcon,
                selected == 1 ? "Are you sure you want to remove the selected partset?"
                              : "Are you sure you want to remove the selected partsets?",
                std::make_unique<PartsetDeleteConfirmation>(*this), this, modalOwner_);
}

void PartsetBrowserComponent::removeSelected()
{
    // The ids are collected as strings before anything changes, because the refresh below deletes
    // the row objects. Items that are not partset rows are skipped.
    juce::StringArray ids;
    for (int i = 0; i < tree_->getNumSelectedItems(); ++i)
        if (auto* node = dynamic_cast<NodePartsetTreeViewItem*>(tree_->getSelectedItem(i)))
            ids.add(node->getId());
    partsetlist::remove(ids, deletedFactoryPartsets_, fileSystem_);
    rootItem_->refresh();
}

void PartsetBrowserComponent::restoreFactoryPartsets()
{
    // Only the list in memory is emptied here; the refresh then lists the factory partsets with no
    // deletions to apply.
    deletedFactoryPartsets_.clear();
    rootItem_->refresh();
}

void PartsetBrowserComponent::revealUserFolder()
{
    if (fileSystem_ == nullptr)
        return;
    const juce::File folder = partsetlist::userFolder(*fileSystem_, partset_.name);
    // An empty path or a folder that does not exist is passed over silently, and the folder is not
    // created.
    if (folder != juce::File() && folder.isDirectory())
        folder.revealToUser();
}

} // namespace velmora
