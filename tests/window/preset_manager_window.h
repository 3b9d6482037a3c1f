#pragma once

// The preset manager in a real window: finding it (modeless in the editor's body or modal in its
// dialog window), clicking its tree items and result rows by name, choosing a context menu entry
// by its text through the keyboard, and answering its alerts and name dialogs with real clicks
// and typed text. Everything waits on the state it needs, never on time.

#include "core/presets/preset_manager_model.h"
#include "core/undo/undo_history.h"
#include "editor/presets/found_presets_list.h"
#include "editor/presets/preset_manager_component.h"
#include "editor/presets/preset_tree_view_item.h"
#include "tests/window/editor_window.h"
#include "ui/dialogs/generic_name_dialog.h"
#include "ui/views/header_component.h"
#include "ui/widgets/program_name_component.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace velmora::test
{

/// What the user can learn of the program: its host parameter values, name and id, the
/// modified mark, A/B and the undo history.
struct ProgramState
{
    std::array<float, 7> values{};
    juce::String name, presetId, loadedXml, compareSnapshot;
    bool modified = false;
    std::size_t undoSteps = 0, undoCursor = 0;

    bool operator==(const ProgramState&) const = default;

    friend std::ostream& operator<<(std::ostream& out, const ProgramState& s)
    {
        out << "values";
        for (const float v : s.values)
            out << ' ' << v;
        return out << ", name \"" << s.name << "\", id \"" << s.presetId << "\", modified "
                   << s.modified << ", compare " << s.compareSnapshot.length() << " chars, undo "
                   << s.undoCursor << '/' << s.undoSteps;
    }
};

class PresetManagerWindow : public EditorWindow
{
protected:
    void TearDown() override
    {
        // Whatever a failed test left open goes before the editor does.
        for (int i = 0; i < 8 && juce::Component::getCurrentlyModalComponent() != nullptr; ++i)
        {
            juce::Component::getCurrentlyModalComponent()->exitModalState(0);
            loopFor(50);
        }
        EditorWindow::TearDown();
    }

    PresetManagerModel& model() { return *core->getPresetManagerModel(); }

    ProgramState programState()
    {
        ProgramState s;
        for (std::size_t i = 0; i < s.values.size(); ++i)
            s.values[i] = value(static_cast<int>(i));
        const auto& attributes = model().getPresetAttributes();
        s.name = attributes.getName();
        s.presetId = attributes.getPresetId();
        s.loadedXml = model().getLoadedProgramXml();
        s.compareSnapshot = model().getCompareSnapshot();
        s.modified = core->getModifiedFlag()->isSet();
        s.undoSteps = core->getUndoHistory()->getNumSteps();
        s.undoCursor = core->getUndoHistory()->getCursor();
        return s;
    }

    /// The open manager: the editor's modeless one, else the one in the modal dialog window.
    PresetManagerComponent* manager()
    {
        if (editor != nullptr && editor->getPresetManager() != nullptr)
            return editor->getPresetManager();
        for (int i = juce::ModalComponentManager::getInstance()->getNumModalComponents(); --i >= 0;)
            if (auto* found = test::findIn<PresetManagerComponent>(
                    juce::ModalComponentManager::getInstance()->getModalComponent(i)))
                return found;
        return nullptr;
    }

    /// Waits until a manager is open and showing.
    PresetManagerComponent* waitForManager()
    {
        PresetManagerComponent* found = nullptr;
        loopUntil([&] { return (found = manager()) != nullptr && found->isShowing(); });
        EXPECT_NE(found, nullptr) << "no preset manager opened";
        if (found == nullptr || !found->isShowing())
            return nullptr;
        // A dialog window of its own is placed by the window manager before it is clicked.
        if (auto* top = found->getTopLevelComponent(); top != editor.get())
            bringToFront(*top);
        return found;
    }

    bool waitForManagerClosed()
    {
        return loopUntil([this] { return manager() == nullptr; });
    }

    static void rightClick(juce::Point<int> at)
    {
        moveTo(at);
        xdo({"click", "3"});
    }

    static void doubleClick(juce::Point<int> at)
    {
        moveTo(at);
        xdo({"click", "--repeat", "2", "--delay", "60", "1"});
    }

    /// With VELMORA_SCREENSHOTS naming a folder, the whole screen goes to `name`.png in it, as
    /// the user would see it (for looking at layouts while working on them).
    static void screenshot(const juce::String& name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable("VELMORA_SCREENSHOTS", {});
        if (folder.isEmpty())
            return;
        loopFor(200); // painted
        juce::ChildProcess process;
        const juce::File file = juce::File(folder).getChildFile(name + ".png");
        if (process.start(juce::StringArray{"env", "-u", "LD_PRELOAD", "import", "-window", "root",
                                            file.getFullPathName()},
                          0))
            while (process.isRunning())
                loopFor(5);
    }

    // Tree and list ----------------------------------------------------------------------------

    /// The screen point of a tree item's name, opening its parents and scrolling it into view.
    static juce::Point<int> treeItemPoint(PresetManagerComponent& m, const juce::String& id)
    {
        auto& tree = m.getTree();
        auto* item = tree.findItem(id);
        EXPECT_NE(item, nullptr) << id;
        if (item == nullptr)
            return {};
        for (auto* parent = item->getParentItem(); parent != nullptr;
             parent = parent->getParentItem())
            parent->setOpen(true);
        tree.scrollToKeepItemVisible(item);
        loopFor(20);
        const auto r = item->getItemPosition(true);
        return onScreen(tree, {r.getX() + 40, r.getY() + item->getItemHeight() / 2});
    }

    /// Clicks a tree item and waits until it is selected.
    static bool clickTreeItem(PresetManagerComponent& m, const juce::String& id)
    {
        click(treeItemPoint(m, id));
        return loopUntil([&] { return m.getSelectedFolderId() == id; });
    }

    /// Waits until the listing of the selected item or search holds `count` rows and stopped.
    static bool waitForRows(PresetManagerComponent& m, std::size_t count)
    {
        auto& list = m.getFoundPresetsList();
        return loopUntil([&] { return !list.isSearching() && list.getResults().size() == count; });
    }

    static int rowOf(PresetManagerComponent& m, const juce::String& name)
    {
        const auto& results = m.getFoundPresetsList().getResults();
        for (std::size_t i = 0; i < results.size(); ++i)
            if (results[i].name == name)
                return static_cast<int>(i);
        return -1;
    }

    /// The screen point of the result row named `name`, scrolled into view; waits for it.
    static juce::Point<int> rowPoint(PresetManagerComponent& m, const juce::String& name)
    {
        EXPECT_TRUE(loopUntil([&] { return rowOf(m, name) >= 0; })) << "no row " << name;
        const int row = rowOf(m, name);
        if (row < 0)
            return {};
        auto& box = m.getFoundPresetsList().getListBox();
        box.scrollToEnsureRowIsOnscreen(row);
        loopFor(20);
        return onScreen(box, box.getRowPosition(row, true).getCentre());
    }

    /// Clicks the row named `name` and waits until the manager shows it.
    static bool clickRow(PresetManagerComponent& m, const juce::String& name)
    {
        click(rowPoint(m, name));
        return loopUntil([&]
                         { return m.getNameText() == name && !m.getSelectedPresetId().isEmpty(); });
    }

    // Menus, alerts and dialogs ----------------------------------------------------------------

    /// The open popup menu's window (on the desktop or inside a window), or null.
    static juce::Component* popupMenu()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = findMenuIn(desktop.getComponent(i)))
                return window;
        return nullptr;
    }

    static juce::Component* findMenuIn(juce::Component* in)
    {
        if (in == nullptr || !in->isShowing())
            return nullptr;
        if (in->getName() == "menu" && !menuItems(*in).isEmpty())
            return in;
        for (auto* child : in->getChildren())
            if (auto* found = findMenuIn(child))
                return found;
        return nullptr;
    }

    static juce::Array<juce::Component*> menuItems(juce::Component& window)
    {
        juce::Array<juce::Component*> items;
        for (auto* child : window.getChildren())
            if (auto* handler = child->getAccessibilityHandler();
                handler != nullptr && handler->getRole() == juce::AccessibilityRole::menuItem)
                items.add(child);
        return items;
    }

    /// In the open popup menu, moves the highlight down with the arrow key onto the entry
    /// `text` and presses Return. False when no menu opened or it has no such entry.
    static bool chooseMenuItem(const juce::String& text)
    {
        if (!loopUntil([] { return popupMenu() != nullptr; }))
        {
            ADD_FAILURE() << "no menu for " << text;
            return false;
        }
        const auto items = menuItems(*popupMenu());
        bool present = false;
        for (auto* item : items)
            present = present || item->getAccessibilityHandler()->getTitle() == text;
        if (!present)
        {
            ADD_FAILURE() << "no menu entry " << text;
            key("Escape");
            return false;
        }
        for (int i = 0; i <= items.size(); ++i)
        {
            key("Down");
            auto* window = popupMenu();
            if (window == nullptr)
                return false;
            for (auto* item : menuItems(*window))
                if (auto* handler = item->getAccessibilityHandler();
                    handler->hasFocus(false) && handler->getTitle() == text)
                {
                    key("Return");
                    return loopUntil([] { return popupMenu() == nullptr; });
                }
        }
        ADD_FAILURE() << "the arrow keys never reached " << text;
        key("Escape");
        return false;
    }

    /// Right-clicks a tree item and chooses `text` from its menu.
    static bool treeMenu(PresetManagerComponent& m, const juce::String& id,
                         const juce::String& text)
    {
        rightClick(treeItemPoint(m, id));
        return chooseMenuItem(text);
    }

    /// Right-clicks the result row `name` and chooses `text` from its menu.
    static bool rowMenu(PresetManagerComponent& m, const juce::String& name,
                        const juce::String& text)
    {
        rightClick(rowPoint(m, name));
        return chooseMenuItem(text);
    }

    /// Waits for a name dialog on top, replaces its text by typing `name` and clicks its "OK".
    static bool answerNameDialog(const juce::String& name)
    {
        GenericNameDialog* dialog = nullptr;
        if (!loopUntil(
                [&]
                {
                    dialog = test::findIn<GenericNameDialog>(
                        juce::Component::getCurrentlyModalComponent());
                    return dialog != nullptr && dialog->isShowing();
                }))
        {
            ADD_FAILURE() << "no name dialog for " << name;
            return false;
        }
        bringToFront(*dialog->getTopLevelComponent());
        clickOn(dialog->getTextEditor());
        key("ctrl+a");
        type(name);
        EXPECT_TRUE(loopUntil([&] { return dialog->getTextEditor().getText() == name; }));
        clickOn(dialog->getOkButton());
        return true;
    }

    /// Clicks a properties row of a Save-mode manager, replaces its text by typing and leaves
    /// it with Tab, so that the row has its text.
    static bool typeIntoRow(PresetManagerComponent& m, int row, const juce::String& text)
    {
        auto& entry = m.getPropertyEntry(row);
        clickOn(entry);
        key("ctrl+a");
        if (text.isEmpty())
            key("BackSpace");
        else
            type(text);
        key("Tab");
        const auto shown = [&]
        {
            switch (row)
            {
            case 0:
                return m.getNameText();
            case 1:
                return m.getAuthorText();
            case 2:
                return m.getNotesText();
            default:
                return m.getTagsText();
            }
        };
        return loopUntil([&] { return shown() == text; });
    }
};

} // namespace velmora::test
